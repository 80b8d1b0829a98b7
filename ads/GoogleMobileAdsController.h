#pragma once

#include "ads/GoogleMobileAdsConsentController.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

#include <optional>
#include <string>
#include <vector>

namespace Nuvo::GoogleMobileAds {

// Start-up order of the ads: freeze the game, gather consent, then initialise the mediation
// service and the second ad network. Also opens the privacy-options form and the ad inspector.
class GoogleMobileAdsController : public engine::Behaviour<GoogleMobileAdsController> {
  public:
    static GoogleMobileAdsController* Instance;
    // The ad network's simulator marker and the test device of the build.
    static std::vector<std::string> TestDeviceIds;
    // None: the network's initialisation has not started (or failed); false: in progress.
    static std::optional<bool> _isInitialized;

    // Scene setting.
    engine::Handle<GoogleMobileAdsConsentController> _consentController;

    // Lifts the start-up freeze once, and initialises both ad sources once.
    void InitializeGoogleMobileAds();
    void OpenPrivacyOptions();
    void OpenAdInspector();

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void ResumeGameAfterTimeout();

    bool _isDidResumeGame = false;
};

}  // namespace Nuvo::GoogleMobileAds
