/*
 * Plays the part of an ad network that hands out ad objects, each with its own callbacks. The
 * network owns a shared Core with settings, random generator and counters; ads refer to it weakly,
 * and Later ties delayed steps to its lifetime. Banner views are created first and then loaded,
 * possibly many times, whereas full-screen ads come out of LoadAd already filled and can be shown
 * once. Full-screen loads fail until Initialize has succeeded; banner loads do not check this.
 * Core also records which full-screen ad is showing, so that two do not overlap.
 */
#include "platform/services/vendors/ad_network_service.h"

#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/services/vendors/ad_surface.h"
#include "platform/services/vendors/vendor_services.h"

namespace services {
namespace {

constexpr const char* kNetworkLook = "Stand-in network";
constexpr const char* kAdapter = "StandInAdapter";

const char* KindWord(NetworkAdKind kind) {
    switch (kind) {
        case NetworkAdKind::AppOpen: return "App open";
        case NetworkAdKind::Interstitial: return "Interstitial";
        case NetworkAdKind::Rewarded: return "Rewarded";
    }
    return "Ad";
}

}  // namespace

// What the network and every ad it handed out share. Ads hold it weakly: an ad kept after the
// network is gone does nothing.
struct StandInAdNetwork::Core {
    StandInAdSettings settings;
    // Read from the vendors on each call and possibly null; showing and revenue events work
    // without it.
    AdSurface* surface() const { return Vendors().ad_surface; }
    std::mt19937 random;
    // Counts requests by kind, filled or not. Banner loads have their own counter.
    std::map<NetworkAdKind, int> loads;
    int banner_loads = 0;
    // Weak, so the network does not keep an ad alive: if its holder drops the ad during a showing,
    // the network no longer counts it as showing.
    std::weak_ptr<NetworkFullScreenAd> showing;
    // Shared by banners and full-screen ads, which makes response texts distinct within one
    // network.
    int next_response = 1;

    // Rates at or below 0 and at or above 1 are settled without drawing, so they do not advance
    // the generator.
    bool Roll(double rate) {
        if (rate <= 0) return false;
        if (rate >= 1) return true;
        return std::uniform_real_distribution<double>(0, 1)(random) < rate;
    }
    // Converts dollars to millionths and cuts off the fraction: 0.0150009 becomes 15000, and as a
    // banner, divided by 20 first, 750. A maximum below the minimum is treated as equal to it.
    std::int64_t RevenueMicros(bool banner) {
        const double low = settings.revenue_min;
        const double high = settings.revenue_max > low ? settings.revenue_max : low;
        double value = low == high ? low : std::uniform_real_distribution<double>(low, high)(random);
        if (banner) value /= 20;
        return static_cast<std::int64_t>(value * 1'000'000);
    }
    std::string NewResponse(const std::string& unit) {
        return "StandInAdapter response " + std::to_string(next_response++) + " for " + unit;
    }
};

namespace {

using Core = StandInAdNetwork::Core;

// Runs `step` `seconds` of real time later on the main thread, unless the core has gone.
void Later(const std::shared_ptr<Core>& core, double seconds, std::function<void(Core&)> step) {
    engine::DelayedCall(
        seconds,
        [weak = std::weak_ptr<Core>(core), step = std::move(step)] {
            // The locked pointer keeps the core alive until the step returns, even if the step
            // causes the network to be destroyed.
            if (auto alive = weak.lock()) step(*alive);
        },
        engine::TimeMode::Unscaled);
}

// Callbacks are optional, and calling an empty std::function throws.
void Fire(const std::function<void()>& callback) {
    if (callback) callback();
}

// A banner that keeps its identity over many loads. What is on screen follows from visible_,
// loaded_ and destroyed_, which Refresh turns into calls on the surface. It must be owned by a
// shared_ptr, since delayed steps and click hooks hold it through weak_from_this.
class StandInBannerView final : public NetworkBannerView, public std::enable_shared_from_this<StandInBannerView> {
  public:
    StandInBannerView(std::shared_ptr<Core> core, std::string unit, AdViewPosition position)
        : core_(std::move(core)), unit_(std::move(unit)), position_(position) {}
    ~StandInBannerView() override {
        // Views share a single banner slot, so this one clears it only if it put its own ad there.
        if (auto core = core_.lock(); core && core->surface() && shown_on_surface_) core->surface()->HideView(AdSlot::NetworkBanner);
    }

