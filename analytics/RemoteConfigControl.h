#pragma once

#include "platform/engine/component.h"
#include "platform/engine/static_event.h"
#include "platform/services/vendors/remote_config_service.h"

#include <string>

// The remote switches, timers and ad-unit ids. Readers take the fields of Instance at the moment
// they need them. The last fetched values are kept in the save store, so they apply from the
// first frame of the next run and offline.
class RemoteConfigControl : public engine::Behaviour<RemoteConfigControl> {
  public:
    static RemoteConfigControl* Instance;
    // Raised after every fetch completion, whatever its outcome.
    static engine::StaticEvent OnFetchDone;

    bool open_ad_on_off = true;
    bool offline_play_on_off = true;
    bool inter_ad_on_off = true;
    bool collapsible_ad_on_off = true;
    bool little_mode_on_off = true;
    bool emoji_mode_on_off = true;
    int inter_ad_capping_time = 15;
    int inter_ad_loop_time = 30;
    int time_pause_to_show_AOA = 15;
    int open_ad_capping_time = 30;
    int level_show_rate = 2;
    int time_refresh_banner = 30;
    int time_auto_close_collap_banner = 6;
    std::string OPEN_AD_UNIT_ID;
    std::string OPEN_AD_UNIT_ID_IOS;
    std::string NATIVE_AD_UNIT_ID;
    std::string NATIVE_AD_UNIT_ID_IOS;
    std::string BANNER_AD_UNIT_ID_COLLAPSIBLE_IOS;
    std::string BANNER_AD_UNIT_ID_COLLAPSIBLE;

    RemoteConfigControl();

    // Registers the current values as the service's defaults and fetches. Called once the
    // analytics platform is ready.
    void Init();
    void FetchDataAsync();

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void OnFetchCompleted(services::FetchOutcome outcome);
    void LoadFromStore();
    void ReadBack(const services::RemoteConfigService& service);
    void SaveToStore();
};
