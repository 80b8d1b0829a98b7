#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/ui/textures.h"

namespace kit {

// The few pictures the look is made of, drawn in code (signed distances, anti-aliased) into
// textures of the active texture set the first time they are asked for, and again for a new set.
// All are white on clear so an image's colour tints them, except the hand pointer, which carries
// its own dark outline to read on any background. Without a texture set they are invalid sprites
// and images draw plain colour.
enum class UiSprite {
    Rounded,  // a rounded square, sliced: cards, pills and circles of any size
    Shadow,   // its soft shadow, sliced the same way
    Star,
    StarOutline,
    Padlock,
    HandPointer,
    Gear,
    Home,
    Close,
    Wifi,
    SpinnerRing,
};

// Corner radius of the Rounded sprite in pixels, and how far the Shadow blurs past that corner.
inline constexpr float kRoundedPixels = 64;
inline constexpr float kShadowBlurPixels = 32;

engine::Sprite GetUiSprite(UiSprite which);

// The straight-alpha RGBA pixels (rows top to bottom) of a sprite and their size: the same
// bytes every run.
struct SpritePixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};
SpritePixels DrawUiSprite(UiSprite which);

}  // namespace kit
