#pragma once

#include "platform/engine/object.h"
#include "platform/services/vendors/ad_surface.h"

#include <map>

namespace engine {
class GameObject;
}

// The stand-in ad networks' and consent service's pictures, drawn by the engine on one canvas
// above every scene: full-screen ads (interstitial, app-open, rewarded with its countdown ring),
// the banner strips, the MREC box and the consent sheets. Full-screen pieces take every touch
// while they are up. The canvas lives across scene loads; it is made in the current world when
// first needed.
class AdOverlays final : public services::AdSurface {
  public:
    // Above every canvas of the game (the offline gate included), as an ad network's own views sit
    // above the app on a phone.
    static constexpr int kSortOrder = 1000;
    // The fake interstitial panel: above the game screens, below the offline gate and the MREC.
    static constexpr int kFakePanelSortOrder = 850;

    static AdOverlays& Default();

    void ShowFullScreen(const services::FullScreenAdLook& look, services::FullScreenAdHooks hooks) override;
    bool FullScreenShowing() const override;
    void CloseFullScreen() override;
    void ShowView(services::AdSlot slot, const services::AdViewLook& look) override;
    void HideView(services::AdSlot slot) override;
    void ShowConsentForm(services::ConsentFormKind kind,
                         std::function<void(services::ConsentChoice)> answered) override;
    void CloseConsentForm() override;
    bool ConsentFormShowing() const override;

    // The top of the medium rectangle (y from the top) while it shows in the lower half, else the
    // canvas height: how far down a popup's card may reach.
    float MrecFloor() const;

    // The canvas root, when made.
    engine::GameObject* Root() const { return root_.Get(); }

  private:
    engine::GameObject& EnsureRoot();
    static void Remove(engine::Handle<engine::GameObject>& piece);

    engine::Handle<engine::GameObject> root_;
    engine::Handle<engine::GameObject> full_screen_;
    engine::Handle<engine::GameObject> consent_;
    std::map<services::AdSlot, engine::Handle<engine::GameObject>> views_;
    float mrec_top_ = 0;
};
