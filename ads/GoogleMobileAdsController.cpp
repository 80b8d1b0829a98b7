/*
 * Holds the game still at start-up until the consent question is settled, then starts the ads.
 * Start sets the time scale to 0 and asks the consent controller for an answer, which comes back
 * through a callback into InitializeGoogleMobileAds. That method restores the time scale, then
 * starts AdsManager and the ad network, and the network's success callback starts AdmobManager.
 * Two flags guard against repeats: _isDidResumeGame belongs to the object, while _isInitialized is
 * static.
 */
#include "ads/GoogleMobileAdsController.h"

#include "ads/AdUnitIds.h"
#include "ads/AdmobManager.h"
#include "ads/AdsManager.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/world.h"
#include "platform/services/vendors/ad_network_service.h"
#include "platform/services/vendors/consent_service.h"
#include "platform/services/vendors/vendor_services.h"

namespace Nuvo::GoogleMobileAds {

namespace {
// The start-up freeze never outlasts this much real time, even when consent never answers.
constexpr double kFreezeSafetySeconds = 30;
// What the second network calls the simulator in its list of test devices.
constexpr const char* kSimulatorId = "SIMULATOR";
}  // namespace

GoogleMobileAdsController* GoogleMobileAdsController::Instance = nullptr;
std::vector<std::string> GoogleMobileAdsController::TestDeviceIds = {kSimulatorId, AdUnitIds::TestDeviceId};
std::optional<bool> GoogleMobileAdsController::_isInitialized;

void GoogleMobileAdsController::Awake() {
    Instance = this;
}

void GoogleMobileAdsController::OnDestroy() {
    // A newer controller may have taken over Instance in Awake; an older one going away must not
    // clear the newer one's state.
    if (Instance != this) return;
    Instance = nullptr;
    // The network's start-up state belongs to this run; a new run (a new world) starts it again.
    _isInitialized.reset();
}

void GoogleMobileAdsController::Start() {
    GetWorld().GetTime().SetTimeScale(0);
    // Must count unscaled time: with the time scale at 0, a scaled timer would not advance and the
    // freeze would hold.
    engine::Scheduler::Of(GetWorld())
        .Invoke(this, kFreezeSafetySeconds, [this] { ResumeGameAfterTimeout(); }, engine::TimeMode::Unscaled);

    // Done before the first possible call to InitializeGoogleMobileAds, so the network has its
    // settings when it starts. Without a network, consent is still gathered.
    if (services::AdNetworkService* network = services::Vendors().ad_network) {
        network->SetPauseAppOnBackground(true);
        network->SetRaiseAdEventsOnMainThread(true);
        network->SetRequestConfiguration(TestDeviceIds);
    }

    GoogleMobileAdsConsentController* consent = _consentController.Get();
    // Consent given on an earlier run: the ads need not wait for this run's refresh.
    if (consent && consent->CanRequestAds()) InitializeGoogleMobileAds();

    engine::Log::Info("Google Mobile Ads: gathering consent.");
    if (!consent) {
        engine::Log::Error("Failed to gather consent with error: no consent controller");
        InitializeGoogleMobileAds();
        return;
    }
    // The answer may come after this component is destroyed, so the callback holds a handle and
    // checks it.
    engine::Handle<GoogleMobileAdsController> self(this);
    consent->GatherConsent([self](std::optional<std::string> error) {
        if (error) {
            engine::Log::Diagnostic("Failed to gather consent with error: " + *error);
        } else if (services::ConsentService* service = services::Vendors().consent) {
            engine::Log::Info(std::string("Consent status: ") + services::ConsentStatusName(service->Status()));
        }
        // Runs after an error too, so a failed request still ends the freeze. If the early start
        // above already ran, the flags make this call do nothing.
        if (GoogleMobileAdsController* controller = self.Get()) controller->InitializeGoogleMobileAds();
    });
}

void GoogleMobileAdsController::ResumeGameAfterTimeout() {
    // Starts no ads. Once InitializeGoogleMobileAds has resumed the game, the timer leaves the
    // time scale alone.
    if (!_isDidResumeGame) GetWorld().GetTime().SetTimeScale(1);
}

void GoogleMobileAdsController::InitializeGoogleMobileAds() {
    if (!_isDidResumeGame) {
        _isDidResumeGame = true;
        GetWorld().GetTime().SetTimeScale(1);
    }
    // Both false (in progress) and true (done) count as a value, so only the empty state goes on.
    if (_isInitialized.has_value()) return;

    if (AdsManager::Instance) AdsManager::Instance->Init();

    // Set before the network is called, so a second call during start-up stops at the check above.
    _isInitialized = false;
    engine::Log::Info("Google Mobile Ads: initializing.");
    services::AdNetworkService* network = services::Vendors().ad_network;
    if (!network) {
        engine::Log::Error("Google Mobile Ads initialization failed: no ad network.");
        _isInitialized.reset();
        return;
    }
    network->Initialize([](std::optional<services::AdapterStates> states) {
        if (!states) {
            engine::Log::Diagnostic("Google Mobile Ads initialization failed.");
            // Back to empty, not false, so that a later call can try again.
            _isInitialized.reset();
            return;
        }
        for (const auto& [name, state] : *states) engine::Log::Info("Adapter " + name + " is " + state);
        engine::Log::Info("Google Mobile Ads initialization complete.");
        _isInitialized = true;
        if (AdmobManager::Instance) AdmobManager::Instance->Init();
    });
}

void GoogleMobileAdsController::OpenPrivacyOptions() {
    GoogleMobileAdsConsentController* consent = _consentController.Get();
    if (!consent) return;
    consent->ShowPrivacyOptionsForm([](std::optional<std::string> error) {
        if (error) {
            engine::Log::Diagnostic("Failed to show consent privacy form with error: " + *error);
        } else {
            engine::Log::Info("Privacy form opened successfully.");
        }
    });
}

void GoogleMobileAdsController::OpenAdInspector() {
    engine::Log::Info("Opening ad Inspector.");
    services::AdNetworkService* network = services::Vendors().ad_network;
    if (!network) {
        engine::Log::Error("Ad Inspector failed to open with error: no ad network");
        return;
    }
    network->OpenAdInspector([](std::optional<std::string> error) {
        if (error) {
            engine::Log::Diagnostic("Ad Inspector failed to open with error: " + *error);
        } else {
            engine::Log::Info("Ad Inspector opened successfully.");
        }
    });
}

}  // namespace Nuvo::GoogleMobileAds
