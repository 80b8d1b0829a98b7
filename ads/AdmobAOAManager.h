#pragma once

#include "platform/engine/component.h"

#include <chrono>
#include <memory>

namespace services {
class NetworkFullScreenAd;
}

// The second ad network's app-open ad: loaded when the network is ready and after every close,
// shown when AdsManager's pacing allows, and never once it is four hours old.
class AdmobAOAManager : public engine::Behaviour<AdmobAOAManager> {
  public:
    static AdmobAOAManager* I;
    static constexpr std::chrono::hours TIMEOUT{4};

    void LoadAd();
    void ShowAd();
    void DestroyAd();
    void LogResponseInfo();

    bool HasAd() const { return _appOpenAd != nullptr; }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void RegisterEventHandlers();
    std::chrono::system_clock::time_point LocalNow() const;

    // Device local time: the ad goes stale by the player's clock, as on a phone.
    std::chrono::system_clock::time_point _expireTime{};
    std::shared_ptr<services::NetworkFullScreenAd> _appOpenAd;
};
