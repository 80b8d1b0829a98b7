#include "ads/AdLook.h"

#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/textures.h"
#include "kit/Theme.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace adlook {
namespace {

constexpr engine::Color kBadgeText = engine::Color::Hex(0x2B1F00);
constexpr engine::Color kCloseDisc = engine::Color::Hex(0x1E1E28, 0.85f);
constexpr float kBadgeRadius = 12;
constexpr float kButtonRadius = 24;

// A filled disc in the current texture set, made once per set; radial fills cut it into a ring's
// worth of pie, which the hole drawn over it turns into the ring.
engine::Sprite DiscSprite() {
    static engine::Textures* made_for = nullptr;
    static engine::Sprite sprite;
    engine::Textures* textures = engine::Textures::Active();
    if (!textures) return {};
    if (made_for == textures && sprite.IsValid() && textures->Size(sprite.texture).x > 0) return sprite;
    constexpr int kSize = 128;
    std::vector<std::uint8_t> rgba(kSize * kSize * 4);
    const float radius = kSize / 2.0f;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float dx = x + 0.5f - radius;
            const float dy = y + 0.5f - radius;
            const float coverage = std::clamp(radius - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            std::uint8_t* pixel = &rgba[(y * kSize + x) * 4];
            pixel[0] = pixel[1] = pixel[2] = 255;
            pixel[3] = static_cast<std::uint8_t>(coverage * 255);
        }
    }
    const engine::TextureId id = textures->CreateRgba(kSize, kSize, rgba.data());
    made_for = textures;
    sprite = textures->SpriteOf(id, "ad_disc");
    return sprite;
}

}  // namespace

engine::GameObject* Stretched(engine::GameObject* parent, const std::string& name) {
    engine::GameObject* box = engine::GameObject::Create(name, parent);
    box->Transform().Stretch();
    return box;
}

engine::Image* Fill(engine::GameObject* object, engine::Color color) {
    auto* image = object->AddComponent<engine::Image>();
    image->SetColor(color);
    return image;
}

engine::Image* FillDisc(engine::GameObject* object, engine::Color color) {
    engine::Image* image = Fill(object, color);
    image->SetSprite(DiscSprite());
    return image;
}

engine::Text* Label(engine::GameObject* parent, const std::string& name, TopRect rect, const std::string& text,
                    float size, engine::Color color, bool bold, engine::TextAnchor alignment) {
    engine::Text* label = kit::MakeLabel(parent, name, rect, text, size, color, bold);
    label->SetAlignment(alignment);
    label->SetWrap(true);
    return label;
}

engine::GameObject* Badge(engine::GameObject* parent, TopRect rect) {
    engine::Image* badge = kit::MakePanel(parent, "AdBadge", rect, theme::kAdBadge, kBadgeRadius, false);
    badge->SetRaycastTarget(false);
    Label(&badge->Owner(), "Label", {0, 0, rect.w, rect.h}, "Ad", theme::kCaption, kBadgeText, true);
    return &badge->Owner();
}

engine::Button* FlatButton(engine::GameObject* parent, const std::string& name, TopRect rect, const std::string& label,
                           engine::Color fill, engine::Color text, std::function<void()> on_click) {
    engine::Image* face = kit::MakePanel(parent, name, rect, fill, kButtonRadius, false);
    auto* button = face->Owner().AddComponent<engine::Button>();
    button->SetTargetGraphic(face);
    kit::AddPressFeedback(*button);
    Label(&face->Owner(), "Label", {0, 0, rect.w, rect.h}, label, theme::kButtonLabel, text, true);
    if (on_click) button->OnClick().AddListener(std::move(on_click));
    return button;
}

engine::Button* CloseButton(engine::GameObject* parent, const std::string& name, TopRect rect,
                            std::function<void()> on_click) {
    engine::Image* disc = kit::MakePanel(parent, name, rect, kCloseDisc, std::min(rect.w, rect.h) / 2, false);
    auto* button = disc->Owner().AddComponent<engine::Button>();
    button->SetTargetGraphic(disc);
    kit::AddPressFeedback(*button);
    kit::MakeGlyph(&disc->Owner(), "Glyph", {rect.w * 0.3f, rect.h * 0.3f, rect.w * 0.4f, rect.h * 0.4f},
                   kit::Glyph::Close, theme::kAdText);
    if (on_click) button->OnClick().AddListener(std::move(on_click));
    return button;
}

}  // namespace adlook
