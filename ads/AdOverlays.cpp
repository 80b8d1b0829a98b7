#include "ads/AdOverlays.h"

#include "ads/AdLook.h"
#include "ads/AdsManager.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rect_tweens.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/tween.h"
#include "platform/engine/world.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/ui_system.h"
#include "platform/services/device_services.h"
#include "platform/services/save_store.h"
#include "shell/KeyES3Manager.h"
#include "kit/Theme.h"
#include "kit/PopupPanel.h"

#include <cmath>
#include <string>

namespace {

using adlook::TopRect;
using engine::Color;
using engine::GameObject;

constexpr float kW = theme::kCanvasWidth;
constexpr float kH = theme::kCanvasHeight;
constexpr Color kAdBackdrop = Color::Hex(0x3A424D);
constexpr Color kRing = Color::Hex(0xF2C94C);
constexpr Color kDim = Color::Hex(0x000000, 0.45f);
constexpr Color kConsentOutline = Color::Hex(0xE8F0FE);
constexpr double kExpandSeconds = 0.25;
constexpr float kFoldWidth = 220;

// The collapsible banner back to its strip: the creative and the tab go, the box folds (at once,
// or in the expand time, as the player's tap on the tab folds it).
void FoldToStrip(GameObject& view, bool animated) {
    engine::KillTweens(&view);
    if (animated) {
        engine::TweenSizeDelta(view, {0, theme::kAdBanner}, kExpandSeconds).SetUpdate(engine::TimeMode::Unscaled);
    } else {
        view.Transform().SetSizeDelta({0, theme::kAdBanner});
    }
    if (GameObject* content = view.Find("Creative")) content->SetActive(false);
    if (GameObject* button = view.Find("Strip/Fold")) button->SetActive(false);
}

// Open tall, its creative showing.
bool Unfolded(const GameObject& view) {
    const GameObject* creative = view.Find("Creative");
    return creative && creative->ActiveSelf();
}

// Counts a rewarded ad down on the real clock: the ring empties, the seconds tick, and when it
// reaches zero the reward is earned and the ring says so.
class RewardCountdown : public engine::Behaviour<RewardCountdown> {
  public:
    double seconds = 10;
    engine::Handle<engine::Image> ring;
    engine::Handle<engine::Text> number;
    engine::Handle<engine::Text> caption;
    std::function<void()> earned;

  protected:
    void Update() override {
        if (done_) return;
        elapsed_ += GetWorld().GetTime().UnscaledDeltaTime();
        // With `seconds` at 10 and 2.5 elapsed, 7.5 are left: the ring is filled to 0.75 and the
        // number, rounded up, reads 8. Rounding up keeps a 1 on screen until the time is really
        // over. The division happens only while time is left, so a length of zero never divides.
        const double left = seconds - elapsed_;
        if (engine::Image* image = ring.Get()) image->SetFillAmount(static_cast<float>(left > 0 ? left / seconds : 0));
        if (engine::Text* text = number.Get()) text->SetText(std::to_string(static_cast<int>(std::ceil(left > 0 ? left : 0))));
        if (left > 0) return;
        // Set before `earned` runs, and checked at the top of `Update`, so the reward is given
        // once however long the ad stays open. The "OK" below replaces the 0 written a moment ago
        // in this same update.
        done_ = true;
        if (engine::Text* text = number.Get()) text->SetText("OK");
        if (engine::Text* text = caption.Get()) text->SetText("Reward earned: close the ad to collect it");
        if (earned) earned();
    }

