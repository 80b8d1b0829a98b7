#include "alchemy/ElementIconImage.h"

#include "content/code_points.h"
#include "platform/engine/ui/draw_list.h"
#include "kit/Theme.h"

namespace Little {

void ElementIconImage::SetIcon(const ElementIcon& icon) {
    icon_ = icon;
    layers_.clear();
    for (const IconGlyph& glyph : icon.layers) {
        auto text = content::Utf8FromCodePoints(glyph.glyph, '-');
        if (!text) continue;
        layers_.push_back({std::move(*text), glyph.x, glyph.y, glyph.scale});
    }
}

void ElementIconImage::Populate(const engine::DrawContext& context) {
    engine::Color color = DrawColor();
    color.a *= context.alpha;
    if (layers_.empty() || color.a <= 0) return;
    const engine::Vec2 scale = context.Scale();
    const float uniform = scale.x < scale.y ? scale.x : scale.y;
    if (uniform <= 0) return;
    const engine::Rect local = context.local_rect;
    const float side = local.w < local.h ? local.w : local.h;
    const engine::Vec2 centre = context.matrix.Apply(local.Center());
    for (const Layer& layer : layers_) {
        // The glyph square is `side` times the layer's scale; its offsets are fractions of the
        // icon square, with positive y down as the catalogue writes them.
        const float glyph = side * layer.scale;
        const float cx = centre.x + layer.x * side * uniform;
        const float cy = centre.y - layer.y * side * uniform;
        const engine::Rect box{cx - glyph * uniform, cy - glyph * uniform / 2, 2 * glyph * uniform,
                               glyph * uniform};
        // Emoji glyphs fill about 1.25 em; 0.8 of the square as font size keeps them inside it.
        context.list.AddText(layer.text, theme::kFontEmoji, glyph * 0.8f, color, box,
                             engine::HorizontalAlign::Center, engine::VerticalAlign::Middle, false, false,
                             context.clip, uniform, context.Rotation());
    }
}

}  // namespace Little
