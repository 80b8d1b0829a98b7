/*
 * Alternates the second network's collapsible banner with the mediation banner, and can load and
 * show an interstitial and a rewarded ad of its own. ShowBanner starts a repeating load; a
 * successful load hides the mediation banner, shows the collapsible one and starts a timer that
 * swaps them back, while a failed load brings the mediation banner back. _isBannerShowing says
 * that a banner is wanted and _isCollapsibleShow that the collapsible one has the turn. Loading
 * waits for Init, and an MREC ends the cycle until ShowBanner is called again.
 */
#include "ads/AdmobManager.h"

#include "ads/AdUnitIds.h"
#include "ads/AdmobAOAManager.h"
#include "ads/AdsConfig.h"
#include "ads/AdsManager.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/services/vendors/ad_network_service.h"
#include "platform/services/vendors/vendor_services.h"

AdmobManager* AdmobManager::Instance = nullptr;

const char* const AdmobManager::RewardedAdUnitId = AdUnitIds::NetworkRewardedSampleAdUnitId;

namespace {

services::AdNetworkService* Network() {
    return services::Vendors().ad_network;
}

bool RemovedAds() {
    // Without an AdsManager the purchase counts as not made, so banners are allowed.
    return AdsManager::Instance && AdsManager::Instance->IsRemoveAds();
}

std::string Micros(std::int64_t value) {
    // The number goes into the log as the network gave it, with no scaling to whole currency
    // units: 1500000 is logged as 1500000.
    return std::to_string(value);
}

}  // namespace

AdmobManager::AdmobManager() : InterstitialAdUnitId(AdUnitIds::NetworkInterstitialAdUnitId) {}

void AdmobManager::Awake() {
    Instance = this;
}

void AdmobManager::OnEnable() {
    // Paired with the Remove in OnDisable, so a disabled component does not react to the MREC.
    AdsManager::OnShowMREC.Add(this, &AdmobManager::OnShowMrec);
}

void AdmobManager::OnDisable() {
    AdsManager::OnShowMREC.Remove(this, &AdmobManager::OnShowMrec);
}

void AdmobManager::Start() {
    if (AdmobBannerLoader* loader = _bannerCollapsible.Get()) {
        // Done in Start so that the remote id replaces the built-in one from the loader's
        // constructor; a view created earlier would keep the old id.
        loader->SetID(ReadRemoteConfig(
            [](const RemoteConfigControl& config) { return config.BANNER_AD_UNIT_ID_COLLAPSIBLE; }));
    }
}

void AdmobManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void AdmobManager::Init() {
    // Repeated calls do nothing, so the app-open ad is not requested a second time from here.
    if (_isInitialized) return;
    if (AdmobBannerLoader* loader = _bannerCollapsible.Get()) {
        engine::Handle<AdmobManager> self(this);
        loader->OnLoadFail = [self] {
            if (AdmobManager* manager = self.Get()) manager->OnBannerLoadFail();
        };
        loader->OnLoadSuccess = [self] {
            if (AdmobManager* manager = self.Get()) manager->OnBannerLoadSuccess();
        };
    }
    // Releases RefreshBanner, which waits for this flag if ShowBanner was called before the
    // network was ready. The load callbacks are already in place by then.
    _isInitialized = true;
    if (AdmobAOAManager::I) AdmobAOAManager::I->LoadAd();
}

// ---- banner cycle ----

void AdmobManager::ShowBanner() {
    if (RemovedAds()) return;
    _isBannerShowing = true;
    StartBannerCycle();
}

void AdmobManager::ReloadBanner() {
    // Unlike ShowBanner this does not set _isBannerShowing, so a reload cannot bring back a banner
    // that was hidden on purpose.
    if (RemovedAds() || !_isBannerShowing) return;
    StartBannerCycle();
}

void AdmobManager::StopSequences() {
    engine::StopAllSequences(this);
}

void AdmobManager::StartBannerCycle() {
    // Ends the previous refresh loop and any pending switch back. Without this each call would add
    // another loop, and an old timer could take down the new banner.
    StopSequences();
    if (!ReadRemoteConfig([](const RemoteConfigControl& config) { return config.collapsible_ad_on_off; })) {
        // With the collapsible banner switched off remotely, the mediation banner stays up alone
        // and no loop runs.
        if (AdsManager::Instance) AdsManager::Instance->ShowBanner();
        return;
    }
    engine::StartSequence(this, RefreshBanner(), engine::SequenceLife::UntilDestroyed);
}

