/*
 * Wraps the kit builders so that every piece comes out in the Alchemy palette and sizes, and hands
 * back the component the caller has to wire up. Nothing is remembered between calls: the parent
 * passed in receives the new object, except for templates, which are roots of their own. The popup
 * builders start from MakeModal, add their handler to the popup's owner and then fill its card.
 */
#include "alchemy/AlchemySceneParts.h"

#include "alchemy/ElementIconImage.h"
#include "alchemy/Popups.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/layout.h"
#include "platform/engine/ui/text.h"
#include "kit/PopupPanel.h"

namespace Little::SceneParts {

using engine::GameObject;
using kit::TopRect;

ElementIconImage* MakeElementIcon(GameObject* parent, const std::string& name, TopRect rect, bool hits) {
    GameObject* object = kit::Box(parent, name, rect);
    auto* icon = object->AddComponent<ElementIconImage>();
    icon->SetRaycastTarget(hits);
    return icon;
}

engine::Text* MakeNameCaption(GameObject* parent, const std::string& name, TopRect rect) {
    engine::Text* caption = kit::MakeCaption(parent, name, rect, "", P.panel_text);
    caption->SetShrinkThenWrap(theme::kMinTextSize, 2);
    return caption;
}

GameObject* MakeTemplate(const std::string& name, engine::Vec2 size) {
    GameObject* object = GameObject::CreateTemplate(name);
    object->Transform().SetSizeDelta(size);
    return object;
}

engine::Toggle* MakeDotTemplate(const std::string& name) {
    GameObject* object = MakeTemplate(name, {theme::kPageDot, theme::kPageDot});
    // A copy, so that lowering the alpha here leaves the shared palette colour as it is.
    engine::Color off = P.panel_text;
    off.a = 0.35f;
    engine::Image* disc = kit::MakePanel(object, "Disc", {0, 0, theme::kPageDot, theme::kPageDot}, off,
                                         theme::kPageDot / 2, false);
    disc->SetRaycastTarget(false);
    const float on = theme::kPageDot * theme::kPageDotSelectedScale;
    // Keeps both dots on one centre. If the dot were 20 and the scale 1.5, the check would be 30
    // wide and the inset -5, so it overhangs the disc by 5 on each side.
    const float inset = (theme::kPageDot - on) / 2;
    engine::Image* check = kit::MakePanel(object, "On", {inset, inset, on, on}, P.accent, on / 2, false);
    check->SetRaycastTarget(false);
    auto* toggle = object->AddComponent<engine::Toggle>();
    toggle->SetCheckGraphic(check);
    // The dot only reports the current page; tapping it must not change the page.
    toggle->SetInteractable(false);
    return toggle;
}

engine::ToggleGroup* MakeDotRow(GameObject* parent, const std::string& name, TopRect rect) {
    GameObject* row = kit::Box(parent, name, rect);
    auto* grid = row->AddComponent<engine::GridLayoutGroup>();
    grid->SetCellSize({theme::kPageDot, theme::kPageDot});
    grid->SetSpacing({theme::kPageDotGap, 0});
    grid->SetConstraint(engine::GridLayoutGroup::Constraint::FixedRowCount, 1);
    grid->SetChildAlignment(engine::TextAnchor::MiddleCenter);
    // The group sits on the same object as the grid, so dots parented to it are lined up as well.
    return row->AddComponent<engine::ToggleGroup>();
}

engine::Button* MakeSecondaryButton(GameObject* parent, const std::string& name, TopRect rect,
                                    const std::string& label) {
    return kit::MakeButton(parent, name, rect, label, P, kit::ButtonStyle::Secondary);
}

// A popup card; its close button, where it has one, is our own (the popup's handler decides what
// closing does). `modalAds`: the medium rectangle shows while it is open.
kit::PopupPanel* MakeModal(GameObject* canvas, const std::string& name, float height, bool modalAds) {
    kit::PopupPanel* popup = kit::MakePopup(canvas, name, height, P, false);
    if (modalAds) {
        popup->Owner().AddComponent<ModalAds>();
        // Its card is laid out above the medium rectangle from the first frame, not moved when it comes.
        popup->SetExpectsAd(true);
    }
    return popup;
}

engine::Button* MakeCloseButton(GameObject* card) {
    const float size = theme::kPopupCloseButton;
    const float width = card->Transform().Size().x;
    // The point is the button's centre, half a button plus the margin in from the top and right
    // edges. The width is read from the card, so the card must have its size before this call.
    return kit::MakeIconButton(card, "Close",
                               {width - size / 2 - theme::kInsideCard, size / 2 + theme::kInsideCard},
                               kit::Glyph::Close, P);
}

}  // namespace Little::SceneParts
