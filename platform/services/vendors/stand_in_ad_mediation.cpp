/*
 * Plays the part of an ad mediation service: loads wait out a set latency, a random roll decides
 * whether they fill, and the outcome reaches the listener from a scheduled step. A full-screen ad
 * moves through loading_, ready_ and showing_, while banner and MREC views keep their state in
 * views_ and are drawn or hidden by RefreshView. Delays run through Then, which drops a step once
 * the object is gone. InitializeSdk has to complete first, or loads end in failure. Drawing is
 * optional: without an AdSurface the events still arrive, but a showing lasts until CloseShownAd
 * is called.
 */
#include "platform/services/vendors/ad_mediation_service.h"

#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/services/vendors/ad_surface.h"
#include "platform/services/vendors/vendor_services.h"

#include <array>

namespace services {
namespace {

// Looked up afresh at each use and possibly null, so callers test it before drawing.
AdSurface* Surface() {
    return Vendors().ad_surface;
}

constexpr const char* kNetworkLook = "Stand-in mediation";
// InfoFor picks one of these at random as the network that filled the ad; the ad's own screen
// shows kNetworkLook instead.
constexpr std::array<const char*, 3> kDemandNetworks = {"Stand-in Exchange", "Practice Ads", "Sandbox Bidding"};

const char* FormatWord(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial: return "Interstitial";
        case AdFormat::Rewarded: return "Rewarded";
        case AdFormat::Banner: return "Banner";
        case AdFormat::Mrec: return "MREC";
        case AdFormat::AppOpen: return "App open";
    }
    // The switch has no default, so a compiler that warns about unhandled enumerators can point
    // out a new format here; a value outside the enum falls through to this word.
    return "Ad";
}

}  // namespace

std::string_view AdFormatLabel(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial: return "INTER";
        case AdFormat::Rewarded: return "REWARDED";
        case AdFormat::Banner: return "BANNER";
        case AdFormat::Mrec: return "MREC";
        case AdFormat::AppOpen: return "APPOPEN";
    }
    return "";
}

// A non-zero seed makes the rolls repeatable from run to run, as long as the calls that draw from
// random_ come in the same order. Zero takes a fresh seed from the system.
StandInAdMediation::StandInAdMediation(StandInAdSettings settings)
    : settings_(settings),
      alive_(std::make_shared<bool>(true)),
      random_(settings.seed != 0 ? settings.seed : std::random_device{}()) {}

StandInAdMediation::~StandInAdMediation() {
    *alive_ = false;
}

// Runs a step after real seconds, whatever the game's time scale. The step holds only a weak
// reference to alive_, so a callback that captured `this` is skipped after destruction instead of
// touching a dead object.
void StandInAdMediation::Then(double seconds, std::function<void()> step) {
    engine::DelayedCall(
        seconds,
        [alive = std::weak_ptr<bool>(alive_), step = std::move(step)] {
            if (auto flag = alive.lock(); flag && *flag) step();
        },
        engine::TimeMode::Unscaled);
}

// The listener is looked up when the event is due, not when it is queued: one set in the meantime
// receives it, and if none is alive the event is dropped. A delay of 0 still goes through the
// scheduler.
void StandInAdMediation::Later(double seconds, std::function<void(MediationListener&)> event) {
    Then(seconds, [this, event = std::move(event)] {
        if (auto listener = listener_.lock()) event(*listener);
    });
}

// The draw lies in [0, 1), so a rate of 0.85 succeeds for 0.84 and fails for 0.85. Rates at or
// beyond the ends are decided without a draw and leave the random sequence where it was.
bool StandInAdMediation::Roll(double rate) {
    if (rate <= 0) return false;
    if (rate >= 1) return true;
    return std::uniform_real_distribution<double>(0, 1)(random_) < rate;
}

// Draws US dollars between the two bounds; a maximum below the minimum counts as equal to it. With
// the range 0.002 to 0.03, a full-screen draw of 0.02 stays 0.02, a banner gets 0.001 and an MREC
// 0.004.
double StandInAdMediation::Revenue(AdFormat format) {
    const double low = settings_.revenue_min;
    const double high = settings_.revenue_max > low ? settings_.revenue_max : low;
    double value = low == high ? low : std::uniform_real_distribution<double>(low, high)(random_);
    if (format == AdFormat::Banner) value /= 20;
    if (format == AdFormat::Mrec) value /= 5;
    return value;
}

