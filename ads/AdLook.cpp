/*
 * Builds the small UI pieces that the ad and consent overlays are put together from. Each builder
 * makes its object under the given parent, or fills the object it is handed, and returns a raw
 * pointer so the caller can go on adjusting it. Both button builders join a kit panel, a Button
 * component and press feedback. Nothing is kept here between calls, so showing, hiding and
 * destroying the pieces is the caller's part.
 */
#include "ads/AdLook.h"

#include "kit/Theme.h"
#include "kit/UiSprites.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"

#include <algorithm>

namespace adlook {
namespace {

constexpr engine::Color kBadgeText = engine::Color::Hex(0x2B1F00);
constexpr engine::Color kCloseDisc = engine::Color::Hex(0x1E1E28, 0.85f);
constexpr float kBadgeRadius = 12;
constexpr float kButtonRadius = 24;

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
    // The kit's rounded sprite drawn whole is a disc (its corners meet but for two pixels of 130).
    engine::Image* image = Fill(object, color);
    image->SetSprite(kit::GetUiSprite(kit::UiSprite::Rounded));
    return image;
}

// Alignment and wrapping are set after the kit has made the label, so they override whatever it
// chose.
engine::Text* Label(engine::GameObject* parent, const std::string& name, TopRect rect, const std::string& text,
                    float size, engine::Color color, bool bold, engine::TextAnchor alignment) {
    engine::Text* label = kit::MakeLabel(parent, name, rect, text, size, color, bold);
    label->SetAlignment(alignment);
    label->SetWrap(true);
    return label;
}

engine::GameObject* Badge(engine::GameObject* parent, TopRect rect) {
    engine::Image* badge = kit::MakePanel(parent, "AdBadge", rect, theme::kAdBadge, kBadgeRadius, false);
    // The badge's panel takes no hits, so it does not keep a tap from the ad body behind it.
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
    // The label's rect starts at 0, 0 because it is relative to the face, not to the button's
    // parent.
    Label(&face->Owner(), "Label", {0, 0, rect.w, rect.h}, label, theme::kButtonLabel, text, true);
    // An empty callback is not added, since calling an empty std::function throws; a caller may
    // pass nullptr and add its own listener later.
    if (on_click) button->OnClick().AddListener(std::move(on_click));
    return button;
}

engine::Button* CloseButton(engine::GameObject* parent, const std::string& name, TopRect rect,
                            std::function<void()> on_click) {
    // The disc may be drawn smaller than a finger: a touch box around it takes the presses.
    kit::TouchBox touch = kit::MakeTouchBox(parent, name, {rect.x, rect.y, rect.w, rect.h});
    // Half the shorter side as radius makes a square rect round: 120 by 120 gets 60.
    engine::Image* disc = kit::MakePanel(touch.box, "Disc", touch.inner, kCloseDisc, std::min(rect.w, rect.h) / 2, false);
    disc->SetRaycastTarget(false);
    // The button sits on the touch box, so switching off its owner hides the disc and stops the
    // touches together.
    auto* button = touch.box->AddComponent<engine::Button>();
    button->SetTargetGraphic(disc);
    kit::AddPressFeedback(*button);
    // The X is centred, as 0.3 + 0.4 + 0.3 fills the side: a 120 disc gets a 48 glyph, 36 from
    // each edge.
    kit::MakeGlyph(&disc->Owner(), "Glyph", {rect.w * 0.3f, rect.h * 0.3f, rect.w * 0.4f, rect.h * 0.4f},
                   kit::Glyph::Close, theme::kAdText);
    if (on_click) button->OnClick().AddListener(std::move(on_click));
    return button;
}

}  // namespace adlook
