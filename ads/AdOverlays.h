#pragma once

#include "platform/engine/object.h"
#include "platform/services/vendors/ad_surface.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace engine {
class GameObject;
}

// The stand-in ad networks' and consent service's pictures, drawn by the engine on one canvas
// above every scene: full-screen ads (interstitial, app-open, rewarded with its countdown ring),
// the banner strips, the MREC box and the consent sheets. Full-screen pieces take every touch
// while they are up. The canvas lives across scene loads; it is made in the current world when
// first needed.
//
// An ad never takes a tap meant for the game: a piece asked for while the player's finger is down
// waits for the release, and for its first half second (after appearing, or after the collapsible
// banner unfolds) a banner or the MREC lets touches through to the game and a full-screen ad
// swallows them without a click. The collapsible banner comes folded while a popup or a tutorial
// is up and unfolds at the next quiet moment; open, it folds to its strip the moment a popup opens
// (and opens again at the next quiet moment), so no card's button lies under it. Its Fold tab is a
// 144 target inside its own room. The MREC waits while it would cover an open card.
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

    // Seconds after a piece appears or grows during which it takes no touch.
    static constexpr double kGuardSeconds = 0.5;

    // The top of the medium rectangle (y from the top) while it shows in the lower half, else the
    // canvas height: how far down a popup's card may reach. With `expects_ad`, also the top of one
    // that can come (loaded, ads not removed) but is not up yet.
    float MrecFloor(bool expects_ad = false) const;

    // The canvas root, when made.
    engine::GameObject* Root() const { return root_.Get(); }

    // Once a frame (the root's clock): shows what waited for the finger's release, unfolds the
    // collapsible banner at a quiet moment, lifts the guards whose time is up.
    void Tick(double now);
    // Once a frame, before it is drawn: folds the open collapsible banner while a popup is open.
    void FoldForPopups();

  private:
    // A banner or the MREC asked for and not on screen yet.
    struct PendingView {
        services::AdViewLook look;
    };
    // What a shown view keeps: its look (a repeat of the same look keeps the piece), the click it
    // answers now, and until when it lets touches through.
    struct ShownView {
        engine::Handle<engine::GameObject> piece;
        services::AdViewLook look;
        std::shared_ptr<std::function<void()>> click;
        double guard_until = 0;
        bool folded = false;  // a collapsible banner that has not unfolded yet
    };

    engine::GameObject& EnsureRoot();
    static void Remove(engine::Handle<engine::GameObject>& piece);
    void BuildFullScreen(const services::FullScreenAdLook& look, services::FullScreenAdHooks hooks);
    void BuildView(services::AdSlot slot, const services::AdViewLook& look);
    void Unfold(ShownView& shown, double now);
    void SetGuard(ShownView& shown, double until);
    bool FingerDown() const;
    bool Quiet() const;
    double Now() const;
    // Forgets what belonged to a world that is gone.
    void DropStale();

    engine::Handle<engine::GameObject> root_;
    engine::Handle<engine::GameObject> full_screen_;
    engine::Handle<engine::GameObject> full_screen_guard_;
    double full_screen_guard_until_ = 0;
    std::optional<std::pair<services::FullScreenAdLook, services::FullScreenAdHooks>> pending_full_screen_;
    engine::Handle<engine::GameObject> consent_;
    std::map<services::AdSlot, ShownView> views_;
    std::map<services::AdSlot, PendingView> pending_views_;
    float mrec_top_ = 0;
};