MediatedAdInfo StandInAdMediation::InfoFor(AdFormat format, const std::string& unit,
                                           const std::string& placement) {
    MediatedAdInfo info;
    // The upper bound of this distribution is inclusive, hence size minus one. Each call draws
    // again, so events that must agree on the network have to share one info, as those of a
    // full-screen showing do.
    info.network_name = kDemandNetworks[std::uniform_int_distribution<std::size_t>(0, kDemandNetworks.size() - 1)(random_)];
    info.ad_unit_identifier = unit;
    info.ad_format = std::string(AdFormatLabel(format));
    info.placement = placement;
    return info;
}

// Repeated calls are ignored both while starting and once started, so OnSdkInitialized fires at
// most once. Without a key nothing is scheduled and a later call can try again.
void StandInAdMediation::InitializeSdk() {
    if (initialized_ || initializing_) return;
    if (sdk_key_.empty()) {
        engine::Log::Error("Stand-in mediation: no SDK key is set; the service does not start");
        return;
    }
    initializing_ = true;
    Then(settings_.load_latency, [this] {
        initializing_ = false;
        initialized_ = true;
        if (auto listener = listener_.lock()) listener->OnSdkInitialized();
    });
}

int StandInAdMediation::LoadRequests(AdFormat format) const {
    auto it = load_requests_.find(format);
    return it == load_requests_.end() ? 0 : it->second;
}

// Counts each request, even one that is refused or merged with a load in flight. The fill is
// rolled now, but its result is announced only after the latency.
void StandInAdMediation::Load(AdFormat format, const std::string& unit) {
    ++load_requests_[format];
    const auto key = std::make_pair(format, unit);
    if (!initialized_) {
        // Even this immediate refusal is queued, so the listener is not called from inside its own
        // call to Load.
        Later(0, [format, unit](MediationListener& listener) {
            listener.OnAdLoadFailed(format, unit, "The mediation SDK is not initialized.");
        });
        return;
    }
    // A second load while one is in flight is answered by the first, as the real service does.
    if (loading_[key]) return;
    loading_[key] = true;
    const bool fills = settings_.enabled && Roll(settings_.fill_rate);
    Then(settings_.load_latency, [this, format, unit, key, fills] {
        // Cleared before the listener is told, so that it can request the same unit again from its
        // callback without being taken for a duplicate. A load without fill leaves an earlier
        // ready ad untouched.
        loading_[key] = false;
        if (!fills) {
            if (auto listener = listener_.lock())
                listener->OnAdLoadFailed(format, unit, settings_.enabled ? "No fill" : "Ads are turned off");
            return;
        }
        // Set before OnAdLoaded, so a listener that shows the ad straight from the callback finds
        // it ready.
        ready_[key] = true;
        const MediatedAdInfo info = InfoFor(format, unit, "");
        if (auto listener = listener_.lock()) listener->OnAdLoaded(format, unit, info);
    });
}

bool StandInAdMediation::IsReady(AdFormat format, const std::string& unit) const {
    auto it = ready_.find({format, unit});
    return it != ready_.end() && it->second;
}

