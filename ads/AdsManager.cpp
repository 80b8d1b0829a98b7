/*
 * Runs the mediation service's interstitial, rewarded, banner and MREC ads and decides when the
 * app-open ad may appear. Init starts the SDK; its initialised event registers the formats chosen
 * in _typeAds and starts their loads, and from then on Listener passes the service's events to the
 * handlers here. Failed interstitial, rewarded and banner loads are retried with growing delays.
 * Interstitials are spaced by the game clock from _timeCloseIntersAds, app-open ads by UTC from
 * TimeCloseAOA. _isCanShowAOAWhenBackToGame blocks an app-open ad on return to the game while a
 * full-screen ad is being shown.
 */
#include "ads/AdsManager.h"

#include "ads/AdUnitIds.h"
#include "ads/AdmobAOAManager.h"
#include "ads/AdsConfig.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/AppsFlyerManager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/world.h"
#include "platform/engine/ui/ui_system.h"
#include "platform/services/device_services.h"
#include "platform/services/reachability.h"
#include "platform/services/save_store.h"
#include "platform/services/toast.h"
#include "platform/services/vendors/ad_mediation_service.h"
#include "platform/services/vendors/analytics_service.h"
#include "platform/services/vendors/attribution_service.h"
#include "platform/services/vendors/vendor_services.h"
#include "shell/KeyES3Manager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>

AdsManager* AdsManager::Instance = nullptr;
engine::StaticEvent AdsManager::OnShowMREC;

namespace {

constexpr const char* kAdPlatform = "AppLovin";
constexpr const char* kCurrency = "USD";
constexpr const char* kKeyCountOpenGame = "CountOpenGame";
constexpr const char* kKeyIsRemoveAds = "IsRemoveAds";
// Delay of the reload after an ad closed or failed to show, and of the loads after start-up.
constexpr double kReloadDelay = 0.5;

services::AdMediationService* Mediation() {
    return services::Vendors().ad_mediation;
}

services::SaveStore* Store() {
    return services::Devices().save_store;
}

// The revenue as text in the general number format: the shortest form that reads back the same.
std::string RevenueText(double value) {
    // The shortest text of any double takes at most 24 characters, so the buffer cannot run out
    // and the result's error code needs no check.
    char buffer[64];
    // This form picks plain or exponent notation, whichever is shorter: 0.0125 gives 0.0125, while
    // 0.00001 gives 1e-05. It ignores the locale, so the decimal sign is a point on every device.
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

}  // namespace

// The mediation service holds its listener weakly; this one forwards to the component while it
// lives, and only for the formats whose handlers are registered.
class AdsManager::Listener final : public services::MediationListener {
  public:
    explicit Listener(AdsManager* owner) : owner_(owner) {}

