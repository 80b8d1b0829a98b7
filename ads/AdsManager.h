#pragma once

#include "ads/TypeAds.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/sequence.h"
#include "platform/engine/static_event.h"
#include "platform/services/vendors/ad_view_position.h"
#include "shell/GameType.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class GameObject;
}
namespace services {
class MediationListener;
struct MediatedAdInfo;
enum class AdFormat;
}

// The one door through which the game shows ads: interstitials, rewarded ads, the mediation
// banner and the medium rectangle (MREC) come from the ad-mediation service; app-open ads are
// paced here and shown by AdmobAOAManager. Lives on the long-lived "Services" object.
class AdsManager : public engine::Behaviour<AdsManager> {
  public:
    using Action = std::function<void()>;
    using Clock = std::chrono::system_clock;

    static AdsManager* Instance;
    // Raised each time the MREC is shown (the collapsible banner gives way to it).
    static engine::StaticEvent OnShowMREC;

    // Scene settings.
    TypeAds _typeAds = TypeAds::Banner | TypeAds::Inters | TypeAds::Rewarded | TypeAds::Mrec;
    bool _isShowBannerOnLoad = false;
    services::AdViewPosition _defaultBannerPosition = services::AdViewPosition::BottomCenter;
    bool _isShowMRECWhenIntersFailed = true;
    services::AdViewPosition _defaultMRECPosition = services::AdViewPosition::Centered;
    engine::Handle<engine::GameObject> _panelIntersFake;
    engine::Handle<engine::GameObject> _btnCloseMrecFake;
    float _timeDelayShowBtnCloseIntersFake = 5;

    // When an app-open ad last closed (UTC); the app-open network writes it.
    Clock::time_point TimeCloseAOA = Clock::time_point::min();
    // The MREC is meant to be on screen.
    bool IsMrecShow() const { return isMrecShow_; }

    // Opened once per run; read by nothing else.
    int CountOpenGame() const;
    void CountOpenGame(int value);

    // Shows an interstitial when the pacing allows. `actionDone` runs exactly once: at once when no
    // ad is shown, else when the shown ad closes or fails to display. `gameType` is accepted for
    // the callers' sake and not used.
    void ShowInterstitial(Action actionDone, const std::string& placement, GameType gameType,
                          bool ignoreCapping = false);
    // `callBack` runs only when the reward is granted.
    void ShowRewarded(Action callBack, const std::string& placement);
    bool IsReadyInterstitail() const;
    // The capping time has passed and an interstitial is ready.
    bool CanShowInterstitail() const;

    bool IsCanShowAOA() const;
    void ShowAOA(bool isFirstTime);

    void ShowBanner();
    void ShowBanner(services::AdViewPosition position);
    void HideBanner();

    void ShowMRec();
    void ShowMRec(services::AdViewPosition position);
    void HideMRec();
    // Hides the MREC but keeps IsMrecShow set, so whoever shows it again "if it was meant to be
    // on screen" brings it back.
    void ForceHideMrec();

    void TryInitAndRequestAd();
    void Init();

    bool IsRemoveAds() const;
    void RemoveAds();
    void ResetRemoveAds();

    void LoadInterstitial();
    void InitializeMRecAds();
    void LoadMREC();
    void ShowIntersFake();
    void CloseIntersFake_OnClick();

    void ShowMessage(const std::string& msg);
    bool CheckInternet() const;

    // The mediation service's own app-open format (nothing in the game uses it).
    void ShowAppOpen();
    void OnAdHiddenEvent(const std::string& adUnitId, const services::MediatedAdInfo& adInfo);

    // The mediation service's events, per format. Public as the service's handlers are.
    void OnSdkInitializedEvent();
    void OnInterstitialLoadedEvent(const std::string& adUnitId);
    void OnInterstitialLoadFailedEvent(const std::string& adUnitId, const std::string& error);
    void OnInterstitialDisplayedEvent(const std::string& adUnitId);
    void OnInterstitialAdFailedToDisplayEvent(const std::string& adUnitId, const std::string& error);
    void OnInterstitialClickedEvent(const std::string& adUnitId);
    void OnInterstitialHiddenEvent(const std::string& adUnitId);
    void OnRewardedAdLoadedEvent(const std::string& adUnitId);
    void OnRewardedAdLoadFailedEvent(const std::string& adUnitId, const std::string& error);
    void OnRewardedAdDisplayedEvent(const std::string& adUnitId);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const std::string& error);
    void OnRewardedAdClickedEvent(const std::string& adUnitId);
    void OnRewardedAdHiddenEvent(const std::string& adUnitId);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId);
    void OnBannerAdLoadedEvent(const std::string& adUnitId);
    void OnBannerAdLoadFailedEvent(const std::string& adUnitId, const std::string& error);
    void OnMRecAdLoadedEvent(const std::string& adUnitId);
    void OnMRecAdLoadFailedEvent(const std::string& adUnitId, const std::string& error);
    void OnMRecAdClickedEvent(const std::string& adUnitId);
    void OnMRecAdRevenuePaidEvent(const std::string& adUnitId);
    void OnMRecAdExpandedEvent(const std::string& adUnitId);
    void OnMRecAdCollapsedEvent(const std::string& adUnitId);
    void OnAdRevenuePaidEvent(const std::string& adUnitId, const services::MediatedAdInfo& adInfo);

    // Seconds until the next load after `attempts` failures in a row: 2, 4, ... 64, 64.
    static double RetryDelay(int attempts);
    int InterstitialRetryAttempt() const { return _interstitialRetryAttempt; }
    int BannerRetryAttempt() const { return _bannerRetryAttempt; }
    int RewardedRetryAttempt() const { return _rewardedRetryAttempt; }
    bool IsCanShowAOAWhenBackToGame() const { return _isCanShowAOAWhenBackToGame; }
    double TimeCloseIntersAds() const { return _timeCloseIntersAds; }
    bool IsMrecLoaded() const { return _isMrecLoaded; }

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

  private:
    class Listener;
    friend class Listener;

    void LoadRewardedAd();
    void LoadBannerAd();
    void SendAdEvent(const char* attributionEvent, const char* analyticsEvent, const std::string& placement);
    double GameClock() const;
    engine::Sequence IntersFakeSequence();
    bool Handles(services::AdFormat format) const;

    Action _callBackReward;
    Action _callBackInters;
    int _interstitialRetryAttempt = 0;
    int _bannerRetryAttempt = 0;
    int _rewardedRetryAttempt = 0;
    Clock::time_point _timeStartPause{};
    double _timeCloseIntersAds = -999;
    bool _isCanShowAOAWhenBackToGame = true;
    bool _isMrecLoaded = false;
    std::string _intersPlacement;
    std::string _rewardPlacement;
    services::AdViewPosition _currentMrecPos = services::AdViewPosition::Centered;
    bool isMrecShow_ = false;
    bool _isCallInit = false;
    bool _isMrecShowing = false;
    // Formats whose handlers are registered (once, when the service is ready).
    TypeAds registered_{};
    bool revenueRegistered_ = false;
    std::shared_ptr<services::MediationListener> listener_;
};