// Refusals come in order: not ready, another ad on screen, failed display. The first two keep the
// ad's ready state as it was; the last uses the ad up.
void StandInAdMediation::ShowFullScreen(AdFormat format, const std::string& unit, const std::string& placement) {
    MediatedAdInfo info = InfoFor(format, unit, placement);
    const auto fail = [this, format, unit, info](const std::string& error) {
        Later(0, [format, unit, info, error](MediationListener& listener) {
            listener.OnAdDisplayFailed(format, unit, error, info);
        });
    };
    if (!IsReady(format, unit)) return fail("The ad is not ready.");
    if (showing_ || (Surface() && Surface()->FullScreenShowing())) return fail("Another ad is on screen.");
    // One load pays for one show attempt. Clearing this before the roll means a failed display
    // also needs a new Load.
    ready_[{format, unit}] = false;
    if (Roll(settings_.display_failure_rate)) return fail("The ad failed to display.");

    // Stored before the revenue is filled in, so the amount travels with the displayed and paid
    // events and not with the later click, reward or close events.
    showing_ = Showing{format, unit, info, false};
    info.revenue = Revenue(format);
    Later(0, [format, unit, info](MediationListener& listener) {
        listener.OnAdDisplayed(format, unit, info);
        listener.OnAdRevenuePaid(format, unit, info);
    });
    if (!Surface()) return;
    FullScreenAdLook look;
    look.network = kNetworkLook;
    look.format = FormatWord(format);
    // A rewarded ad has a fixed close delay of 1 and runs for reward_seconds; other formats use
    // the configured delay and carry no reward time.
    look.close_delay = format == AdFormat::Rewarded ? 1 : settings_.close_delay;
    look.reward_seconds = format == AdFormat::Rewarded ? settings_.reward_seconds : 0;
    FullScreenAdHooks hooks;
    // The surface may keep these hooks longer than this object lives, so each checks alive_ before
    // using `this`.
    hooks.clicked = [this, alive = std::weak_ptr<bool>(alive_)] {
        if (alive.lock()) ClickShownAd();
    };
    hooks.reward_earned = [this, alive = std::weak_ptr<bool>(alive_)] {
        if (alive.lock()) EarnShownReward();
    };
    hooks.closed = [this, alive = std::weak_ptr<bool>(alive_)] {
        if (alive.lock()) CloseShownAd();
    };
    Surface()->ShowFullScreen(look, std::move(hooks));
}

void StandInAdMediation::ClickShownAd() {
    if (!showing_) return;
    const Showing shown = *showing_;
    engine::Log::Info(std::string("Stand-in mediation: the player tapped the ") + FormatWord(shown.format) + " ad");
    Later(0, [shown](MediationListener& listener) { listener.OnAdClicked(shown.format, shown.unit, shown.info); });
}

void StandInAdMediation::EarnShownReward() {
    // The rewarded mark limits a showing to one reward, however often the hook fires.
    if (!showing_ || showing_->format != AdFormat::Rewarded || showing_->rewarded) return;
    showing_->rewarded = true;
    const Showing shown = *showing_;
    Later(0, [shown](MediationListener& listener) {
        listener.OnAdReceivedReward(shown.format, shown.unit, shown.info);
    });
}

void StandInAdMediation::CloseShownAd() {
    if (!showing_) return;
    const Showing shown = *showing_;
    // Reset before the surface is told to close. If that call leads back here through the closed
    // hook, the second pass finds nothing showing and OnAdHidden is queued once.
    showing_.reset();
    if (Surface() && Surface()->FullScreenShowing()) Surface()->CloseFullScreen();
    Later(0, [shown](MediationListener& listener) { listener.OnAdHidden(shown.format, shown.unit, shown.info); });
}

StandInAdMediation::View& StandInAdMediation::ViewOf(AdFormat format) {
    return views_[format];
}

const StandInAdMediation::View* StandInAdMediation::FindView(AdFormat format) const {
    auto it = views_.find(format);
    return it == views_.end() ? nullptr : &it->second;
}

// Three conditions must hold together: the view was created, its latest load has filled, and the
// caller wants it shown. RefreshView applies the same test.
bool StandInAdMediation::ViewVisible(AdFormat format) const {
    const View* view = FindView(format);
    return view && view->created && view->loaded && view->wanted;
}

std::string StandInAdMediation::BannerExtraParameter(const std::string& key) const {
    const View* view = FindView(AdFormat::Banner);
    if (!view) return {};
    auto it = view->extras.find(key);
    return it == view->extras.end() ? std::string() : it->second;
}

void StandInAdMediation::CreateBanner(const std::string& unit, AdViewPosition position) {
    View& view = ViewOf(AdFormat::Banner);
    view.unit = unit;
    view.position = position;
    LoadView(AdFormat::Banner);
}

void StandInAdMediation::CreateMRec(const std::string& unit, AdViewPosition position) {
    View& view = ViewOf(AdFormat::Mrec);
    view.unit = unit;
    view.position = position;
    LoadView(AdFormat::Mrec);
}

