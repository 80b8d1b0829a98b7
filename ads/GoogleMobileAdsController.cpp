#include "ads/GoogleMobileAdsController.h"

#include "ads/AdsManager.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/world.h"

namespace Nuvo::GoogleMobileAds {

namespace {
// The start-up freeze never outlasts this much real time, even when consent never answers.
constexpr double kFreezeSafetySeconds = 30;
}  // namespace

GoogleMobileAdsController* GoogleMobileAdsController::Instance = nullptr;
std::vector<std::string> GoogleMobileAdsController::TestDeviceIds;
std::optional<bool> GoogleMobileAdsController::_isInitialized;

void GoogleMobileAdsController::Awake() {
    Instance = this;
}

void GoogleMobileAdsController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void GoogleMobileAdsController::Start() {
    GetWorld().GetTime().SetTimeScale(0);
    engine::Scheduler::Of(GetWorld())
        .Invoke(this, kFreezeSafetySeconds, [this] { ResumeGameAfterTimeout(); }, engine::TimeMode::Unscaled);

    engine::Log::Info("Start gathering consent.");
    GoogleMobileAdsConsentController* consent = _consentController.Get();
    if (!consent) {
        engine::Log::Error("Failed to gather consent with error: no consent controller");
        InitializeGoogleMobileAds();
        return;
    }
    engine::Handle<GoogleMobileAdsController> self(this);
    consent->GatherConsent([self](std::optional<std::string> error) {
        if (error) engine::Log::Error("Failed to gather consent with error: " + *error);
        if (GoogleMobileAdsController* controller = self.Get()) controller->InitializeGoogleMobileAds();
    });
}

void GoogleMobileAdsController::ResumeGameAfterTimeout() {
    if (!_isDidResumeGame) GetWorld().GetTime().SetTimeScale(1);
}

void GoogleMobileAdsController::InitializeGoogleMobileAds() {
    if (!_isDidResumeGame) {
        _isDidResumeGame = true;
        GetWorld().GetTime().SetTimeScale(1);
    }
    if (_isInitialized.has_value()) return;
    if (AdsManager::Instance) AdsManager::Instance->Init();
}

void GoogleMobileAdsController::OpenPrivacyOptions() {
    GoogleMobileAdsConsentController* consent = _consentController.Get();
    if (!consent) return;
    consent->ShowPrivacyOptionsForm([](std::optional<std::string> error) {
        if (error) {
            engine::Log::Error("Failed to show consent privacy form with error: " + *error);
        } else {
            engine::Log::Info("Privacy form opened successfully.");
        }
    });
}

void GoogleMobileAdsController::OpenAdInspector() {
    engine::Log::Info("Opening ad Inspector.");
}

}  // namespace Nuvo::GoogleMobileAds
