/*
 * Draws cards, two-colour fills and text outlines from a widget's local rect and draw colour. A
 * card's radius fixes one scale, kRoundedPixels / radius_, which sizes both the sprite's corners
 * and the shadow's blur, so the two grow together. Card layers go out back to front: shadow, lip,
 * then the image itself. The outline writes straight to the draw list, so it applies canvas alpha,
 * scale and rotation itself.
 */
#include "shell/kit/CardImage.h"

#include <algorithm>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/ui/text.h"
#include "shell/Theme.h"
#include "shell/kit/UiSprites.h"

namespace kit {

using engine::Color;
using engine::DrawVertex;
using engine::Rect;

void CardImage::SetRadius(float radius) {
    radius_ = std::max(radius, 0.f);
    engine::Sprite rounded = GetUiSprite(UiSprite::Rounded);
    if (rounded.IsValid() && radius_ > 0) {
        SetSprite(rounded);
        SetType(Type::Sliced);
        // Doubling the radius halves the multiplier, which draws the corner twice as large. A zero
        // or negative radius takes the other branch, so this never divides by zero.
        SetPixelsPerUnitMultiplier(kRoundedPixels / radius_);
    } else {
        SetSprite({});
        SetType(Type::Simple);
    }
}

void CardImage::Populate(const engine::DrawContext& context) {
    Color own = DrawColor();
    float alpha = own.a;
    const Rect& rect = context.local_rect;
    // Kept between calls to spare allocations. Shadow and lip share them, so each mesh is handed
    // over before the next is built.
    thread_local std::vector<DrawVertex> vertices;
    thread_local std::vector<std::uint32_t> indices;
    // A see-through card (the Emoji workspace) would show its own shadow through it as a grey
    // smear; only solid cards cast one. Fades go through canvas groups, so they keep theirs.
    if (shadow_ && alpha >= 0.99f && radius_ > 0) {
        engine::Sprite shadow = GetUiSprite(UiSprite::Shadow);
        if (shadow.IsValid()) {
            // The blur reaches as far past the card as the sprite's does past its corner.
            float per_unit = kRoundedPixels / radius_;
            float blur = kShadowBlurPixels / per_unit;
            // With a blur of 10, a 200 by 100 card gets a 220 by 120 shadow, then moved by the
            // theme's offset.
            Rect spread{rect.x - blur, rect.y - blur + theme::kShadowOffsetY, rect.w + 2 * blur, rect.h + 2 * blur};
            Color color = theme::kShadow;
            color.a *= alpha;
            engine::Image::SlicedMesh(spread, shadow, per_unit, color, true, vertices, indices);
            if (!indices.empty())
                context.AddMesh(vertices.data(), vertices.size(), indices.data(), indices.size(), shadow.texture);
        }
    }
    if (lip_depth_ > 0 && lip_color_.a > 0 && alpha > 0) {
        Color color = lip_color_;
        color.a *= alpha;
        // The card's own shape moved down by the depth; a solid image drawn last leaves only the
        // strip at the foot showing.
        Rect lip{rect.x, rect.y - lip_depth_, rect.w, rect.h};
        const engine::Sprite& sprite = GetSprite();
        if (GetType() == Type::Sliced && sprite.IsValid()) {
            engine::Image::SlicedMesh(lip, sprite, PixelsPerUnitMultiplier(), color, true, vertices, indices);
            if (!indices.empty())
                context.AddMesh(vertices.data(), vertices.size(), indices.data(), indices.size(), sprite.texture);
        } else {
            context.AddRect(lip, engine::kNoTexture, color);
        }
    }
    engine::Image::Populate(context);
}

void Gradient::Populate(const engine::DrawContext& context) {
    const Rect& r = context.local_rect;
    if (r.w <= 0 || r.h <= 0) return;
    Color tint = DrawColor();
    auto tinted = [&tint](Color c) { return Color{c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a}; };
    Color top = tinted(top_);
    Color bottom = tinted(bottom_);
    // y runs upwards, so Min() is the lower left corner and takes the bottom colour.
    const DrawVertex quad[4] = {{r.Min(), {0, 0}, bottom},
                                {{r.x + r.w, r.y}, {1, 0}, bottom},
                                {r.Max(), {1, 1}, top},
                                {{r.x, r.y + r.h}, {0, 1}, top}};
    static constexpr std::uint32_t kQuad[6] = {0, 1, 2, 2, 3, 0};
    context.AddMesh(quad, 4, kQuad, 6, engine::kNoTexture);
}

void TextOutline::Populate(const engine::DrawContext& context) {
    auto* text = GetComponent<engine::Text>();
    Color color = DrawColor();
    color.a *= context.alpha;
    if (!text || !text->Enabled() || text->GetText().empty() || color.a <= 0 || width_ <= 0) return;
    // The outline goes out as far as the text's own alpha lets it show.
    color.a *= text->DrawColor().a;
    const std::string& shown = text->ShownText();
    bool whole = shown == text->GetText();
    int anchor = static_cast<int>(text->Alignment());
    // Alignments are numbered row by row, three to a row: 5 gives column 2 and row 1.
    auto h_align = static_cast<engine::HorizontalAlign>(anchor % 3);
    auto v_align = static_cast<engine::VerticalAlign>(anchor / 3);
    engine::Vec2 scale = context.Scale();
    float uniform = std::min(scale.x, scale.y);
    if (uniform <= 0) return;
    const Rect& local = context.local_rect;
    engine::Vec2 centre = context.matrix.Apply(local.Center());
    // Only the centre goes through the matrix. The box is scaled but not turned, because AddText
    // gets the rotation separately.
    Rect box{centre.x - local.w * scale.x / 2, centre.y - local.h * scale.y / 2, local.w * scale.x,
             local.h * scale.y};
    const float d = width_ * uniform;
    // 0.7 is about 1 / sqrt(2), so diagonal copies go as far out as straight ones: with d = 6 they
    // move 4.2 each way, about 5.9 in all.
    const engine::Vec2 offsets[8] = {{-d, 0}, {d, 0}, {0, -d}, {0, d}, {-d * 0.7f, -d * 0.7f},
                                     {d * 0.7f, -d * 0.7f}, {-d * 0.7f, d * 0.7f}, {d * 0.7f, d * 0.7f}};
    for (engine::Vec2 offset : offsets) {
        Rect moved{box.x + offset.x, box.y + offset.y, box.w, box.h};
        context.list.AddText(shown, text->Font(), text->FontSize(), color, moved, h_align, v_align, text->Wrap() && whole,
                             text->RichText() && whole, context.clip, uniform, context.Rotation());
    }
}

}  // namespace kit