  private:
    double elapsed_ = 0;
    bool done_ = false;
};

// The overlays' own once-a-frame clock, on their root. After every Update and sequence of the
// frame, and before it is drawn, the open banner makes way for a popup opened in it.
class OverlayClock : public engine::Behaviour<OverlayClock> {
  protected:
    void Update() override { AdOverlays::Default().Tick(GetWorld().GetTime().UnscaledTime()); }
    void LateUpdate() override { AdOverlays::Default().FoldForPopups(); }
};

bool SameLook(const services::AdViewLook& a, const services::AdViewLook& b) {
    return a.network == b.network && a.format == b.format && a.position == b.position &&
           a.collapsible == b.collapsible;
}

std::string SlotName(services::AdSlot slot) {
    switch (slot) {
        case services::AdSlot::MediationBanner: return "MediationBanner";
        case services::AdSlot::NetworkBanner: return "NetworkBanner";
        case services::AdSlot::Mrec: return "Mrec";
    }
    return "AdView";
}

// The MREC's top edge (y down) for a position: "centred" sits in the lower half, clear of the banner.
float MrecTop(services::AdViewPosition position) {
    using P = services::AdViewPosition;
    // The box ends one grid step above the height kept for the banner. Centred positions fall to
    // the default and get the same place as the bottom ones.
    switch (position) {
        case P::TopLeft:
        case P::TopCenter:
        case P::TopRight: return theme::kTopBarBottom;
        case P::BottomLeft:
        case P::BottomCenter:
        case P::BottomRight: return kH - theme::kAdBanner - theme::kGrid - theme::kAdMrecHeight;
        default: return kH - theme::kAdBanner - theme::kGrid - theme::kAdMrecHeight;
    }
}

bool AtTop(services::AdViewPosition position) {
    using P = services::AdViewPosition;
    // Picks the edge a banner is anchored to; every other position, the centred ones included,
    // means the bottom edge.
    return position == P::TopLeft || position == P::TopCenter || position == P::TopRight;
}

void BuildCreative(GameObject* parent, float top, float width, float height, const std::string& headline,
                   const std::string& line) {
    const float left = (kW - width) / 2;
    engine::Image* face = kit::MakePanel(parent, "Creative", {left, top, width, height}, theme::kAdCreative, theme::kCardRadius, false);
    face->SetRaycastTarget(false);
    GameObject* card = &face->Owner();
    adlook::Label(card, "Headline", {48, 96, width - 96, 180}, headline, theme::kTitle, theme::kAdText, true);
    adlook::Label(card, "Line", {48, 300, width - 96, 220}, line, theme::kBody, theme::kAdText);
}

}  // namespace

AdOverlays& AdOverlays::Default() {
    static AdOverlays overlays;
    static const bool floor_set = [] {
        // Popups keep their cards above the medium rectangle while it shows in the lower half.
        kit::PopupPanel::SetFloorSource([](bool expects_ad) { return overlays.MrecFloor(expects_ad); });
        return true;
    }();
    (void)floor_set;
    return overlays;
}

float AdOverlays::MrecFloor(bool expects_ad) const {
    auto it = views_.find(services::AdSlot::Mrec);
    GameObject* view = it == views_.end() ? nullptr : it->second.piece.Get();
    if (view && !view->IsDestroyPending() && view->ActiveInHierarchy()) return mrec_top_ > kH / 2 ? mrec_top_ : kH;
    if (!expects_ad) return kH;
    // One that is asked for and waits, or one the popup will ask for: it comes where popups show
    // it, centred in the lower half, once it has loaded and unless the player bought ads away.
    if (auto pending = pending_views_.find(services::AdSlot::Mrec); pending != pending_views_.end()) {
        const float top = MrecTop(pending->second.look.position);
        return top > kH / 2 ? top : kH;
    }
    const AdsManager* ads = AdsManager::Instance;
    if (!ads || !ads->IsMrecLoaded() || ads->IsRemoveAds()) return kH;
    return MrecTop(services::AdViewPosition::Centered);
}

GameObject& AdOverlays::EnsureRoot() {
    if (GameObject* root = root_.Get(); root && !root->IsDestroyPending()) return *root;
    DropStale();
    GameObject* root = GameObject::Create("AdOverlays");
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->SetSortOrder(kSortOrder);
    root->AddComponent<OverlayClock>();
    engine::World::DontDestroyOnLoad(root);
    root_ = root;
    return *root;
}