engine::Sequence AdmobManager::RefreshBanner() {
    // Lets ShowBanner be called before Init; the first load then starts once Init has run.
    co_await engine::WaitUntil([this] { return _isInitialized; });
    while (true) {
        const bool mrecShown = AdsManager::Instance && AdsManager::Instance->IsMrecShow();
        AdmobBannerLoader* loader = _bannerCollapsible.Get();
        // While the MREC is up this round is skipped, but the loop goes on and tries again after
        // the usual wait.
        if (!mrecShown && loader) {
            loader->LoadBanner();
            // LoadBanner leaves the view hidden, so a collapsible banner that has the turn must be
            // shown again after each refresh.
            if (_isCollapsibleShow) loader->ShowBanner();
        }
        // Read anew each round, so a changed remote value applies from the next wait. With 30,
        // loads start at 0, 30 and 60 seconds.
        const int refresh = ReadRemoteConfig([](const RemoteConfigControl& config) { return config.time_refresh_banner; });
        co_await engine::WaitForSeconds(refresh);
    }
}

void AdmobManager::OnBannerLoadSuccess() {
    // A load can finish after HideBanner; its result is then ignored, so no banner appears
    // uninvited.
    if (!_isBannerShowing) return;
    _isCollapsibleShow = true;
    // The mediation banner goes first, so that the two banners are not asked to show together.
    if (AdsManager::Instance) AdsManager::Instance->HideBanner();
    if (AdmobBannerLoader* loader = _bannerCollapsible.Get()) loader->ShowBanner();
    engine::StartSequence(this, SwitchBackToMediationBanner(), engine::SequenceLife::UntilDestroyed);
}

void AdmobManager::OnBannerLoadFail() {
    if (!_isBannerShowing) return;
    _isCollapsibleShow = false;
    if (AdmobBannerLoader* loader = _bannerCollapsible.Get()) loader->HideBanner();
    if (AdsManager::Instance) AdsManager::Instance->ShowBanner();
}

engine::Sequence AdmobManager::SwitchBackToMediationBanner() {
    const int shown = ReadRemoteConfig([](const RemoteConfigControl& config) { return config.time_auto_close_collap_banner; });
    co_await engine::WaitForSeconds(shown);
    // A failed refresh during the wait has already cleared the flag and brought the mediation
    // banner back, so nothing is left to switch.
    if (!_isCollapsibleShow) co_return;
    _isCollapsibleShow = false;
    // Destroyed rather than hidden, so the next refresh creates a new view. With a time of 20, the
    // banner goes at 20 seconds and the mediation banner returns at 21.
    if (AdmobBannerLoader* loader = _bannerCollapsible.Get()) loader->DestroyBanner();
    co_await engine::WaitForSeconds(1);
    if (AdsManager::Instance) AdsManager::Instance->ShowBanner();
}

void AdmobManager::HideBanner() {
    _isBannerShowing = false;
    // Stops the refresh loop and the timer; either could otherwise put a banner back on screen
    // after this call.
    StopSequences();
    if (AdmobBannerLoader* loader = _bannerCollapsible.Get()) {
        loader->HideBanner();
        // A view that did not have the turn is only hidden and is reused by the next LoadBanner.
        if (_isCollapsibleShow) loader->DestroyBanner();
    }
    if (AdsManager::Instance) AdsManager::Instance->HideBanner();
}

void AdmobManager::OnShowMrec() {
    // HideBanner below clears this flag, so a second MREC does nothing here until ShowBanner has
    // been called again.
    if (!_isBannerShowing) return;
    HideBanner();
    // HideBanner took the mediation banner down too; it is brought back to stay beside the MREC,
    // without the collapsible cycle.
    if (AdsManager::Instance) AdsManager::Instance->ShowBanner();
}

// ---- spare interstitial ----

bool AdmobManager::IsCanShowInterstitial() const {
    return _interstitialAd && _interstitialAd->CanShowAd();
}

void AdmobManager::LoadInterstitialAd() {
    if (!_isInitialized) return;
    // At most one interstitial is held; the old one is destroyed even if the new request then
    // fails.
    DestroyInterstitial();
    engine::Log::Info("Loading interstitial ad.");
    services::AdNetworkService* network = Network();
    if (!network) return;
    // The load answers later, perhaps after this component is gone; the handle turns null then.
    engine::Handle<AdmobManager> self(this);
    network->LoadAd(services::NetworkAdKind::Interstitial, InterstitialAdUnitId, {},
                    [self](std::shared_ptr<services::NetworkFullScreenAd> ad, std::optional<std::string> error) {
                        AdmobManager* manager = self.Get();
                        if (!manager) return;
                        if (error) {
                            engine::Log::Diagnostic("Interstitial ad failed to load an ad with error : " + *error);
                            return;
                        }
                        if (!ad) {
                            engine::Log::Diagnostic(
                                "Unexpected error: Interstitial load event fired with null ad and null error.");
                            return;
                        }
                        engine::Log::Info("Interstitial ad loaded with response : " + ad->ResponseInfo());
                        manager->_interstitialAd = std::move(ad);
                        manager->RegisterInterstitialEvents();
                    });
}