    // Rolls the fill now and delivers it after the latency. Until then, and also after a failed
    // load, an ad from an earlier load stays on screen because loaded_ is not cleared.
    void LoadAd(const NetworkAdRequest& request) override {
        auto core = core_.lock();
        if (!core || destroyed_) return;
        ++core->banner_loads;
        collapsible_ = false;
        for (const auto& [key, value] : request.extras) {
            // Any non-empty value asks for a collapsible banner; the value itself is not looked
            // at.
            if (key == "collapsible" && !value.empty()) collapsible_ = true;
        }
        const bool fills = core->settings.enabled && core->Roll(core->settings.fill_rate);
        const int attempt = ++attempt_;
        std::weak_ptr<StandInBannerView> weak = weak_from_this();
        Later(core, core->settings.load_latency, [weak, fills, attempt](Core& shared) {
            auto self = weak.lock();
            // A newer LoadAd raises attempt_, so the older step ends here silently and only the
            // latest request reports a result.
            if (!self || self->destroyed_ || self->attempt_ != attempt) return;
            if (!fills) {
                if (self->OnBannerAdLoadFailed)
                    self->OnBannerAdLoadFailed(shared.settings.enabled ? "No fill" : "Ads are turned off");
                return;
            }
            self->loaded_ = true;
            // New content may earn one new impression; Refresh sets this again when the ad first
            // appears.
            self->paid_ = false;
            self->response_ = shared.NewResponse(self->unit_);
            // Runs before Refresh, so a handler that hides or destroys the banner prevents it from
            // being drawn at all.
            Fire(self->OnBannerAdLoaded);
            self->Refresh();
        });
    }
    void Show() override {
        if (destroyed_) return;
        visible_ = true;
        Refresh();
    }
    void Hide() override {
        if (destroyed_) return;
        visible_ = false;
        Refresh();
    }
    // Final: later loads, shows and hides do nothing. Refresh runs with visible_ off so that the
    // slot is cleared, and steps still waiting see destroyed_ and stay silent.
    void Destroy() override {
        if (destroyed_) return;
        visible_ = false;
        Refresh();
        destroyed_ = true;
    }
    std::string ResponseInfo() const override { return response_; }

  private:
    // Does nothing once the core is gone. Otherwise it books the impression if one is due, then
    // shows or hides the ad; without a surface only the booking happens.
    void Refresh() {
        auto core = core_.lock();
        if (!core) return;
        const bool on_screen = visible_ && loaded_ && !destroyed_;
        if (on_screen && !paid_) {
            // Set before the event is queued, so further refreshes of the same content cannot book
            // it again.
            paid_ = true;
            std::weak_ptr<StandInBannerView> weak = weak_from_this();
            const std::int64_t micros = core->RevenueMicros(true);
            Later(core, 0, [weak, micros](Core&) {
                auto self = weak.lock();
                if (!self || self->destroyed_) return;
                Fire(self->OnAdImpressionRecorded);
                if (self->OnAdPaid) self->OnAdPaid(micros, "USD");
            });
        }
        if (!core->surface()) return;
        if (!on_screen) {
            // Hiding is limited to an ad this view has shown, which leaves another view's banner
            // in the slot alone.
            if (shown_on_surface_) core->surface()->HideView(AdSlot::NetworkBanner);
            shown_on_surface_ = false;
            return;
        }
        AdViewLook look;
        look.network = kNetworkLook;
        look.format = collapsible_ ? "Collapsible banner" : "Banner";
        look.position = position_;
        look.collapsible = collapsible_;
        std::weak_ptr<StandInBannerView> weak = weak_from_this();
        look.clicked = [weak] {
            if (auto self = weak.lock(); self && !self->destroyed_) Fire(self->OnAdClicked);
        };
        core->surface()->ShowView(AdSlot::NetworkBanner, look);
        shown_on_surface_ = true;
    }

