#pragma once

#include <string_view>

// Save-store keys shared by more than one screen. The strings are on players' disks: never change
// them, misspellings included.
struct KeyES3Manager {
    static constexpr std::string_view KeyTuT = "KeyTuT";
    static constexpr std::string_view KeyShowAds = "KeyShowAds";
    static constexpr std::string_view Little_KeyDataMergeSuccessfully = "Little_KeyDataMergeSuccessfully";
    static constexpr std::string_view Little_KeyDataUser = "Little_KeyDataUser";
    static constexpr std::string_view KeyDataElementMenu = "DataElementMenu";
    static constexpr std::string_view KeyDataElementFavorite = "DataElementFavorite";
    static constexpr std::string_view KeyFistOpenGame = "KeyFistOpenGame";
    static constexpr std::string_view Emoiji_KeyDataMergeSuccessfully = "Emoiji_KeyDataMergeSuccessfully";
    static constexpr std::string_view Emoiji_KeyDataUser = "Emoiji_KeyDataUser";
    static constexpr std::string_view KeyDataUnLock = "KeyDataUnLock";
};