    void OnSdkInitialized() override {
        if (AdsManager* ads = owner_.Get()) ads->OnSdkInitializedEvent();
    }
    void OnAdLoaded(services::AdFormat format, const std::string& unit, const services::MediatedAdInfo&) override {
        AdsManager* ads = Handling(format);
        if (!ads) return;
        switch (format) {
            case services::AdFormat::Interstitial: ads->OnInterstitialLoadedEvent(unit); break;
            case services::AdFormat::Rewarded: ads->OnRewardedAdLoadedEvent(unit); break;
            case services::AdFormat::Banner: ads->OnBannerAdLoadedEvent(unit); break;
            case services::AdFormat::Mrec: ads->OnMRecAdLoadedEvent(unit); break;
            // Handles refuses AppOpen, so this case is not reached; it keeps the switch complete
            // over the formats.
            case services::AdFormat::AppOpen: break;
        }
    }
    void OnAdLoadFailed(services::AdFormat format, const std::string& unit, const std::string& error) override {
        AdsManager* ads = Handling(format);
        if (!ads) return;
        switch (format) {
            case services::AdFormat::Interstitial: ads->OnInterstitialLoadFailedEvent(unit, error); break;
            case services::AdFormat::Rewarded: ads->OnRewardedAdLoadFailedEvent(unit, error); break;
            case services::AdFormat::Banner: ads->OnBannerAdLoadFailedEvent(unit, error); break;
            case services::AdFormat::Mrec: ads->OnMRecAdLoadFailedEvent(unit, error); break;
            case services::AdFormat::AppOpen: break;
        }
    }
    void OnAdDisplayed(services::AdFormat format, const std::string& unit, const services::MediatedAdInfo&) override {
        AdsManager* ads = Handling(format);
        if (!ads) return;
        if (format == services::AdFormat::Interstitial) ads->OnInterstitialDisplayedEvent(unit);
        if (format == services::AdFormat::Rewarded) ads->OnRewardedAdDisplayedEvent(unit);
    }
    void OnAdDisplayFailed(services::AdFormat format, const std::string& unit, const std::string& error,
                           const services::MediatedAdInfo&) override {
        AdsManager* ads = Handling(format);
        if (!ads) return;
        if (format == services::AdFormat::Interstitial) ads->OnInterstitialAdFailedToDisplayEvent(unit, error);
        if (format == services::AdFormat::Rewarded) ads->OnRewardedAdFailedToDisplayEvent(unit, error);
    }
    void OnAdClicked(services::AdFormat format, const std::string& unit, const services::MediatedAdInfo&) override {
        AdsManager* ads = Handling(format);
        if (!ads) return;
        if (format == services::AdFormat::Interstitial) ads->OnInterstitialClickedEvent(unit);
        if (format == services::AdFormat::Rewarded) ads->OnRewardedAdClickedEvent(unit);
        if (format == services::AdFormat::Mrec) ads->OnMRecAdClickedEvent(unit);
    }
    void OnAdHidden(services::AdFormat format, const std::string& unit, const services::MediatedAdInfo&) override {
        AdsManager* ads = Handling(format);
        if (!ads) return;
        if (format == services::AdFormat::Interstitial) ads->OnInterstitialHiddenEvent(unit);
        if (format == services::AdFormat::Rewarded) ads->OnRewardedAdHiddenEvent(unit);
    }
    void OnAdReceivedReward(services::AdFormat format, const std::string& unit,
                            const services::MediatedAdInfo&) override {
        if (format != services::AdFormat::Rewarded) return;
        if (AdsManager* ads = Handling(format)) ads->OnRewardedAdReceivedRewardEvent(unit);
    }
    void OnAdRevenuePaid(services::AdFormat format, const std::string& unit,
                         const services::MediatedAdInfo& info) override {
        AdsManager* ads = owner_.Get();
        if (!ads) return;
        // The MREC handler needs its format registered, but the general revenue report below does
        // not: it asks only for revenueRegistered_, so revenue of every format is reported,
        // app-open included.
        if (format == services::AdFormat::Mrec && ads->Handles(format)) ads->OnMRecAdRevenuePaidEvent(unit);
        if (ads->revenueRegistered_) ads->OnAdRevenuePaidEvent(unit, info);
    }
    void OnAdExpanded(services::AdFormat format, const std::string& unit, const services::MediatedAdInfo&) override {
        if (format != services::AdFormat::Mrec) return;
        if (AdsManager* ads = Handling(format)) ads->OnMRecAdExpandedEvent(unit);
    }
    void OnAdCollapsed(services::AdFormat format, const std::string& unit, const services::MediatedAdInfo&) override {
        if (format != services::AdFormat::Mrec) return;
        if (AdsManager* ads = Handling(format)) ads->OnMRecAdCollapsedEvent(unit);
    }

  private:
    // Gives null both when the component is gone and when the format is not registered, so callers
    // need a single check.
    AdsManager* Handling(services::AdFormat format) const {
        AdsManager* ads = owner_.Get();
        return ads && ads->Handles(format) ? ads : nullptr;
    }

