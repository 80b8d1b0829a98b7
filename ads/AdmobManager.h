#pragma once

#include "ads/AdmobBannerLoader.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/sequence.h"

#include <functional>
#include <memory>
#include <string>

namespace services {
class NetworkFullScreenAd;
}

// The second ad network: the collapsible banner that takes turns with the mediation banner, and
// (unused by any screen) an interstitial and a rewarded ad of its own.
class AdmobManager : public engine::Behaviour<AdmobManager> {
  public:
    using Action = std::function<void()>;

    static AdmobManager* Instance;

    // Scene setting: the loader of the collapsible banner.
    engine::Handle<AdmobBannerLoader> _bannerCollapsible;

    std::string InterstitialAdUnitId;
    static const char* const RewardedAdUnitId;

    AdmobManager();

    bool IsBannerShowing() const { return _isBannerShowing; }
    bool IsCollapsibleShow() const { return _isCollapsibleShow; }

    // Once the network has initialised.
    void Init();
    // A banner is wanted on screen: the cycle starts over.
    void ShowBanner();
    // Starts the cycle over, but only while a banner is wanted.
    void ReloadBanner();
    // Takes every banner off the screen.
    void HideBanner();

    bool IsCanShowInterstitial() const;
    void LoadInterstitialAd();
    void ShowInterstitial(Action callBackClose);
    void DestroyInterstitial();
    void LoadRewardedAd();
    void ShowRewarded(Action callBack);
    void DestroyRewarded();

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void StartBannerCycle();
    void StopSequences();
    engine::Sequence RefreshBanner();
    engine::Sequence SwitchBackToMediationBanner();
    void OnBannerLoadSuccess();
    void OnBannerLoadFail();
    void OnShowMrec();
    void RegisterInterstitialEvents();
    void RegisterRewardedEvents();

    std::shared_ptr<services::NetworkFullScreenAd> _interstitialAd;
    std::shared_ptr<services::NetworkFullScreenAd> _rewardedAd;
    Action _callBackCloseInters;
    bool _isInitialized = false;
    bool _isBannerShowing = false;
    bool _isCollapsibleShow = false;
};
