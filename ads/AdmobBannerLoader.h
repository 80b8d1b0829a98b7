#pragma once

#include "platform/engine/component.h"

#include <functional>
#include <memory>
#include <string>

namespace services {
class NetworkBannerView;
}

// Loads and shows the second ad network's banner at the bottom of the screen (the collapsible
// kind when `_isCollapsible`). AdmobManager decides when.
class AdmobBannerLoader : public engine::Behaviour<AdmobBannerLoader> {
  public:
    // Scene setting: ask for the collapsible kind of banner.
    bool _isCollapsible = true;

    std::function<void()> OnLoadFail;
    std::function<void()> OnLoadSuccess;

    AdmobBannerLoader();

    void SetID(const std::string& id);
    const std::string& ID() const { return _bannerAdUnitId; }

    void CreateBannerView();
    void LoadBanner();
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    bool HasBannerView() const { return _bannerView != nullptr; }

  protected:
    void OnDestroy() override;

  private:
    void ListenToAdEvents();

    std::string _bannerAdUnitId;
    std::shared_ptr<services::NetworkBannerView> _bannerView;
};