    engine::Handle<AdsManager> owner_;
};

// False for every format until OnSdkInitializedEvent sets its bit in registered_; events that
// arrive earlier are dropped by Listener.
bool AdsManager::Handles(services::AdFormat format) const {
    switch (format) {
        case services::AdFormat::Interstitial: return HasFlag(registered_, TypeAds::Inters);
        case services::AdFormat::Rewarded: return HasFlag(registered_, TypeAds::Rewarded);
        case services::AdFormat::Banner: return HasFlag(registered_, TypeAds::Banner);
        case services::AdFormat::Mrec: return HasFlag(registered_, TypeAds::Mrec);
        case services::AdFormat::AppOpen: return false;
    }
    return false;
}

// ---- life ----

void AdsManager::Awake() {
    Instance = this;
    listener_ = std::make_shared<Listener>(this);
    services::AdMediationService* mediation = Mediation();
    if (!mediation) {
        engine::Log::Error("AdsManager: no ad-mediation service; no ads this run");
        return;
    }
    // The listener is attached here, ahead of the InitializeSdk call in Init, so the initialised
    // event that starts all loads is not missed.
    mediation->SetListener(listener_);
    if (services::AttributionService* attribution = services::Vendors().attribution) {
        // Gives the mediation service the attribution id as its user id, so both services refer to
        // the same user.
        mediation->SetUserId(attribution->GetAttributionId());
    }
    mediation->SetSdkKey(AdUnitIds::MediationSdkKey);
}

void AdsManager::Start() {
    // Far enough in the past that the first interstitial is not held back: at game time 0 with a
    // capping of 30, the test is 0 >= -969.
    _timeCloseIntersAds = -999;
    // The inner call reads the saved count and the outer overload writes it back, once per Start.
    // Without a save store the count reads as 0 and nothing is written.
    CountOpenGame(services::NextCount(CountOpenGame()));
    _isCanShowAOAWhenBackToGame = true;
}

void AdsManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    // This component holds the owning pointer to the listener, so releasing it lets the service's
    // weak one expire.
    listener_.reset();
}

double AdsManager::GameClock() const {
    return GetWorld().GetTime().GameTime();
}

int AdsManager::CountOpenGame() const {
    services::SaveStore* store = Store();
    return store ? store->LoadInt(kKeyCountOpenGame, 0) : 0;
}

void AdsManager::CountOpenGame(int value) {
    if (services::SaveStore* store = Store()) store->SaveInt(kKeyCountOpenGame, value);
}

void AdsManager::Init() {
    // The SDK is started from here once, however often Init is called; the flag is set even if
    // there is no mediation service.
    if (_isCallInit) return;
    _isCallInit = true;
    if (services::AdMediationService* mediation = Mediation()) mediation->InitializeSdk();
}

void AdsManager::OnSdkInitializedEvent() {
    engine::Log::Info("AppLovin SDK is initialized, start loading ads");
    if (AppsFlyerManager::Instance) AppsFlyerManager::Instance->Init();
    if (services::AttributionService* attribution = services::Vendors().attribution) attribution->StartAdRevenue();
    // Set before any load starts, so revenue from the first ad is already reported.
    revenueRegistered_ = true;

    if (HasFlag(_typeAds, TypeAds::Inters)) {
        // The bit is set before the load, because Listener would drop the load result of an
        // unregistered format and no retry would follow. The same order holds for the formats
        // below.
        registered_ |= TypeAds::Inters;
        LoadInterstitial();
    }
    if (HasFlag(_typeAds, TypeAds::Rewarded)) {
        registered_ |= TypeAds::Rewarded;
        // The other formats start half a second later, so they do not all load in the same moment
        // as the interstitial.
        engine::Invoke(this, kReloadDelay, [this] { LoadRewardedAd(); });
    }
    if (HasFlag(_typeAds, TypeAds::Banner)) {
        registered_ |= TypeAds::Banner;
        engine::Invoke(this, kReloadDelay, [this] { LoadBannerAd(); });
    }
    if (HasFlag(_typeAds, TypeAds::Mrec)) {
        registered_ |= TypeAds::Mrec;
        engine::Invoke(this, kReloadDelay, [this] { InitializeMRecAds(); });
    }
}

// ---- loads ----

double AdsManager::RetryDelay(int attempts) {
    // Doubles with each failure in a row and stops growing at the sixth: 1 gives 2 seconds, 3
    // gives 8, and 6 or more gives 64. A successful load sets the counter back to 0.
    return std::pow(2.0, std::min(6, attempts));
}

void AdsManager::LoadInterstitial() {
    engine::Log::Info("Load Full Ads");
    services::AdMediationService* mediation = Mediation();
    if (!mediation || !mediation->IsInitialized()) return;
    // An ad that is already loaded is kept, so callers may ask for a load at any time without
    // replacing it.
    if (mediation->IsInterstitialReady(AdUnitIds::InterstitialAdUnitId)) {
        engine::Log::Info("Load Full Ads - AdsIsReady - Not Load");
        return;
    }
    mediation->LoadInterstitial(AdUnitIds::InterstitialAdUnitId);
}