void AdOverlays::DropStale() {
    if (root_.Get()) return;
    // The world that held the pieces is gone (a test's run ended): nothing of it waits any more.
    pending_full_screen_.reset();
    pending_views_.clear();
    views_.clear();
    full_screen_ = {};
    full_screen_guard_ = {};
    consent_ = {};
}

double AdOverlays::Now() const {
    engine::World* world = engine::World::CurrentOrNull();
    return world ? world->GetTime().UnscaledTime() : 0;
}

bool AdOverlays::FingerDown() const {
    const engine::UiSystem* ui = engine::UiSystem::Current();
    return ui && ui->Events().IsPressed();
}

bool AdOverlays::Quiet() const {
    if (FingerDown() || kit::PopupPanel::OpenCount() > 0) return false;
    // Until a tutorial is done the player is learning the game (first launch goes straight into
    // one): nothing unfolds over its steps.
    services::SaveStore* store = services::Devices().save_store;
    return !store || store->LoadBool(KeyES3Manager::KeyTuT, false);
}

void AdOverlays::SetGuard(ShownView& shown, double until) {
    shown.guard_until = until;
    GameObject* piece = shown.piece.Get();
    if (!piece) return;
    // Touches pass to the game beneath, as if the ad were not there yet.
    if (auto* group = piece->GetComponent<engine::CanvasGroup>()) group->SetBlocksRaycasts(false);
}

void AdOverlays::Tick(double now) {
    if (!FingerDown()) {
        if (pending_full_screen_) {
            auto [look, hooks] = std::move(*pending_full_screen_);
            pending_full_screen_.reset();
            BuildFullScreen(look, std::move(hooks));
        }
        for (auto it = pending_views_.begin(); it != pending_views_.end();) {
            // The MREC waits while it would cover the card of an open popup.
            if (it->first == services::AdSlot::Mrec &&
                kit::PopupPanel::LowestOpenCard() > MrecTop(it->second.look.position) + 0.5f) {
                ++it;
                continue;
            }
            const services::AdSlot slot = it->first;
            const services::AdViewLook look = std::move(it->second.look);
            it = pending_views_.erase(it);
            BuildView(slot, look);
        }
    }
    // A guard lifts only between presses: a press it let through stays the game's to its release.
    const bool between_presses = !FingerDown();
    if (GameObject* guard = full_screen_guard_.Get(); guard && now >= full_screen_guard_until_ && between_presses) {
        engine::Destroy(guard);
        full_screen_guard_ = {};
    }
    for (auto& [slot, shown] : views_) {
        GameObject* piece = shown.piece.Get();
        if (!piece || piece->IsDestroyPending()) continue;
        if (shown.folded && Quiet()) Unfold(shown, now);
        if (shown.guard_until > 0 && now >= shown.guard_until && between_presses) {
            shown.guard_until = 0;
            if (auto* group = piece->GetComponent<engine::CanvasGroup>()) group->SetBlocksRaycasts(true);
        }
    }
}

void AdOverlays::FoldForPopups() {
    if (kit::PopupPanel::OpenCount() == 0) return;
    for (auto& [slot, shown] : views_) {
        GameObject* piece = shown.piece.Get();
        if (!piece || piece->IsDestroyPending() || shown.folded || !shown.look.collapsible || !Unfolded(*piece)) continue;
        // A popup opened over the open banner: the banner folds to its strip at once, so none of
        // the card's buttons lies under it, and opens again at the next quiet moment.
        FoldToStrip(*piece, false);
        shown.folded = true;
    }
}

// An object can stay around for a while as pending destruction, so the handle is emptied at once
// and the piece counts as gone from here on. Calling this on an empty handle does nothing.
void AdOverlays::Remove(engine::Handle<GameObject>& piece) {
    if (GameObject* object = piece.Get()) engine::Destroy(object);
    piece = {};
}

// ---- full screen ----

