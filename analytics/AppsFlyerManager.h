#pragma once

#include "platform/engine/component.h"

#include <memory>
#include <string>

namespace services {
class ConversionListener;
}

// Starts the attribution service once the ad-mediation service is up, and listens for its
// conversion data.
class AppsFlyerManager : public engine::Behaviour<AppsFlyerManager> {
  public:
    static AppsFlyerManager* Instance;

    // The attribution service's developer key: a setting, never part of the code.
    std::string devKey;
    std::string appID;

    void Init();

    void onConversionDataSuccess(const std::string& conversionData);
    void onConversionDataFail(const std::string& error);
    void onAppOpenAttribution(const std::string& attributionData);
    void onAppOpenAttributionFailure(const std::string& error);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    class Listener;
    // Made afresh by Init, so a copy of this component never answers for the original.
    std::shared_ptr<services::ConversionListener> listener_;
};