void AdsManager::LoadRewardedAd() {
    services::AdMediationService* mediation = Mediation();
    if (mediation && mediation->IsInitialized()) mediation->LoadRewardedAd(AdUnitIds::RewardedAdUnitId);
}

void AdsManager::LoadBannerAd() {
    services::AdMediationService* mediation = Mediation();
    if (!mediation) return;
    const std::string unit = AdUnitIds::BannerAdUnitId;
    // The banner must exist before its parameter, colour and width are set by unit id. A failed
    // load comes back through here, so these settings are applied again on the retry.
    mediation->CreateBanner(unit, _defaultBannerPosition);
    mediation->SetBannerExtraParameter(unit, "adaptive_banner", "false");
    mediation->SetBannerBackgroundColor(unit, 0xFFFFFFFFu);
    // Used only when no UI system is running; otherwise the banner takes the full screen width.
    float width = 1080;
    if (engine::UiSystem* ui = engine::UiSystem::Current()) width = ui->GetViewport().ScreenSize().x;
    mediation->SetBannerWidth(unit, width);
    if (_isShowBannerOnLoad) ShowBanner(_defaultBannerPosition);
}

void AdsManager::InitializeMRecAds() {
    // Only the first set-up resets the position; LoadMREC alone keeps the place last chosen
    // through ShowMRec.
    _currentMrecPos = _defaultMRECPosition;
    LoadMREC();
}

void AdsManager::LoadMREC() {
    if (services::AdMediationService* mediation = Mediation()) {
        mediation->CreateMRec(AdUnitIds::MrecAdUnitId, _currentMrecPos);
    }
}

void AdsManager::TryInitAndRequestAd() {
    services::AdMediationService* mediation = Mediation();
    if (!mediation) return;
    // Calls InitializeSdk directly, past the _isCallInit guard, so a start that failed for lack of
    // a connection can be tried again.
    if (CheckInternet() && !mediation->IsInitialized()) {
        mediation->SetSdkKey(AdUnitIds::MediationSdkKey);
        mediation->InitializeSdk();
    }
    // If the SDK is still starting, the interstitial and rewarded loads return without a request;
    // OnSdkInitializedEvent then starts them.
    if (HasFlag(_typeAds, TypeAds::Inters)) LoadInterstitial();
    if (HasFlag(_typeAds, TypeAds::Rewarded)) LoadRewardedAd();
    if (HasFlag(_typeAds, TypeAds::Banner)) LoadBannerAd();
    if (HasFlag(_typeAds, TypeAds::Mrec)) LoadMREC();
}

// ---- interstitial ----

void AdsManager::SendAdEvent(const char* attributionEvent, const char* analyticsEvent,
                             const std::string& placement) {
    if (services::AttributionService* attribution = services::Vendors().attribution) {
        // The attribution service gets the bare event name; the placement goes to analytics alone.
        attribution->SendEvent(attributionEvent, {});
    }
    AnalyticsManager::LogAdsEvent(analyticsEvent, placement, "");
}

bool AdsManager::IsReadyInterstitail() const {
    services::AdMediationService* mediation = Mediation();
    return mediation && mediation->IsInterstitialReady(AdUnitIds::InterstitialAdUnitId);
}

bool AdsManager::CanShowInterstitail() const {
    const int capping = ReadRemoteConfig([](const RemoteConfigControl& config) { return config.inter_ad_capping_time; });
    // The limit itself passes: with an ad closed at 100 and a capping of 30, the next is allowed
    // from 130. A loaded ad is part of the condition, so false does not always mean that the time
    // is not up.
    return GameClock() >= _timeCloseIntersAds + capping && IsReadyInterstitail();
}

