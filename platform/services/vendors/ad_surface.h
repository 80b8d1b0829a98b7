#pragma once

#include "platform/services/vendors/ad_view_position.h"

#include <functional>
#include <string>

namespace services {

// Where the stand-in ad networks and the consent service put their pictures: the game draws them
// as overlays above every scene. The vendors decide what is shown and when; the surface only draws
// and reports what the player did. Main thread only.

struct FullScreenAdLook {
    std::string network;  // "Stand-in mediation", "Stand-in network"
    std::string format;   // "Interstitial", "Rewarded", "App open"
    // Real seconds before the close button appears.
    double close_delay = 5;
    // Real seconds the player must watch for the reward; 0 for ads without one.
    double reward_seconds = 0;
};

struct FullScreenAdHooks {
    std::function<void()> clicked;        // the player tapped the ad's body
    std::function<void()> reward_earned;  // the countdown ran out (rewarded only)
    std::function<void()> closed;         // the player closed it
};

enum class AdSlot { MediationBanner, NetworkBanner, Mrec };

struct AdViewLook {
    std::string network;
    std::string format;  // "Banner", "Collapsible banner", "MREC"
    AdViewPosition position = AdViewPosition::BottomCenter;
    bool collapsible = false;  // opens tall and folds back to a strip
    std::function<void()> clicked;
};

enum class ConsentFormKind { Consent, PrivacyOptions };
enum class ConsentChoice { Accept, Reject, Close };

class AdSurface {
  public:
    virtual ~AdSurface() = default;

    // At most one full-screen ad at a time; it takes every touch until it closes.
    virtual void ShowFullScreen(const FullScreenAdLook& look, FullScreenAdHooks hooks) = 0;
    virtual bool FullScreenShowing() const = 0;
    // Takes the full-screen ad away (the network closed it; a player's close removes it itself).
    virtual void CloseFullScreen() = 0;

    // A banner or MREC shown in its slot (a new look replaces the old one).
    virtual void ShowView(AdSlot slot, const AdViewLook& look) = 0;
    virtual void HideView(AdSlot slot) = 0;

    // The consent or privacy-options sheet; `answered` runs once, with the player's choice.
    virtual void ShowConsentForm(ConsentFormKind kind, std::function<void(ConsentChoice)> answered) = 0;
    // Takes the sheet away without an answer (the service answered for the player).
    virtual void CloseConsentForm() = 0;
    virtual bool ConsentFormShowing() const = 0;
};

}  // namespace services
