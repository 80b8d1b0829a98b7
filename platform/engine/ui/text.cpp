/*
 * Draws a text run and, for ellipsis labels, works out the string, size and line count that suit
 * the rect's width. Populate and the getters for the shown form ask Fitted() first and then call
 * Refit(), which refills the shared result cut_ when the inputs saved with it differ. Text that
 * isn't fitted goes to the draw list as it was set.
 */
#include "platform/engine/ui/text.h"

#include <algorithm>

#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/text_measure.h"
#include "platform/engine/ui/ui_system.h"

namespace engine {

// A negative minimum becomes 0, which Refit takes as cutting at once; the line limit is at least
// 1.
void Text::SetShrinkThenWrap(float min_size, int max_lines) {
    min_fit_size_ = std::max(min_size, 0.0f);
    max_lines_ = std::max(max_lines, 1);
}

// Callers check Fitted() first, since the measure is dereferenced here and is null without a
// renderer.
void Text::Refit() {
    TextMeasure* measure = TextMeasure::Active();
    const float width = Transform().Size().x;
    const UiSystem* ui = UiSystem::Current();
    const float pixels = ui ? ui->GetViewport().ScaleFactor() : 1;
    // Numbers first: most frames nothing changed, and the strings are compared last.
    if (cut_.measured && cut_.width == width && cut_.size == font_size_ && cut_.min_size == min_fit_size_ &&
        cut_.max_lines == max_lines_ && cut_.pixels_per_unit == pixels && cut_.text == text_ && cut_.font == font_)
        return;
    cut_.text = text_;
    cut_.font = font_;
    cut_.size = font_size_;
    cut_.min_size = min_fit_size_;
    cut_.max_lines = max_lines_;
    cut_.width = width;
    cut_.pixels_per_unit = pixels;
    cut_.measured = true;
    cut_.shown_size = font_size_;
    cut_.lines = 1;
    // Rich text takes this branch whatever its minimum size, so it keeps its full font size.
    if (min_fit_size_ <= 0 || rich_text_) {
        cut_.shown = FitWithEllipsis(*measure, text_, font_, font_size_, width, rich_text_);
        // Populate draws a cut string without markup, so it is measured that way too; only an
        // uncut one has its tags read.
        cut_.shown_width = measure->Width(cut_.shown, font_, font_size_, rich_text_ && cut_.shown == text_);
        return;
    }
    FittedText fitted = FitLabel(*measure, text_, font_, font_size_, min_fit_size_, max_lines_, width, pixels);
    cut_.shown = std::move(fitted.text);
    cut_.shown_size = fitted.size;
    cut_.lines = fitted.lines;
    cut_.shown_width = fitted.width;
}

// Whether the text is fitted to its rect now: an ellipsis label with something to show, and a
// renderer to measure it (without one it shows whole).
bool Text::Fitted() const {
    return overflow_ == Overflow::Ellipsis && !text_.empty() && TextMeasure::Active() != nullptr;
}

const std::string& Text::ShownText() {
    if (!Fitted()) return text_;
    Refit();
    return cut_.shown;
}

float Text::ShownSize() {
    if (!Fitted()) return font_size_;
    Refit();
    return cut_.shown_size;
}

int Text::ShownLines() {
    if (!Fitted()) return 1;
    Refit();
    return cut_.lines;
}

float Text::ShownWidth() {
    if (!Fitted()) return Transform().Size().x;
    Refit();
    return cut_.shown_width;
}

void Text::Populate(const DrawContext& context) {
    Color color = DrawColor();
    color.a *= context.alpha;
    if (text_.empty() || color.a <= 0) return;
    // The anchors run row by row in threes: LowerCenter is 7, so column 7 % 3 = 1 and row 7 / 3 =
    // 2.
    int anchor = static_cast<int>(alignment_);
    auto h_align = static_cast<HorizontalAlign>(anchor % 3);
    auto v_align = static_cast<VerticalAlign>(anchor / 3);
    Vec2 scale = context.Scale();
    float uniform = scale.x < scale.y ? scale.x : scale.y;
    if (uniform <= 0) return;
    Rect local = context.local_rect;
    Vec2 centre = context.matrix.Apply(local.Center());
    // Built unrotated around the transformed centre, because the rotation is handed to AddText
    // separately.
    Rect box{centre.x - local.w * scale.x / 2, centre.y - local.h * scale.y / 2, local.w * scale.x,
             local.h * scale.y};
    const bool fitted = Fitted();
    if (fitted) Refit();
    const std::string& shown = fitted ? cut_.shown : text_;
    // Also true for text merely broken into lines: its '\n' already sets the breaks, so wrapping
    // is turned off.
    const bool cut = fitted && shown != text_;
    const float size = fitted ? cut_.shown_size : font_size_;
    context.list.AddText(shown, font_, size, color, box, h_align, v_align, wrap_ && !cut, rich_text_ && !cut,
                         context.clip, uniform, context.Rotation());
}

}  // namespace engine