void AdsManager::ShowInterstitial(Action actionDone, const std::string& placement, GameType /*gameType*/,
                                  bool ignoreCapping) {
    // Captures actionDone by reference, so it must not be used after the callback has been moved
    // into _callBackInters below.
    const auto done = [&actionDone] {
        if (actionDone) actionDone();
    };
    if (!ReadRemoteConfig([](const RemoteConfigControl& config) { return config.inter_ad_on_off; })) {
        // With interstitials switched off remotely, the caller goes on at once and no event is
        // sent.
        done();
        return;
    }
    _intersPlacement = placement;
    SendAdEvent("af_inters_call_show", "inters_call_show", _intersPlacement);
    // Blocks the app-open ad from here on; each path that shows no interstitial lifts the block
    // itself, and otherwise the hidden or failed handler does.
    _isCanShowAOAWhenBackToGame = false;

    services::SaveStore* store = Store();
    // Without a save store the tutorial counts as unfinished, so no interstitial is shown.
    const bool tutorialDone = store && store->LoadBool(KeyES3Manager::KeyTuT, false);
    // ignoreCapping replaces the whole CanShowInterstitail test, including its check for a loaded
    // ad, but neither the purchase nor the tutorial check. A call without it and without a loaded
    // ad ends here, with no new load and no fake panel.
    if (!((CanShowInterstitail() || ignoreCapping) && !IsRemoveAds() && tutorialDone)) {
        _isCanShowAOAWhenBackToGame = true;
        done();
        return;
    }
    SendAdEvent("af_inters_passed_capping_time", "inters_passed_capping_time", _intersPlacement);

    if (IsReadyInterstitail()) {
        SendAdEvent("af_inters_available", "inters_available", _intersPlacement);
        engine::Log::Info("ad ready, show ad");
        // Stored before the show call, so the hidden or failed handler finds it even if the
        // service answers at once. The caller goes on only then.
        _callBackInters = std::move(actionDone);
        Mediation()->ShowInterstitial(AdUnitIds::InterstitialAdUnitId, _intersPlacement);
        return;
    }
    LoadInterstitial();
    _isCanShowAOAWhenBackToGame = true;
    engine::Log::Info("ad not ready");
    done();
    // The caller has already gone on by now; the fake panel comes up over whatever its callback
    // opened and does not run the callback again.
    if (_isShowMRECWhenIntersFailed) ShowIntersFake();
}

void AdsManager::OnInterstitialLoadedEvent(const std::string& /*adUnitId*/) {
    _interstitialRetryAttempt = 0;
}

void AdsManager::OnInterstitialLoadFailedEvent(const std::string& /*adUnitId*/, const std::string& /*error*/) {
    ++_interstitialRetryAttempt;
    engine::Invoke(this, RetryDelay(_interstitialRetryAttempt), [this] { LoadInterstitial(); });
}

void AdsManager::OnInterstitialDisplayedEvent(const std::string& /*adUnitId*/) {
    SendAdEvent("af_inters_displayed", "inters_displayed", _intersPlacement);
}

void AdsManager::OnInterstitialAdFailedToDisplayEvent(const std::string& /*adUnitId*/, const std::string& /*error*/) {
    if (_callBackInters) {
        Action callback = std::move(_callBackInters);
        // Emptied before the call, because the callback may ask for another interstitial and store
        // a new one, which clearing afterwards would erase. A moved-from std::function has no
        // guaranteed state, so it is set to null explicitly.
        _callBackInters = nullptr;
        callback();
    }
    _isCanShowAOAWhenBackToGame = true;
    // The ad that failed is replaced after half a second, apart from the growing retry delay,
    // which is for failed loads.
    engine::Invoke(this, kReloadDelay, [this] { LoadInterstitial(); });
}

void AdsManager::OnInterstitialClickedEvent(const std::string& /*adUnitId*/) {}

void AdsManager::OnInterstitialHiddenEvent(const std::string& /*adUnitId*/) {
    if (_callBackInters) {
        Action callback = std::move(_callBackInters);
        _callBackInters = nullptr;
        callback();
        // Taken after the callback has run, so the capping counts from the moment the player is
        // back in the game.
        _timeCloseIntersAds = GameClock();
    }
    _isCanShowAOAWhenBackToGame = true;
    engine::Invoke(this, kReloadDelay, [this] { LoadInterstitial(); });
}

// ---- fake interstitial ----

void AdsManager::ShowIntersFake() {
    // The panel is only a frame around the MREC, so without one loaded there would be nothing to
    // show and the game is not stopped.
    if (!_isMrecLoaded) return;
    // Stops the game under the panel; CloseIntersFake_OnClick sets the scale back to 1, so the
    // close button is the way out.
    GetWorld().GetTime().SetTimeScale(0);
    _timeCloseIntersAds = GameClock();
    engine::StartSequence(this, IntersFakeSequence(), engine::SequenceLife::UntilDestroyed);
}

