#pragma once

#include "platform/engine/component.h"

#include <chrono>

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

  protected:
    void Awake() override;
    void OnDestroy() override;
};
