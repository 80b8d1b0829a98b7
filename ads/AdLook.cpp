#include "ads/AdLook.h"

#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/textures.h"
#include "shell/Theme.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace adlook {
namespace {

constexpr engine::Color kBadgeText = engine::Color::Hex(0x2B1F00);

// The disc texture of the current texture set, made once.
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

engine::GameObject* Box(engine::GameObject* parent, const std::string& name, TopRect rect, float parent_h) {
    engine::GameObject* box = engine::GameObject::Create(name, parent);
    box->Transform().SetAnchors({0, 0}, {0, 0});
    box->Transform().SetSizeDelta({rect.w, rect.h});
    box->Transform().SetAnchoredPosition({rect.x + rect.w / 2, parent_h - rect.y - rect.h / 2});
    return box;
}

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

engine::Text* Label(engine::GameObject* parent, const std::string& name, TopRect rect, float parent_h,
                    const std::string& text, float size, engine::Color color, bool bold,
                    engine::TextAnchor alignment) {
    engine::GameObject* object = Box(parent, name, rect, parent_h);
    auto* label = object->AddComponent<engine::Text>();
    label->SetRichText(bold);
    label->SetText(bold ? "<b>" + text + "</b>" : text);
    label->SetFontSize(std::max(size, theme::kMinTextSize));
    label->SetColor(color);
    label->SetAlignment(alignment);
    label->SetWrap(true);
    label->SetRaycastTarget(false);
    return label;
}

engine::GameObject* Badge(engine::GameObject* parent, TopRect rect, float parent_h) {
    engine::GameObject* badge = Box(parent, "AdBadge", rect, parent_h);
    Fill(badge, theme::kAdBadge)->SetRaycastTarget(false);
    Label(badge, "Label", {0, 0, rect.w, rect.h}, rect.h, "Ad", theme::kCaption, kBadgeText, true);
    return badge;
}

engine::Button* FlatButton(engine::GameObject* parent, const std::string& name, TopRect rect, float parent_h,
                           const std::string& label, engine::Color fill, engine::Color text,
                           std::function<void()> on_click) {
    engine::GameObject* object = Box(parent, name, rect, parent_h);
    engine::Image* image = Fill(object, fill);
    auto* button = object->AddComponent<engine::Button>();
    button->SetTargetGraphic(image);
    Label(object, "Label", {0, 0, rect.w, rect.h}, rect.h, label, theme::kButtonLabel, text, true);
    if (on_click) button->OnClick().AddListener(std::move(on_click));
    return button;
}

engine::Button* CloseButton(engine::GameObject* parent, const std::string& name, TopRect rect, float parent_h,
                            std::function<void()> on_click) {
    engine::GameObject* object = Box(parent, name, rect, parent_h);
    engine::Image* image = FillDisc(object, engine::Color::Hex(0x1E1E28, 0.85f));
    auto* button = object->AddComponent<engine::Button>();
    button->SetTargetGraphic(image);
    Label(object, "Label", {0, 0, rect.w, rect.h}, rect.h, "X", theme::kButtonLabel, theme::kAdText, true);
    if (on_click) button->OnClick().AddListener(std::move(on_click));
    return button;
}

}  // namespace adlook
