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
            if (GoogleMobileAdsController::Instance) GoogleMobileAdsController::Instance->OpenPrivacyOptions();
        });
    }
}

void ButtonPrivacyOptionChecker::Awake() {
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
    const bool on =
        GoogleMobileAdsConsentController::Instance && GoogleMobileAdsConsentController::Instance->PrivacyButtonStatus();
    if (ButtonPrivacyOption* button = _buttonPrivacyOption.Get()) button->Owner().SetActive(on);
    for (const auto& action : on ? _onButtonStatusOn : _onButtonStatusOff) {
        if (action) action();
    }
}

}  // namespace Nuvo::GoogleMobileAds