bool AdOverlays::FullScreenShowing() const {
    if (pending_full_screen_ && root_.Get()) return true;
    GameObject* piece = full_screen_.Get();
    return piece && !piece->IsDestroyPending();
}

void AdOverlays::CloseFullScreen() {
    pending_full_screen_.reset();
    Remove(full_screen_);
    full_screen_guard_ = {};
}

void AdOverlays::ShowFullScreen(const services::FullScreenAdLook& look, services::FullScreenAdHooks hooks) {
    EnsureRoot();
    if (FingerDown()) {
        // It comes when the finger lifts; the network already counts it as showing.
        Remove(full_screen_);
        pending_full_screen_.emplace(look, std::move(hooks));
        return;
    }
    BuildFullScreen(look, std::move(hooks));
}

void AdOverlays::BuildFullScreen(const services::FullScreenAdLook& look, services::FullScreenAdHooks hooks) {
    Remove(full_screen_);
    GameObject& root = EnsureRoot();
    GameObject* ad = adlook::Stretched(&root, "FullScreenAd");
    full_screen_ = ad;
    // A consent sheet stays on top of everything.
    if (GameObject* sheet = consent_.Get()) sheet->SetAsLastSibling();

    // The whole backdrop is the ad's body: it takes every touch, and a tap counts as a click.
    engine::Image* backdrop = adlook::Fill(ad, kAdBackdrop);
    auto* body = ad->AddComponent<engine::Button>();
    body->SetTargetGraphic(backdrop);
    body->SetColors(Color::White(), Color::White(), Color::White());
    if (hooks.clicked) body->OnClick().AddListener(hooks.clicked);

    GameObject* frame = kit::Box(ad, "Frame", {0, 0, kW, 180});
    adlook::Fill(frame, theme::kAdFrame)->SetRaycastTarget(false);
    adlook::Badge(ad, {theme::kScreenEdge, 60, 96, 60});
    adlook::Label(ad, "Caption", {170, 40, 640, 100}, look.network + " \xC2\xB7 " + look.format,
                  theme::kCaption, theme::kAdText, false, engine::TextAnchor::MiddleLeft);

    const bool rewarded = look.reward_seconds > 0;
    BuildCreative(ad, 420, 900, 900, rewarded ? "Watch to earn" : "Stand-in " + look.format,
                  rewarded ? "Stay until the ring empties to get your reward."
                           : "An advertiser's picture would be here. Tap it to visit them, or close it when the button shows.");
    adlook::FlatButton(ad, "LearnMore", {240, 1400, 600, 144}, "Learn more", theme::kAdBadge,
                       Color::Hex(0x2B1F00), hooks.clicked);

    engine::Button* close = adlook::CloseButton(ad, "Close", adlook::kCloseAtTopRight, [hooks] {
        if (hooks.closed) hooks.closed();
    });
    // Closing takes the picture away at once, before the network's closed event arrives.
    close->OnClick().AddListener([this] { Remove(full_screen_); });
    close->Owner().SetActive(false);
    engine::Handle<GameObject> close_handle(&close->Owner());
    engine::DelayedCall(
        look.close_delay,
        [close_handle] {
            if (GameObject* button = close_handle.Get()) button->SetActive(true);
        },
        engine::TimeMode::Unscaled, ad);

    if (rewarded) {
        // The ring sits left of the close button's place; the close shows early, and forfeits.
        GameObject* ring_box = kit::Box(ad, "Countdown", {adlook::kCloseAtTopRight.x - 24 - 132, 24, 132, 132});
        engine::Image* ring = adlook::FillDisc(ring_box, kRing);
        ring->SetType(engine::Image::Type::Filled);
        ring->SetFillMethod(engine::Image::FillMethod::Radial360);
        ring->SetFillAmount(1);
        ring->SetRaycastTarget(false);
        GameObject* hole = kit::Box(ring_box, "Hole", {18, 18, 96, 96});
        adlook::FillDisc(hole, kAdBackdrop)->SetRaycastTarget(false);
        engine::Text* number = adlook::Label(ring_box, "Seconds", {0, 0, 132, 132}, "", theme::kButtonLabel,
                                             theme::kAdText, true);
        engine::Text* caption = adlook::Label(ad, "RewardNote", {120, 1600, kW - 240, 120},
                                              "Closing early forfeits the reward", theme::kBody, theme::kAdText);
        auto* countdown = ad->AddComponent<RewardCountdown>();
        countdown->seconds = look.reward_seconds;
        countdown->ring = ring;
        countdown->number = number;
        countdown->caption = caption;
        countdown->earned = hooks.reward_earned;
    }

    // Its first half second a touch lands on a clear cover that does nothing: a tap the player
    // aimed at the game goes nowhere instead of to the advertiser.
    // (its own button with no listener, so the touch does not climb to the ad's body).
    GameObject* guard = adlook::Stretched(ad, "TouchGuard");
    guard->AddComponent<engine::Button>()->SetTargetGraphic(adlook::Fill(guard, Color::Hex(0x000000, 0)));
    full_screen_guard_ = guard;
    full_screen_guard_until_ = Now() + kGuardSeconds;
}

