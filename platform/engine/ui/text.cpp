#include "platform/engine/ui/text.h"

namespace engine {

void Text::Populate(const DrawContext& context) {
    Color color = DrawColor();
    color.a *= context.alpha;
    if (text_.empty() || color.a <= 0) return;
    int anchor = static_cast<int>(alignment_);
    auto h_align = static_cast<HorizontalAlign>(anchor % 3);
    auto v_align = static_cast<VerticalAlign>(anchor / 3);
    Vec2 scale = context.Scale();
    float uniform = scale.x < scale.y ? scale.x : scale.y;
    if (uniform <= 0) return;
    Rect local = context.local_rect;
    Vec2 centre = context.matrix.Apply(local.Center());
    Rect box{centre.x - local.w * scale.x / 2, centre.y - local.h * scale.y / 2, local.w * scale.x,
             local.h * scale.y};
    context.list.AddText(text_, font_, font_size_, color, box, h_align, v_align, wrap_, rich_text_,
                         context.clip, uniform, context.Rotation());
}

}  // namespace engine
