#pragma once

#include <cstdint>

// Which formats of the mediation service the game initialises and loads; a set of flags.
enum class TypeAds : std::int32_t {
    Banner = 1,
    Inters = 2,
    Rewarded = 4,
    Mrec = 8,
};

constexpr TypeAds operator|(TypeAds a, TypeAds b) {
    return static_cast<TypeAds>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}

constexpr TypeAds& operator|=(TypeAds& a, TypeAds b) {
    return a = a | b;
}

constexpr bool HasFlag(TypeAds set, TypeAds flag) {
    return (static_cast<std::int32_t>(set) & static_cast<std::int32_t>(flag)) != 0;
}