// ---- banners and MREC ----

void AdOverlays::ShowView(services::AdSlot slot, const services::AdViewLook& look) {
    EnsureRoot();
    if (auto it = views_.find(slot); it != views_.end()) {
        ShownView& shown = it->second;
        GameObject* piece = shown.piece.Get();
        if (piece && !piece->IsDestroyPending() && SameLook(shown.look, look)) {
            // The same ad shown again (a refresh of its view): it stays as it is, answering the
            // new click.
            *shown.click = look.clicked;
            return;
        }
    }
    HideView(slot);
    pending_views_[slot] = PendingView{look};
    // Shown at once unless a finger is down or it must wait for a popup's card.
    Tick(Now());
}

void AdOverlays::BuildView(services::AdSlot slot, const services::AdViewLook& look) {
    GameObject& root = EnsureRoot();
    const std::string name = SlotName(slot);
    GameObject* view = nullptr;
    auto click = std::make_shared<std::function<void()>>(look.clicked);
    const std::function<void()> clicked = [click] {
        if (*click) (*click)();
    };
    if (slot == services::AdSlot::Mrec) {
        const float width = theme::kAdMrecWidth;
        const float height = theme::kAdMrecHeight;
        mrec_top_ = MrecTop(look.position);
        view = kit::Box(&root, name, {(kW - width) / 2, mrec_top_, width, height});
        engine::Image* fill = adlook::Fill(view, theme::kAdFrame);
        auto* body = view->AddComponent<engine::Button>();
        body->SetTargetGraphic(fill);
        body->SetColors(Color::White(), Color::White(), Color::White());
        body->OnClick().AddListener(clicked);
        adlook::Badge(view, {24, 24, 96, 60});
        adlook::Label(view, "Caption", {140, 14, width - 164, 80}, look.network + " \xC2\xB7 " + look.format,
                      theme::kCaption, theme::kAdText, false, engine::TextAnchor::MiddleLeft);
        engine::Image* face = kit::MakePanel(view, "Creative", {24, 108, width - 48, height - 132}, theme::kAdCreative,
                                             theme::kCardRadius, false);
        face->SetRaycastTarget(false);
        GameObject* creative = &face->Owner();
        adlook::Label(creative, "Headline", {24, 140, width - 96, 140}, "Stand-in MREC", theme::kHeading,
                      theme::kAdText, true);
        adlook::Label(creative, "Line", {24, 300, width - 96, 200},
                      "A 300 x 250 advertisement would show here.", theme::kBody, theme::kAdText);
    } else {
        view = engine::GameObject::Create(name, &root);
        // Anchored to the bottom (or top) edge across the width; the height grows and folds.
        const bool top = AtTop(look.position);
        view->Transform().SetAnchors({0, top ? 1.0f : 0.0f}, {1, top ? 1.0f : 0.0f});
        view->Transform().SetPivot({0.5f, top ? 1.0f : 0.0f});
        view->Transform().SetAnchoredPosition({0, 0});
        view->Transform().SetSizeDelta({0, theme::kAdBanner});
        engine::Image* fill = adlook::Fill(view, theme::kAdFrame);
        auto* body = view->AddComponent<engine::Button>();
        body->SetTargetGraphic(fill);
        body->SetColors(Color::White(), Color::White(), Color::White());
        body->OnClick().AddListener(clicked);

        // The strip's own row stays at its top edge (its content) while the box grows under it.
        GameObject* strip = engine::GameObject::Create("Strip", view);
        strip->Transform().SetAnchors({0, 1}, {1, 1});
        strip->Transform().SetPivot({0.5f, 1});
        strip->Transform().SetSizeDelta({0, theme::kAdBanner});
        adlook::Badge(strip, {theme::kScreenEdge, 45, 96, 60});
        adlook::Label(strip, "Caption", {theme::kScreenEdge + 96 + 24, 20, 612, 110}, look.network + " \xC2\xB7 " + look.format,
                      theme::kCaption, theme::kAdText, false, engine::TextAnchor::MiddleLeft);
        adlook::FlatButton(strip, "Install", {kW - theme::kScreenEdge - 220, (theme::kAdBanner - theme::kMinTouch) / 2, 220, theme::kMinTouch}, "Install",
                           theme::kAdBadge, Color::Hex(0x2B1F00), clicked);
        if (look.collapsible) {
            GameObject* creative = engine::GameObject::Create("Creative", view);
            creative->Transform().SetAnchors({0, 0}, {1, 1});
            creative->Transform().SetSizeDelta({-48, -theme::kAdBanner - 24});
            creative->Transform().SetAnchoredPosition({0, -theme::kAdBanner / 2});
            adlook::Fill(creative, theme::kAdCreative)->SetRaycastTarget(false);
            GameObject* words = engine::GameObject::Create("Headline", creative);
            words->Transform().Stretch();
            auto* text = words->AddComponent<engine::Text>();
            text->SetFont(theme::kFontUiBold);
            text->SetText("Stand-in collapsible banner");
            text->SetFontSize(theme::kHeading);
            text->SetColor(theme::kAdText);
            text->SetWrap(true);
            text->SetRaycastTarget(false);

            creative->SetActive(false);
            engine::Handle<GameObject> view_handle(view);
            // The tab is a finger's size and lies inside the banner's own room, under its Install
            // button: nothing of the ad stands over the game above the 600 it takes.
            engine::Button* fold = adlook::FlatButton(
                strip, "Fold", {kW - theme::kScreenEdge - kFoldWidth, theme::kAdBanner + 2 * theme::kGrid, kFoldWidth, theme::kMinTouch},
                "Fold", theme::kAdFrame, theme::kAdText, nullptr);
            fold->Owner().SetActive(false);
            fold->OnClick().AddListener([view_handle] {
                if (GameObject* box = view_handle.Get()) FoldToStrip(*box, true);
            });
            // The strip draws over the creative, so the tab shows on it.
            strip->SetAsLastSibling();
        }
    }
    view->AddComponent<engine::CanvasGroup>();
    // Banners and the MREC sit under a full-screen ad or a consent sheet, whenever they come.
    view->SetAsFirstSibling();
    ShownView& shown = views_[slot];
    shown = ShownView{};
    shown.piece = view;
    shown.look = look;
    shown.click = std::move(click);
    // A collapsible banner arrives as its strip; it opens tall at the first quiet moment.
    shown.folded = look.collapsible;
    SetGuard(shown, Now() + kGuardSeconds);
    if (shown.folded && Quiet()) Unfold(shown, Now());
}