engine::Sequence AdsManager::IntersFakeSequence() {
    if (engine::GameObject* button = _btnCloseMrecFake.Get()) button->SetActive(false);
    if (engine::GameObject* panel = _panelIntersFake.Get()) panel->SetActive(true);
    // Remembers whether an MREC was already up before the panel, not whether one is up now.
    // CloseIntersFake_OnClick uses this to leave that MREC in place and hide only one that was
    // opened here.
    _isMrecShowing = IsMrecShow();
    if (!_isMrecShowing) ShowMRec(services::AdViewPosition::Centered);
    // Waits in real time, because the time scale is 0 and a wait in game time would not end. Until
    // then the close button stays hidden.
    co_await engine::WaitForSecondsRealtime(_timeDelayShowBtnCloseIntersFake);
    if (engine::GameObject* button = _btnCloseMrecFake.Get()) button->SetActive(true);
}

void AdsManager::CloseIntersFake_OnClick() {
    GetWorld().GetTime().SetTimeScale(1);
    if (!_isMrecShowing) HideMRec();
    if (engine::GameObject* panel = _panelIntersFake.Get()) panel->SetActive(false);
    // The fake panel counts as an interstitial, so the capping starts again from its close.
    _timeCloseIntersAds = GameClock();
}

// ---- rewarded ----

void AdsManager::ShowRewarded(Action callBack, const std::string& placement) {
    _rewardPlacement = placement;
    _isCanShowAOAWhenBackToGame = false;
    SendAdEvent("af_rewarded_call_show", "rewarded_call_show", _rewardPlacement);
    services::AdMediationService* mediation = Mediation();
    // With no ad ready nothing is shown and callBack is not run, so a caller must not wait for an
    // answer.
    if (!mediation || !mediation->IsRewardedAdReady(AdUnitIds::RewardedAdUnitId)) return;
    SendAdEvent("af_rewarded_available", "rewarded_available", _rewardPlacement);
    // Replaces the callback of the previous rewarded ad. It is run by the reward event alone, so
    // closing the ad early gives nothing.
    _callBackReward = std::move(callBack);
    mediation->ShowRewardedAd(AdUnitIds::RewardedAdUnitId, _rewardPlacement);
}

void AdsManager::OnRewardedAdLoadedEvent(const std::string& /*adUnitId*/) {
    engine::Log::Info("Rewarded ad loaded");
    _rewardedRetryAttempt = 0;
}

void AdsManager::OnRewardedAdLoadFailedEvent(const std::string& /*adUnitId*/, const std::string& /*error*/) {
    ++_rewardedRetryAttempt;
    engine::Invoke(this, RetryDelay(_rewardedRetryAttempt), [this] { LoadRewardedAd(); });
}

void AdsManager::OnRewardedAdDisplayedEvent(const std::string& /*adUnitId*/) {
    SendAdEvent("af_rewarded_ad_displayed", "rewarded_ad_displayed", _rewardPlacement);
}

void AdsManager::OnRewardedAdFailedToDisplayEvent(const std::string& /*adUnitId*/, const std::string& /*error*/) {
    engine::Invoke(this, kReloadDelay, [this] { LoadRewardedAd(); });
    _isCanShowAOAWhenBackToGame = true;
}

void AdsManager::OnRewardedAdClickedEvent(const std::string& /*adUnitId*/) {
    engine::Log::Info("Rewarded ad clicked");
}

void AdsManager::OnRewardedAdHiddenEvent(const std::string& /*adUnitId*/) {
    // A rewarded ad also restarts the interstitial capping: closed at 200 with a capping of 30, it
    // holds interstitials back until 230.
    _timeCloseIntersAds = GameClock();
    engine::Invoke(this, kReloadDelay, [this] { LoadRewardedAd(); });
    _isCanShowAOAWhenBackToGame = true;
}

void AdsManager::OnRewardedAdReceivedRewardEvent(const std::string& /*adUnitId*/) {
    // Runs when the service grants the reward, which is a separate event from the ad being closed.
    if (_callBackReward) _callBackReward();
    _isCanShowAOAWhenBackToGame = true;
    SendAdEvent("af_rewarded_ad_completed", "rewarded_ad_completed", _rewardPlacement);
}

// ---- banner and MREC ----

void AdsManager::ShowBanner() {
    // After the purchase no path here shows the banner, since the overload with a position also
    // ends in this method.
    if (IsRemoveAds()) return;
    if (services::AdMediationService* mediation = Mediation()) mediation->ShowBanner(AdUnitIds::BannerAdUnitId);
}

