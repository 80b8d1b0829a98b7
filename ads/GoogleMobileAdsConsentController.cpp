#include "ads/GoogleMobileAdsConsentController.h"

#include "platform/engine/log.h"

namespace Nuvo::GoogleMobileAds {

GoogleMobileAdsConsentController* GoogleMobileAdsConsentController::Instance = nullptr;
engine::StaticEvent GoogleMobileAdsConsentController::OnChangePrivacyButtonStatus;

void GoogleMobileAdsConsentController::Awake() {
    Instance = this;
}

void GoogleMobileAdsConsentController::Start() {
    privacyButtonStatus_ = false;
    OnChangePrivacyButtonStatus.Raise();
}

void GoogleMobileAdsConsentController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

bool GoogleMobileAdsConsentController::CanRequestAds() const {
    return false;
}

void GoogleMobileAdsConsentController::GatherConsent(Completion onComplete) {
    engine::Log::Info("Gathering consent.");
    if (onComplete) onComplete(std::string("No consent service."));
}

void GoogleMobileAdsConsentController::ShowPrivacyOptionsForm(Completion onComplete) {
    engine::Log::Info("Showing privacy options form.");
    if (onComplete) onComplete(std::string("No consent service."));
}

void GoogleMobileAdsConsentController::ResetConsentInformation() {
    UpdatePrivacyButton();
}

void GoogleMobileAdsConsentController::UpdatePrivacyButton() {
    privacyButtonStatus_ = false;
    OnChangePrivacyButtonStatus.Raise();
}

void GoogleMobileAdsConsentController::UpdateErrorPopup(const std::optional<std::string>& /*message*/) {}

}  // namespace Nuvo::GoogleMobileAds