void AdmobManager::ShowInterstitial(Action callBackClose) {
    // Replaces a callback still waiting from an earlier call. It runs when an ad closes, so if
    // none is ready it is kept while the load below runs.
    _callBackCloseInters = std::move(callBackClose);
    if (IsCanShowInterstitial()) {
        engine::Log::Info("Showing interstitial ad.");
        _interstitialAd->Show();
        return;
    }
    LoadInterstitialAd();
    engine::Log::Diagnostic("Interstitial ad is not ready yet.");
}

void AdmobManager::DestroyInterstitial() {
    if (!_interstitialAd) return;
    engine::Log::Info("Destroying interstitial ad.");
    _interstitialAd->Destroy();
    _interstitialAd.reset();
}

void AdmobManager::RegisterInterstitialEvents() {
    engine::Handle<AdmobManager> self(this);
    _interstitialAd->OnAdPaid = [](std::int64_t value, const std::string& currency) {
        engine::Log::Info("Interstitial ad paid " + Micros(value) + " " + currency + ".");
    };
    _interstitialAd->OnAdImpressionRecorded = [] { engine::Log::Info("Interstitial ad recorded an impression."); };
    _interstitialAd->OnAdClicked = [] { engine::Log::Info("Interstitial ad was clicked."); };
    _interstitialAd->OnAdFullScreenContentOpened = [] {
        engine::Log::Info("Interstitial ad full screen content opened.");
    };
    _interstitialAd->OnAdFullScreenContentClosed = [self] {
        engine::Log::Info("Interstitial ad full screen content closed.");
        AdmobManager* manager = self.Get();
        if (!manager || !manager->_callBackCloseInters) return;
        Action callback = std::move(manager->_callBackCloseInters);
        // Cleared before the call, so a callback that asks for another interstitial can store its
        // own without it being wiped afterwards.
        manager->_callBackCloseInters = nullptr;
        callback();
    };
    _interstitialAd->OnAdFullScreenContentFailed = [](const std::string& error) {
        engine::Log::Diagnostic("Interstitial ad failed to open full screen content with error : " + error);
    };
}

// ---- spare rewarded ----

void AdmobManager::LoadRewardedAd() {
    if (!_isInitialized) return;
    DestroyRewarded();
    engine::Log::Info("Loading rewarded ad.");
    services::AdNetworkService* network = Network();
    if (!network) return;
    engine::Handle<AdmobManager> self(this);
    network->LoadAd(services::NetworkAdKind::Rewarded, RewardedAdUnitId, {},
                    [self](std::shared_ptr<services::NetworkFullScreenAd> ad, std::optional<std::string> error) {
                        AdmobManager* manager = self.Get();
                        if (!manager) return;
                        if (error) {
                            engine::Log::Diagnostic("Rewarded ad failed to load an ad with error : " + *error);
                            return;
                        }
                        if (!ad) {
                            engine::Log::Diagnostic(
                                "Unexpected error: Rewarded load event fired with null ad and null error.");
                            return;
                        }
                        engine::Log::Info("Rewarded ad loaded with response : " + ad->ResponseInfo());
                        manager->_rewardedAd = std::move(ad);
                        manager->RegisterRewardedEvents();
                    });
}

void AdmobManager::ShowRewarded(Action callBack) {
    if (_rewardedAd && _rewardedAd->CanShowAd()) {
        engine::Log::Info("Showing rewarded ad.");
        // The callback travels with this one show and runs when the reward is granted, not when
        // the ad closes. If no ad is ready it is dropped and only a load is started.
        _rewardedAd->Show([callBack = std::move(callBack)](double amount, const std::string& type) {
            if (callBack) callBack();
            engine::Log::Info("Rewarded ad granted a reward: " + std::to_string(amount) + " " + type);
        });
        return;
    }
    LoadRewardedAd();
    engine::Log::Diagnostic("Rewarded ad is not ready yet.");
}

void AdmobManager::DestroyRewarded() {
    if (!_rewardedAd) return;
    engine::Log::Info("Destroying rewarded ad.");
    _rewardedAd->Destroy();
    _rewardedAd.reset();
}

void AdmobManager::RegisterRewardedEvents() {
    _rewardedAd->OnAdPaid = [](std::int64_t value, const std::string& currency) {
        engine::Log::Info("Rewarded ad paid " + Micros(value) + " " + currency + ".");
    };
    _rewardedAd->OnAdImpressionRecorded = [] { engine::Log::Info("Rewarded ad recorded an impression."); };
    _rewardedAd->OnAdClicked = [] { engine::Log::Info("Rewarded ad was clicked."); };
    _rewardedAd->OnAdFullScreenContentOpened = [] { engine::Log::Info("Rewarded ad full screen content opened."); };
    _rewardedAd->OnAdFullScreenContentClosed = [] { engine::Log::Info("Rewarded ad full screen content closed."); };
    _rewardedAd->OnAdFullScreenContentFailed = [](const std::string& error) {
        engine::Log::Diagnostic("Rewarded ad failed to open full screen content with error : " + error);
    };
}