void AdsManager::ShowBanner(services::AdViewPosition position) {
    if (services::AdMediationService* mediation = Mediation()) {
        mediation->UpdateBannerPosition(AdUnitIds::BannerAdUnitId, position);
    }
    ShowBanner();
}

void AdsManager::HideBanner() {
    if (services::AdMediationService* mediation = Mediation()) mediation->HideBanner(AdUnitIds::BannerAdUnitId);
}

void AdsManager::OnBannerAdLoadedEvent(const std::string& adUnitId) {
    engine::Log::Info("Banner Loaded:" + adUnitId);
    _bannerRetryAttempt = 0;
}

void AdsManager::OnBannerAdLoadFailedEvent(const std::string& /*adUnitId*/, const std::string& /*error*/) {
    ++_bannerRetryAttempt;
    engine::Invoke(this, RetryDelay(_bannerRetryAttempt), [this] { LoadBannerAd(); });
}

void AdsManager::ShowMRec() {
    if (IsRemoveAds()) return;
    // Set before the event is raised, so listeners already find the MREC marked as shown.
    isMrecShow_ = true;
    // AdmobManager answers by ending its collapsible banner cycle and putting the mediation banner
    // back, before the MREC itself appears.
    OnShowMREC.Raise();
    if (services::AdMediationService* mediation = Mediation()) mediation->ShowMRec(AdUnitIds::MrecAdUnitId);
}

void AdsManager::ShowMRec(services::AdViewPosition position) {
    // The service is told only about a real change; the new place is remembered even if ads are
    // removed and ShowMRec then shows nothing.
    if (position != _currentMrecPos) {
        _currentMrecPos = position;
        if (services::AdMediationService* mediation = Mediation()) {
            mediation->UpdateMRecPosition(AdUnitIds::MrecAdUnitId, position);
        }
    }
    ShowMRec();
}

void AdsManager::HideMRec() {
    isMrecShow_ = false;
    if (services::AdMediationService* mediation = Mediation()) mediation->HideMRec(AdUnitIds::MrecAdUnitId);
}

void AdsManager::ForceHideMrec() {
    // Takes the MREC off the screen but leaves isMrecShow_ set, unlike HideMRec, so it still
    // counts as wanted.
    if (!isMrecShow_) return;
    if (services::AdMediationService* mediation = Mediation()) mediation->HideMRec(AdUnitIds::MrecAdUnitId);
}

void AdsManager::OnMRecAdLoadedEvent(const std::string& /*adUnitId*/) {
    // Stays set from the first successful load on; ShowIntersFake needs it before it may stop the
    // game.
    _isMrecLoaded = true;
}

void AdsManager::OnMRecAdLoadFailedEvent(const std::string& /*adUnitId*/, const std::string& /*error*/) {}
void AdsManager::OnMRecAdClickedEvent(const std::string& /*adUnitId*/) {}
void AdsManager::OnMRecAdRevenuePaidEvent(const std::string& /*adUnitId*/) {}
void AdsManager::OnMRecAdExpandedEvent(const std::string& /*adUnitId*/) {}
void AdsManager::OnMRecAdCollapsedEvent(const std::string& /*adUnitId*/) {}

// ---- revenue ----

void AdsManager::OnAdRevenuePaidEvent(const std::string& /*adUnitId*/, const services::MediatedAdInfo& adInfo) {
    if (services::AnalyticsService* analytics = services::Vendors().analytics) {
        try {
            analytics->LogEvent("ad_impression", {{"ad_platform", std::string(kAdPlatform)},
                                                  {"ad_source", adInfo.network_name},
                                                  {"ad_unit_name", adInfo.ad_unit_identifier},
                                                  {"ad_format", adInfo.ad_format},
                                                  {"placement", adInfo.placement},
                                                  {"value", adInfo.revenue},
                                                  {"currency", std::string(kCurrency)}});
        } catch (const std::exception& error) {
            // A failure in analytics is logged and goes no further, so the attribution report
            // below is still sent.
            engine::Log::Error(std::string("ad_impression could not be logged: ") + error.what());
        }
    }
    if (services::AttributionService* attribution = services::Vendors().attribution) {
        services::AdRevenueRecord record;
        record.monetization_network = adInfo.network_name;
        record.mediation_network = kAdPlatform;
        // Goes as a number here and again as text among the parameters below, because those hold
        // strings.
        record.revenue = adInfo.revenue;
        record.currency = kCurrency;
        record.additional_parameters = {{"ad_platform", kAdPlatform},
                                        {"ad_source", adInfo.network_name},
                                        {"ad_unit_name", adInfo.ad_unit_identifier},
                                        {"ad_format", adInfo.ad_format},
                                        {"placement", adInfo.placement},
                                        {"value", RevenueText(adInfo.revenue)},
                                        {"currency", kCurrency}};
        attribution->LogAdRevenue(record);
    }
}

