/*
 * Links the privacy-options button to the consent state. A tap goes to GoogleMobileAdsController;
 * visibility goes the other way, from the consent controller's static event to the checker, which
 * reads the status, switches the button's object and runs the matching callbacks.
 */
#include "ads/ButtonPrivacyOption.h"

#include "ads/GoogleMobileAdsConsentController.h"
#include "ads/GoogleMobileAdsController.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"

namespace Nuvo::GoogleMobileAds {

void ButtonPrivacyOption::Awake() {
    _btn = GetComponent<engine::Button>();
    if (engine::Button* button = _btn.Get()) {
        button->OnClick().AddListener([] {
            // The controller is looked up at tap time, so the button may be built before it
            // exists; without one, a tap does nothing.
            if (GoogleMobileAdsController::Instance) GoogleMobileAdsController::Instance->OpenPrivacyOptions();
        });
    }
}

void ButtonPrivacyOptionChecker::Awake() {
    // The event only announces later updates, so the current status is read once here.
    UpdateStatusButton();
}

void ButtonPrivacyOptionChecker::OnEnable() {
    GoogleMobileAdsConsentController::OnChangePrivacyButtonStatus.Add(this,
                                                                      &ButtonPrivacyOptionChecker::UpdateStatusButton);
}

void ButtonPrivacyOptionChecker::OnDisable() {
    GoogleMobileAdsConsentController::OnChangePrivacyButtonStatus.Remove(
        this, &ButtonPrivacyOptionChecker::UpdateStatusButton);
}

void ButtonPrivacyOptionChecker::UpdateStatusButton() {
    // No consent controller counts as "not required" and hides the button.
    const bool on =
        GoogleMobileAdsConsentController::Instance && GoogleMobileAdsConsentController::Instance->PrivacyButtonStatus();
    if (ButtonPrivacyOption* button = _buttonPrivacyOption.Get()) button->Owner().SetActive(on);
    // Runs on every update, even when the status is unchanged, so the callbacks must tolerate
    // repeats.
    for (const auto& action : on ? _onButtonStatusOn : _onButtonStatusOff) {
        if (action) action();
    }
}

ButtonPrivacyOption* AddPrivacyOptionsButton(engine::GameObject* parent, kit::TopRect rect,
                                             const theme::Palette& palette,
                                             std::function<void(bool shown)> on_status) {
    engine::Button* button =
        kit::MakeButton(parent, "PrivacyOptions", rect, "Privacy options", palette, kit::ButtonStyle::Secondary);
    auto* option = button->Owner().AddComponent<ButtonPrivacyOption>();
    // The checker sits beside the button: it must keep listening while the button is hidden.
    engine::GameObject* holder = kit::Box(parent, "PrivacyOptionsChecker", {rect.x, rect.y, 0, 0});
    // Kept inactive while being filled in: Awake already uses the button handle and the callback
    // lists, and would find them empty.
    holder->SetActive(false);
    auto* checker = holder->AddComponent<ButtonPrivacyOptionChecker>();
    checker->_buttonPrivacyOption = option;
    if (on_status) {
        checker->_onButtonStatusOn.push_back([on_status] { on_status(true); });
        checker->_onButtonStatusOff.push_back([on_status] { on_status(false); });
    }
    holder->SetActive(true);
    return option;
}

}  // namespace Nuvo::GoogleMobileAds
