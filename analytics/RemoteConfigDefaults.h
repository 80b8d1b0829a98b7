#pragma once

#include <string_view>

// Built-in values of the remote settings, used until a fetch has succeeded once. The ad-unit ids
// are build settings (CMake cache variables MIXMERGE_*_AD_UNIT_ID*).
struct RemoteConfigDefaults {
    static constexpr bool open_ad_on_off = true;
    static constexpr bool offline_play_on_off = true;
    static constexpr bool inter_ad_on_off = true;
    static constexpr bool collapsible_ad_on_off = true;
    static constexpr bool little_mode_on_off = true;
    static constexpr bool emoji_mode_on_off = true;

    static constexpr int inter_ad_capping_time = 15;
    static constexpr int inter_ad_loop_time = 30;
    static constexpr int time_pause_to_show_AOA = 15;
    static constexpr int open_ad_capping_time = 30;
    static constexpr int level_show_rate = 2;
    static constexpr int time_refresh_banner = 30;
    static constexpr int time_auto_close_collap_banner = 6;

    static std::string_view OPEN_AD_UNIT_ID();
    static std::string_view OPEN_AD_UNIT_ID_IOS();
    static std::string_view NATIVE_AD_UNIT_ID();
    static std::string_view NATIVE_AD_UNIT_ID_IOS();
    static std::string_view BANNER_AD_UNIT_ID_COLLAPSIBLE_IOS();
    static std::string_view BANNER_AD_UNIT_ID_COLLAPSIBLE();
};
