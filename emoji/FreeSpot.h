#pragma once

#include <span>

#include "platform/engine/math.h"

namespace Emoji {

// Where a piece of `size` can settle near `wanted` (its centre; everything in one frame): the
// nearest place, on a lattice of `step` around `wanted`, whose rect lies inside `bounds` and
// overlaps none of `taken`. With no such place (a full workspace), the place inside `bounds` that
// the rects of `taken` cover least, the nearest of those.
engine::Vec2 FreeSpotNear(engine::Vec2 wanted, engine::Vec2 size, const engine::Rect& bounds,
                          std::span<const engine::Rect> taken, float step);

}  // namespace Emoji
