#include "kit/CardImage.h"

#include <algorithm>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/ui/text.h"
#include "kit/Theme.h"
#include "kit/UiSprites.h"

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
        SetPixelsPerUnitMultiplier(kRoundedPixels / radius_);
    } else {
        SetSprite({});
        SetType(Type::Simple);
    }
}

namespace {

// Draws a rounded sprite sliced over `rect`: the middle part of that sprite is solid, so it goes
// as a plain fill, which a software renderer draws far faster than a stretched copy. Without
// `center` the middle is left out (a shadow or lip whose middle lies under its card).
void AddRounded(const engine::DrawContext& context, const Rect& rect, const engine::Sprite& sprite, float per_unit,
                Color color, bool center, bool solid_middle) {
    if (color.a * context.alpha <= 0) return;
    thread_local std::vector<engine::Image::SlicedPart> parts;
    engine::Image::SlicedParts(rect, sprite, per_unit, true, parts);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const engine::Image::SlicedPart& part = parts[i];
        bool middle = parts.size() == 9 && i == 4;
        if (middle && !center) continue;
        if (middle && solid_middle) {
            context.AddRect(part.rect, engine::kNoTexture, color);
        } else {
            context.AddRect(part.rect, sprite.texture, color, part.uv);
        }
    }
}

}  // namespace

void CardImage::Populate(const engine::DrawContext& context) {
    Color own = DrawColor();
    float alpha = own.a;
    const Rect& rect = context.local_rect;
    const engine::Sprite& sprite = GetSprite();
    bool rounded = GetType() == Type::Sliced && sprite.IsValid() &&
                   sprite.texture == GetUiSprite(UiSprite::Rounded).texture;
    // A see-through card (the Emoji workspace) would show its own shadow through it as a grey
    // smear; only solid cards cast one. Fades go through canvas groups, so they keep theirs.
    if (shadow_ && alpha >= 0.99f && radius_ > 0) {
        engine::Sprite shadow = GetUiSprite(UiSprite::Shadow);
        if (shadow.IsValid()) {
            // The blur reaches as far past the card as the sprite's does past its corner, and
            // the shadow's middle lies under the card.
            float per_unit = kRoundedPixels / radius_;
            float blur = kShadowBlurPixels / per_unit;
            Rect spread{rect.x - blur, rect.y - blur + theme::kShadowOffsetY, rect.w + 2 * blur, rect.h + 2 * blur};
            Color color = theme::kShadow;
            color.a *= alpha;
            AddRounded(context, spread, shadow, per_unit, color, false, false);
        }
    }
    if (lip_depth_ > 0 && lip_color_.a > 0 && alpha > 0) {
        Color color = lip_color_;
        color.a *= alpha;
        Rect lip{rect.x, rect.y - lip_depth_, rect.w, rect.h};
        if (rounded) {
            // Only the rounded edge shows below the card; the middle is hidden behind it.
            AddRounded(context, lip, sprite, PixelsPerUnitMultiplier(), color, lip_depth_ > radius_ || alpha < 0.99f,
                       true);
        } else {
            context.AddRect(lip, engine::kNoTexture, color);
        }
    }
    if (rounded) {
        AddRounded(context, rect, sprite, PixelsPerUnitMultiplier(), own, FillCenter(), true);
        return;
    }
    engine::Image::Populate(context);
}

void Gradient::Populate(const engine::DrawContext& context) {
    const Rect& r = context.local_rect;
    if (r.w <= 0 || r.h <= 0) return;
    Color tint = DrawColor();
    auto tinted = [&tint](Color c) { return Color{c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a}; };
    // Bands of plain colour: fills are what every renderer draws fastest, and at this many
    // bands neighbours differ by less than one colour step.
    constexpr int kBands = 128;
    for (int i = 0; i < kBands; ++i) {
        float t = (static_cast<float>(i) + 0.5f) / kBands;
        Color c{bottom_.r + (top_.r - bottom_.r) * t, bottom_.g + (top_.g - bottom_.g) * t,
                bottom_.b + (top_.b - bottom_.b) * t, bottom_.a + (top_.a - bottom_.a) * t};
        float y0 = r.y + r.h * static_cast<float>(i) / kBands;
        float y1 = r.y + r.h * static_cast<float>(i + 1) / kBands;
        context.AddRect({r.x, y0, r.w, y1 - y0}, engine::kNoTexture, tinted(c));
    }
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
    auto h_align = static_cast<engine::HorizontalAlign>(anchor % 3);
    auto v_align = static_cast<engine::VerticalAlign>(anchor / 3);
    engine::Vec2 scale = context.Scale();
    float uniform = std::min(scale.x, scale.y);
    if (uniform <= 0) return;
    const Rect& local = context.local_rect;
    engine::Vec2 centre = context.matrix.Apply(local.Center());
    Rect box{centre.x - local.w * scale.x / 2, centre.y - local.h * scale.y / 2, local.w * scale.x,
             local.h * scale.y};
    const float d = width_ * uniform;
    const engine::Vec2 offsets[8] = {{-d, 0}, {d, 0}, {0, -d}, {0, d}, {-d * 0.7f, -d * 0.7f},
                                     {d * 0.7f, -d * 0.7f}, {-d * 0.7f, d * 0.7f}, {d * 0.7f, d * 0.7f}};
    for (engine::Vec2 offset : offsets) {
        Rect moved{box.x + offset.x, box.y + offset.y, box.w, box.h};
        context.list.AddText(shown, text->Font(), text->FontSize(), color, moved, h_align, v_align, text->Wrap() && whole,
                             text->RichText() && whole, context.clip, uniform, context.Rotation());
    }
}

}  // namespace kit
