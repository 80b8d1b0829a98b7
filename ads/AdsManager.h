#pragma once

#include "ads/TypeAds.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/static_event.h"
#include "platform/services/vendors/ad_view_position.h"
#include "shell/GameType.h"

#include <chrono>
#include <functional>
#include <string>

namespace engine {
class GameObject;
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

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

  private:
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
};
