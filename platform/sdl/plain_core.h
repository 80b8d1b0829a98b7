#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/sdl/draw_batcher.h"

struct SDL_Surface;

namespace engine {

// The part of a picture around its centre where every pixel is the same: the middle of the kit's
// white rounded square, the empty inside of a ring. A shape drawing from there needs no texture
// (one plain colour, far cheaper per pixel under a software GL driver) or, where it is clear, no
// drawing at all. A rounded square's plain part is a cross whose arms narrow towards their ends,
// so it is kept as a few rects: bands through the centre column, each a little shorter and so
// wider than the one before, and the same through the centre row. A sliced card's edge, a strip
// stretched from the middle of one side, draws from the widest band that is tall enough for it.
struct PlainCore {
    static constexpr std::size_t kMaxAreas = 10;
    std::array<PixelBox, kMaxAreas> areas;  // picture pixels: x0/y0 first pixel, x1/y1 one past the last
    std::size_t count = 0;
    Tint color;  // the pixels' straight-alpha colour
};

// Null when the surface cannot be read or is smaller than 3 x 3 pixels.
std::optional<PlainCore> FindPlainCore(SDL_Surface* surface);

// The output pixels of `rect` (whole-pixel edges) that draw only from `area` when `rect` shows
// the picture pixels `source` (x0/y0 and x1/y1 the picture coordinates at the rect's edges) with
// linear filtering: each such pixel's centre samples at least half a pixel inside `area`, so both
// pixels the filter reads on each axis lie in it. Empty when there are none, or when `source`
// runs backwards.
PixelBox PlainPart(const PixelBox& rect, const PixelBox& source, const PixelBox& area);

// The colour a plain picture pixel draws with after tinting, rounded as the GL driver rounds.
Tint Tinted(Tint picture, Tint tint);

}  // namespace engine
