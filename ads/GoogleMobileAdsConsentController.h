#pragma once

#include "platform/engine/component.h"
#include "platform/engine/static_event.h"

#include <functional>
#include <optional>
#include <string>

namespace Nuvo::GoogleMobileAds {

// Talks to the consent service: gathers consent, shows the privacy-options form, forgets the
// stored consent, and publishes whether the privacy-options button should be on screen.
class GoogleMobileAdsConsentController : public engine::Behaviour<GoogleMobileAdsConsentController> {
  public:
    // Receives no value on success, else the error message.
    using Completion = std::function<void(std::optional<std::string> error)>;

    static GoogleMobileAdsConsentController* Instance;
    // Raised whenever PrivacyButtonStatus is worked out again.
    static engine::StaticEvent OnChangePrivacyButtonStatus;

    bool PrivacyButtonStatus() const { return privacyButtonStatus_; }
    bool CanRequestAds() const;

    void GatherConsent(Completion onComplete);
    void ShowPrivacyOptionsForm(Completion onComplete);
    void ResetConsentInformation();

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void UpdatePrivacyButton();
    void UpdateErrorPopup(const std::optional<std::string>& message);

    bool privacyButtonStatus_ = false;
};

}  // namespace Nuvo::GoogleMobileAds