    std::weak_ptr<Core> core_;
    std::string unit_;
    AdViewPosition position_;
    std::string response_;
    bool collapsible_ = false;
    bool loaded_ = false;
    // Starts true, so a loaded banner appears without a call to Show; call Hide before the load
    // finishes to keep it back.
    bool visible_ = true;
    bool destroyed_ = false;
    bool paid_ = false;
    bool shown_on_surface_ = false;
    int attempt_ = 0;
};

// An ad for one showing, which reports through its callbacks. Show registers it in the core, the
// surface's hooks lead to Earn and Close, and Close ends the registration. Like the banner, it
// needs a shared_ptr owner.
class StandInFullScreenAd final : public NetworkFullScreenAd,
                                  public std::enable_shared_from_this<StandInFullScreenAd> {
  public:
    StandInFullScreenAd(std::shared_ptr<Core> core, NetworkAdKind kind, std::string unit, std::string response)
        : core_(std::move(core)), kind_(kind), unit_(std::move(unit)), response_(std::move(response)) {}

    bool CanShowAd() const override { return !shown_ && !destroyed_; }
    void Show() override { Show(nullptr); }
    void Show(std::function<void(double, const std::string&)> reward) override {
        auto core = core_.lock();
        if (!core) return;
        std::weak_ptr<StandInFullScreenAd> weak = weak_from_this();
        // Capturing core by reference works because fail is called only inside Show; the queued
        // step itself holds just a weak pointer to the ad. The failure callback thus arrives after
        // Show has returned.
        const auto fail = [&core, weak](std::string error) {
            Later(core, 0, [weak, error](Core&) {
                if (auto self = weak.lock(); self && self->OnAdFullScreenContentFailed)
                    self->OnAdFullScreenContentFailed(error);
            });
        };
        if (!CanShowAd()) return fail("The ad has already been shown or was destroyed.");
        if (core->showing.lock() || (core->surface() && core->surface()->FullScreenShowing()))
            return fail("Another ad is on screen.");
        // Set after the two checks, so an ad refused because another was on screen can be shown
        // later. A failed display roll comes after it and uses the ad up.
        shown_ = true;
        if (core->Roll(core->settings.display_failure_rate)) return fail("The ad failed to display.");
        reward_ = std::move(reward);
        core->showing = weak_from_this();
        const std::int64_t micros = core->RevenueMicros(false);
        Later(core, 0, [weak, micros](Core&) {
            auto self = weak.lock();
            if (!self) return;
            Fire(self->OnAdFullScreenContentOpened);
            Fire(self->OnAdImpressionRecorded);
            if (self->OnAdPaid) self->OnAdPaid(micros, "USD");
        });
        if (!core->surface()) return;
        FullScreenAdLook look;
        look.network = kNetworkLook;
        look.format = KindWord(kind_);
        const bool rewarded = kind_ == NetworkAdKind::Rewarded;
        // Rewarded ads get 1, app-open ads 2, and interstitials the configured delay, 5 by
        // default.
        look.close_delay = rewarded ? 1 : kind_ == NetworkAdKind::AppOpen ? 2 : core->settings.close_delay;
        look.reward_seconds = rewarded ? core->settings.reward_seconds : 0;
        FullScreenAdHooks hooks;
        hooks.clicked = [weak] {
            if (auto self = weak.lock()) Fire(self->OnAdClicked);
        };
        hooks.reward_earned = [weak] {
            if (auto self = weak.lock()) self->Earn();
        };
        hooks.closed = [weak] {
            if (auto self = weak.lock()) self->Close();
        };
        core->surface()->ShowFullScreen(look, std::move(hooks));
    }
    // Blocks a future Show only; an ad already on screen remains until Close.
    void Destroy() override { destroyed_ = true; }
    std::string ResponseInfo() const override { return response_; }

    void Earn() {
        if (!reward_) return;
        // Taken out and cleared before the call, so a second Earn, even from inside the reward
        // callback, pays nothing. If Show was called without a reward callback, Earn does nothing.
        auto reward = std::move(reward_);
        reward_ = nullptr;
        reward(10, "coins");
    }
    void Close() {
        auto core = core_.lock();
        // Only the ad registered as showing can close, which makes a repeated call harmless. The
        // registration is dropped before the surface closes, so a closed hook fired from there
        // stops at this test.
        if (!core || core->showing.lock().get() != this) return;
        core->showing.reset();
        if (core->surface() && core->surface()->FullScreenShowing()) core->surface()->CloseFullScreen();
        std::weak_ptr<StandInFullScreenAd> weak = weak_from_this();
        Later(core, 0, [weak](Core&) {
            if (auto self = weak.lock()) Fire(self->OnAdFullScreenContentClosed);
        });
    }

  private:
    std::weak_ptr<Core> core_;
    NetworkAdKind kind_;
    std::string unit_;
    std::string response_;
    std::function<void(double, const std::string&)> reward_;
    bool shown_ = false;
    bool destroyed_ = false;
};

}  // namespace

StandInAdNetwork::StandInAdNetwork(StandInAdSettings settings)
    : core_(std::make_shared<Core>()) {
    core_->settings = settings;
    // With a fixed seed the network uses the next number, such as 8 for seed 7, so it does not
    // repeat the random sequence of the mediation, which is seeded with 7 itself.
    core_->random.seed(settings.seed != 0 ? settings.seed + 1 : std::random_device{}());
}

StandInAdNetwork::~StandInAdNetwork() = default;

int StandInAdNetwork::Loads(NetworkAdKind kind) const {
    auto it = core_->loads.find(kind);
    return it == core_->loads.end() ? 0 : it->second;
}

int StandInAdNetwork::BannerLoads() const {
    return core_->banner_loads;
}

// Affects loads requested from now on; those in flight have already been rolled.
void StandInAdNetwork::SetFillRate(double rate) {
    core_->settings.fill_rate = rate;
}

bool StandInAdNetwork::ShowingFullScreen() const {
    return core_->showing.lock() != nullptr;
}

void StandInAdNetwork::CloseShownAd() {
    // The cast holds because StandInFullScreenAd::Show is the only place that registers an ad as
    // showing.
    if (auto ad = std::static_pointer_cast<StandInFullScreenAd>(core_->showing.lock())) ad->Close();
}

// Answers after the latency with adapter states, or with nullopt when set to fail. When set to
// Never, the call is counted but completion does not run.
void StandInAdNetwork::Initialize(std::function<void(std::optional<AdapterStates> states)> completion) {
    ++initialize_calls_;
    const StandInAdSettings::NetworkInit answer = core_->settings.network_init;
    if (answer == StandInAdSettings::NetworkInit::Never) return;
    // The step may use `this` because the network is the core's lasting owner: when the network
    // goes, so does the core, and Later skips the step.
    Later(core_, core_->settings.load_latency, [this, answer, completion = std::move(completion)](Core&) {
        if (answer == StandInAdSettings::NetworkInit::Fail) {
            if (completion) completion(std::nullopt);
            return;
        }
        // Set before completion runs, so the caller can request ads from inside it.
        initialized_ = true;
        if (completion) completion(AdapterStates{{kAdapter, "Ready"}});
    });
}

void StandInAdNetwork::OpenAdInspector(std::function<void(std::optional<std::string> error)> completion) {
    engine::Log::Info("Stand-in network: ad inspector: " + std::to_string(Loads(NetworkAdKind::AppOpen)) +
                      " app-open loads, " + std::to_string(core_->banner_loads) + " banner loads");
    Later(core_, 0, [completion = std::move(completion)](Core&) {
        if (completion) completion(std::nullopt);
    });
}

std::shared_ptr<NetworkBannerView> StandInAdNetwork::CreateBannerView(const std::string& unit,
                                                                      AdViewPosition position) {
    return std::make_shared<StandInBannerView>(core_, unit, position);
}

void StandInAdNetwork::LoadAd(NetworkAdKind kind, const std::string& unit, const NetworkAdRequest& /*request*/,
                              LoadCompletion completion) {
    ++core_->loads[kind];
    // Readiness is judged when the request is made: a load sent during initialisation fails even
    // if initialisation ends before the answer is due. Each request gets its own answer; none are
    // merged.
    const bool fills = initialized_ && core_->settings.enabled && core_->Roll(core_->settings.fill_rate);
    const std::string error = !initialized_             ? "The network is not initialized."
                              : !core_->settings.enabled ? "Ads are turned off"
                                                         : "No fill";
    Later(core_, core_->settings.load_latency,
          [core = std::weak_ptr<Core>(core_), kind, unit, fills, error, completion = std::move(completion)](Core& shared) {
              if (!completion) return;
              if (!fills) {
                  completion(nullptr, error);
                  return;
              }
              // The ad is handed over without keeping a reference, so it lives as long as the
              // receiver holds it. The lock succeeds here because Later keeps the core alive
              // during the step.
              completion(std::make_shared<StandInFullScreenAd>(core.lock(), kind, unit, shared.NewResponse(unit)),
                         std::nullopt);
          });
}

}  // namespace services
