/*
 * Builds one canvas under the services object with two parts: a panel filling the screen and a
 * warning label parked above the top edge. The panel and its close button start inactive and are
 * stored in `ads`, which has to activate them. The label is moved by its own AdsWarning component,
 * which gets its positions and time here.
 */
#include "ads/IntersFakePanel.h"

#include "ads/AdLook.h"
#include "ads/AdOverlays.h"
#include "ads/AdsManager.h"
#include "ads/AdsWarning.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "kit/Theme.h"

namespace {

constexpr float kW = theme::kCanvasWidth;
constexpr engine::Color kPanel = engine::Color::Hex(0x3A424D);

}  // namespace

void BuildIntersFakePanel(engine::GameObject& services, AdsManager& ads) {
    engine::GameObject* canvas_object = engine::GameObject::Create("AdsCanvas", &services);
    auto* canvas = canvas_object->AddComponent<engine::Canvas>();
    // Above the game, below the ad overlays: the MREC shows on top of this panel.
    canvas->SetSortOrder(AdOverlays::kFakePanelSortOrder);

    engine::GameObject* panel = adlook::Stretched(canvas_object, "PanelIntersFake");
    adlook::Fill(panel, kPanel);  // takes every touch while it is up
    adlook::Badge(panel, {theme::kScreenEdge, 60, 96, 60});
    adlook::Label(panel, "Caption", {170, 40, 640, 100}, "Sponsored", theme::kCaption, theme::kAdText, false,
                  engine::TextAnchor::MiddleLeft);
    adlook::Label(panel, "Headline", {90, 420, kW - 180, 200}, "A word from our sponsors", theme::kTitle,
                  theme::kAdText, true);
    // The click goes through a handle, so a tap after the manager is destroyed does nothing.
    engine::Handle<AdsManager> owner(&ads);
    engine::Button* close = adlook::CloseButton(panel, "BtnCloseMrecFake", adlook::kCloseAtTopRight, [owner] {
        if (AdsManager* manager = owner.Get()) manager->CloseIntersFake_OnClick();
    });
    // Switched off separately from the panel, so activating the panel does not bring the button up
    // with it.
    close->Owner().SetActive(false);
    panel->SetActive(false);
    ads._panelIntersFake = panel;
    ads._btnCloseMrecFake = &close->Owner();

    // Slides down from above the screen when shown.
    engine::GameObject* warning = kit::Box(canvas_object, "AdsWarning", {240, -160, 600, 120});
    adlook::Fill(warning, engine::Color::Hex(0x1E1E28, 0.9f))->SetRaycastTarget(false);
    engine::Text* label = adlook::Label(warning, "Content", {0, 0, 600, 120}, "", theme::kBody, theme::kAdText);
    // What fades it in where it stands for players who asked for less motion.
    warning->AddComponent<engine::CanvasGroup>();
    auto* component = warning->AddComponent<AdsWarning>();
    component->_tmpContent = label;
    const engine::Vec2 hidden = warning->Transform().AnchoredPosition();
    component->_posHide = {hidden.x, hidden.y, 0};
    // Anchored y grows upwards, so moving down subtracts. The box starts with its top 160 above
    // the screen; taking off 160 brings it to the edge, and the other two terms leave it
    // kScreenEdge below the top bar.
    component->_posShow = {hidden.x, hidden.y - 160 - theme::kScreenEdge - theme::kTopBarBottom, 0};
    component->_time = 0.3f;
}
