/*
 * Adds a text to the draw list, whole or cut to its rect's width. Populate turns the local rect
 * into an unrotated box around its transformed centre and passes the rotation separately.
 */
#include "platform/engine/ui/text.h"

#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/text_measure.h"

namespace engine {

const std::string& Text::ShownText() {
    TextMeasure* measure = TextMeasure::Active();
    if (overflow_ != Overflow::Ellipsis || !measure || text_.empty()) return text_;
    float width = Transform().Size().x;
    if (cut_.text != text_ || cut_.font != font_ || cut_.size != font_size_ || cut_.width != width) {
        cut_.text = text_;
        cut_.font = font_;
        cut_.size = font_size_;
        cut_.width = width;
        cut_.shown = FitWithEllipsis(*measure, text_, font_, font_size_, width, rich_text_);
    }
    return cut_.shown;
}

void Text::Populate(const DrawContext& context) {
    Color color = DrawColor();
    color.a *= context.alpha;
    if (text_.empty() || color.a <= 0) return;
    int anchor = static_cast<int>(alignment_);
    // Relies on TextAnchor listing rows of three, left to right and top to bottom: LowerLeft is 6,
    // giving column 0 and row 2.
    auto h_align = static_cast<HorizontalAlign>(anchor % 3);
    auto v_align = static_cast<VerticalAlign>(anchor / 3);
    Vec2 scale = context.Scale();
    float uniform = scale.x < scale.y ? scale.x : scale.y;
    if (uniform <= 0) return;
    Rect local = context.local_rect;
    Vec2 centre = context.matrix.Apply(local.Center());
    Rect box{centre.x - local.w * scale.x / 2, centre.y - local.h * scale.y / 2, local.w * scale.x,
             local.h * scale.y};
    const std::string& shown = ShownText();
    // ShownText may return text_ itself or a stored copy equal to it, and neither counts as cut. A
    // cut form is a single line without tags, so wrapping and markup are turned off for it.
    bool cut = &shown != &text_ && shown != text_;
    context.list.AddText(shown, font_, font_size_, color, box, h_align, v_align, wrap_ && !cut,
                         rich_text_ && !cut, context.clip, uniform, context.Rotation());
}

}  // namespace engine