// ---- app-open ----

bool AdsManager::IsCanShowAOA() const {
    const bool on = ReadRemoteConfig([](const RemoteConfigControl& config) { return config.open_ad_on_off; });
    return on && !IsRemoveAds() && _isCanShowAOAWhenBackToGame;
}

void AdsManager::ShowAOA(bool isFirstTime) {
    if (!isFirstTime) {
        const int capping = ReadRemoteConfig([](const RemoteConfigControl& config) { return config.open_ad_capping_time; });
        const auto now = GetWorld().GetTime().UtcNow();
        // time_point::min() stands for no app-open ad closed yet. It is tested first, because
        // subtracting it from the current time would overflow. With a capping of 60, a show is
        // refused at 59 seconds after the last close and allowed at 60.
        if (TimeCloseAOA != Clock::time_point::min() && now - TimeCloseAOA < std::chrono::seconds(capping)) return;
    }
    if (AdmobAOAManager::I) AdmobAOAManager::I->ShowAd();
}

void AdsManager::OnApplicationPause(bool paused) {
    const auto now = GetWorld().GetTime().UtcNow();
    if (paused) {
        // Wall-clock time is used because the pause is measured across a stretch in which the app
        // may not run.
        _timeStartPause = now;
        return;
    }
    const int wait = ReadRemoteConfig([](const RemoteConfigControl& config) { return config.time_pause_to_show_AOA; });
    // With a wait of 10, a return after 9 seconds shows nothing and one after 10 may show the ad.
    // ShowAOA(false) then still applies the capping since the last app-open ad.
    if (IsCanShowAOA() && now - _timeStartPause >= std::chrono::seconds(wait)) ShowAOA(false);
}

void AdsManager::ShowAppOpen() {
    services::AdMediationService* mediation = Mediation();
    if (!mediation || IsRemoveAds()) return;
    // Shows an ad that is ready or else only requests one; a later call is needed to show what was
    // loaded.
    if (mediation->IsAppOpenAdReady(AdUnitIds::AppOpenAdUnitId)) {
        mediation->ShowAppOpenAd(AdUnitIds::AppOpenAdUnitId);
    } else {
        mediation->LoadAppOpenAd(AdUnitIds::AppOpenAdUnitId);
    }
}

void AdsManager::OnAdHiddenEvent(const std::string& /*adUnitId*/, const services::MediatedAdInfo& /*adInfo*/) {
    if (services::AdMediationService* mediation = Mediation()) mediation->LoadAppOpenAd(AdUnitIds::AppOpenAdUnitId);
    TimeCloseAOA = GetWorld().GetTime().UtcNow();
}

// ---- switches and device ----

bool AdsManager::IsRemoveAds() const {
    services::SaveStore* store = Store();
    // Read from the store each time, so RemoveAds and ResetRemoveAds apply to the next show
    // without further notice. It does not take down an ad already on screen.
    return store && store->LoadBool(kKeyIsRemoveAds, false);
}

void AdsManager::RemoveAds() {
    if (services::SaveStore* store = Store()) store->SaveBool(kKeyIsRemoveAds, true);
}

void AdsManager::ResetRemoveAds() {
    if (services::SaveStore* store = Store()) store->SaveBool(kKeyIsRemoveAds, false);
}

void AdsManager::ShowMessage(const std::string& msg) {
    if (services::Toast* toast = services::Devices().toast) {
        toast->Show(msg);
    } else {
        engine::Log::Info(msg);
    }
}

bool AdsManager::CheckInternet() const {
    services::Reachability* reachability = services::Devices().reachability;
    // Without a reachability service the device counts as online, so initialisation is still
    // tried.
    return !reachability || reachability->Status() != services::NetworkReachability::NotReachable;
}