// Starts a load for a view and takes its old content off screen at once, because loaded is cleared
// before RefreshView runs. The wanted flag is kept, so a view that was asked for appears by itself
// when the load fills.
void StandInAdMediation::LoadView(AdFormat format) {
    ++load_requests_[format];
    View& view = ViewOf(format);
    view.created = true;
    view.loaded = false;
    view.paid_since_load = false;
    RefreshView(format);
    const std::string unit = view.unit;
    const int attempt = ++view.attempt;
    const bool fills = settings_.enabled && initialized_ && Roll(settings_.fill_rate);
    const std::string error = !settings_.enabled     ? "Ads are turned off"
                              : !initialized_        ? "The mediation SDK is not initialized."
                                                     : "No fill";
    Then(settings_.load_latency, [this, format, unit, fills, error, attempt] {
        View& current = ViewOf(format);
        // Only the newest load may answer. If CreateBanner runs twice within the latency, the
        // first step carries attempt 1, finds 2 in the view and returns without an event.
        if (current.unit != unit || !current.created || current.attempt != attempt) return;
        if (!fills) {
            if (auto listener = listener_.lock()) listener->OnAdLoadFailed(format, unit, error);
            return;
        }
        current.loaded = true;
        // The listener hears of the load before the view is drawn, so it can still move or hide
        // the view in the callback; the refresh below then uses what it chose.
        if (auto listener = listener_.lock()) listener->OnAdLoaded(format, unit, InfoFor(format, unit, ""));
        RefreshView(format);
    });
}

void StandInAdMediation::SetBannerExtraParameter(const std::string& unit, const std::string& key,
                                                 const std::string& value) {
    View& view = ViewOf(AdFormat::Banner);
    if (view.unit == unit) view.extras[key] = value;
}

void StandInAdMediation::SetBannerBackgroundColor(const std::string& /*unit*/, std::uint32_t /*rgba*/) {}

void StandInAdMediation::SetBannerWidth(const std::string& /*unit*/, float /*pixels*/) {}

void StandInAdMediation::UpdateBannerPosition(const std::string& unit, AdViewPosition position) {
    View& view = ViewOf(AdFormat::Banner);
    if (view.unit != unit) return;
    view.position = position;
    RefreshView(AdFormat::Banner);
}

void StandInAdMediation::UpdateMRecPosition(const std::string& unit, AdViewPosition position) {
    View& view = ViewOf(AdFormat::Mrec);
    if (view.unit != unit) return;
    view.position = position;
    RefreshView(AdFormat::Mrec);
}

void StandInAdMediation::SetViewWanted(AdFormat format, const std::string& unit, bool wanted) {
    View& view = ViewOf(format);
    // A view that has no unit yet adopts this one, so showing may be requested before creation.
    // Once a unit is set, requests for another are ignored.
    if (!view.unit.empty() && view.unit != unit) return;
    view.unit = unit;
    view.wanted = wanted;
    RefreshView(format);
}

// Brings the screen in line with the view's state; call it after changing created, loaded, wanted
// or position. The impression is booked before the surface check, so revenue is reported without a
// surface too.
void StandInAdMediation::RefreshView(AdFormat format) {
    View& view = ViewOf(format);
    const AdSlot slot = format == AdFormat::Mrec ? AdSlot::Mrec : AdSlot::MediationBanner;
    const bool visible = view.created && view.loaded && view.wanted;
    if (visible && !view.paid_since_load) {
        // An impression: the view's content is on screen for the first time since it loaded.
        view.paid_since_load = true;
        MediatedAdInfo info = InfoFor(format, view.unit, "");
        info.revenue = Revenue(format);
        const std::string unit = view.unit;
        Later(0, [format, unit, info](MediationListener& listener) { listener.OnAdRevenuePaid(format, unit, info); });
    }
    if (!Surface()) return;
    if (!visible) {
        Surface()->HideView(slot);
        return;
    }
    AdViewLook look;
    look.network = kNetworkLook;
    look.format = FormatWord(format);
    look.position = view.position;
    const std::string unit = view.unit;
    look.clicked = [this, format, unit, alive = std::weak_ptr<bool>(alive_)] {
        if (!alive.lock()) return;
        engine::Log::Info(std::string("Stand-in mediation: the player tapped the ") + FormatWord(format) + " ad");
        Later(0, [this, format, unit](MediationListener& listener) {
            listener.OnAdClicked(format, unit, InfoFor(format, unit, ""));
        });
    };
    Surface()->ShowView(slot, look);
}

}  // namespace services