void AdOverlays::Unfold(ShownView& shown, double now) {
    shown.folded = false;
    GameObject* view = shown.piece.Get();
    if (!view) return;
    if (GameObject* creative = view->Find("Creative")) creative->SetActive(true);
    if (GameObject* fold = view->Find("Strip/Fold")) fold->SetActive(true);
    engine::TweenSizeDelta(*view, {0, theme::kAdCollapsibleExpanded}, kExpandSeconds)
        .SetUpdate(engine::TimeMode::Unscaled);
    // What it grows over is the game's until half a second after it has grown.
    SetGuard(shown, now + kExpandSeconds + kGuardSeconds);
}

void AdOverlays::HideView(services::AdSlot slot) {
    pending_views_.erase(slot);
    auto it = views_.find(slot);
    if (it == views_.end()) return;
    Remove(it->second.piece);
    views_.erase(it);
}

// ---- consent ----

bool AdOverlays::ConsentFormShowing() const {
    GameObject* piece = consent_.Get();
    return piece && !piece->IsDestroyPending();
}

void AdOverlays::CloseConsentForm() {
    Remove(consent_);
}

// Replaces a form that is still open, and the callback of the old one is then not run. The new
// form is created after the root's other children, so it lies above a full-screen ad that is
// already up.
void AdOverlays::ShowConsentForm(services::ConsentFormKind kind, std::function<void(services::ConsentChoice)> answered) {
    Remove(consent_);
    GameObject& root = EnsureRoot();
    GameObject* form = adlook::Stretched(&root, kind == services::ConsentFormKind::Consent ? "ConsentForm" : "PrivacyOptionsForm");
    consent_ = form;
    // The dim takes every touch: nothing of the game is reachable until the player answers.
    adlook::Fill(form, kDim);

    const bool privacy = kind == services::ConsentFormKind::PrivacyOptions;
    // The privacy sheet has a third button and needs the extra height: its buttons end at 640 + 3
    // * 144 + 2 * 36 = 1144 of 1180, while two buttons end at 964 of 1100. The sheet's lower edge
    // lies on the canvas's lower edge in both cases.
    const float sheet_h = privacy ? 1180 : 1100;
    GameObject* sheet = kit::Box(form, "Sheet", {0, kH - sheet_h, kW, sheet_h});
    adlook::Fill(sheet, theme::kConsentSheet);
    adlook::Label(sheet, "Title", {72, 48, kW - 144, 170},
                  privacy ? "Privacy options" : "This game asks for your consent", theme::kHeading,
                  theme::kConsentText, true, engine::TextAnchor::MiddleLeft);
    adlook::Label(sheet, "Body", {72, 250, kW - 144, 360},
                  privacy ? "Change whether our partners may use your data to show you ads that fit your interests. "
                            "You can come back here at any time from the settings."
                          : "We and our partners use data from this device to show ads, measure them and improve "
                            "the game. Ads that fit your interests use personal data; you can say no and still "
                            "play with ads that do not.",
                  theme::kBody, theme::kConsentText, false, engine::TextAnchor::UpperLeft);

    // The buttons share this one path and differ only in the choice they pass. `answered` is
    // captured by value, because the player answers long after this method has returned.
    auto answer = [this, answered](services::ConsentChoice choice) {
        // Remove the sheet first: the answer may open the next screen at once.
        Remove(consent_);
        if (answered) answered(choice);
    };
    float y = 640;
    adlook::FlatButton(sheet, "Consent", {72, y, kW - 144, 144}, "Consent", theme::kConsentButton,
                       Color::White(), [answer] { answer(services::ConsentChoice::Accept); });
    y += 144 + 36;
    adlook::FlatButton(sheet, "DoNotConsent", {72, y, kW - 144, 144}, "Do not consent", kConsentOutline,
                       theme::kConsentButton, [answer] { answer(services::ConsentChoice::Reject); });
    // Only the privacy options can be left without a yes or no; the first consent form offers just
    // the two answers.
    if (privacy) {
        y += 144 + 36;
        adlook::FlatButton(sheet, "Close", {72, y, kW - 144, 144}, "Close", theme::kConsentSheet,
                           theme::kConsentText, [answer] { answer(services::ConsentChoice::Close); });
    }
}
