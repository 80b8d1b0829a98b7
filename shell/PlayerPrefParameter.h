#pragma once

#include <string_view>

// Save-store keys of the three player switches.
struct PlayerPrefParameter {
    static constexpr std::string_view SOUND = "sound";
    static constexpr std::string_view MUSIC = "music";
    static constexpr std::string_view VIBRATION = "vibration";
};
