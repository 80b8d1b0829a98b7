/*
 * Finds a place for a piece by searching a square lattice, ring by ring outwards from the wanted
 * centre moved inside the bounds. Every point that fits is scored by the area it shares with the
 * taken rects: the nearest point with none wins, otherwise the least covered one. Nothing is kept
 * between calls.
 */
#include "emoji/FreeSpot.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Emoji {

engine::Vec2 FreeSpotNear(engine::Vec2 wanted, engine::Vec2 size, const engine::Rect& bounds,
                          std::span<const engine::Rect> taken, float step) {
    // The centres a piece may have and stay wholly inside the bounds.
    const float minX = bounds.x + size.x / 2, maxX = bounds.x + bounds.w - size.x / 2;
    const float minY = bounds.y + size.y / 2, maxY = bounds.y + bounds.h - size.y / 2;
    // When the piece is wider than the bounds, minX exceeds maxX and std::clamp would be
    // undefined, so the middle is used. Bounds 100 wide and a piece of 140 give 70 and 30: every
    // lattice point then fails the range test below, and the start is returned.
    const auto clampX = [&](float x) { return minX <= maxX ? std::clamp(x, minX, maxX) : bounds.x + bounds.w / 2; };
    const auto clampY = [&](float y) { return minY <= maxY ? std::clamp(y, minY, maxY) : bounds.y + bounds.h / 2; };
    // A piece of 200 by 160 gets a step of 40.
    if (step <= 0) step = std::max(1.0f, std::min(size.x, size.y) / 4);
    const engine::Vec2 start{clampX(wanted.x), clampY(wanted.y)};
    const auto covered = [&](engine::Vec2 centre) {
        const engine::Rect rect{centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y};
        float area = 0;
        for (const engine::Rect& other : taken) {
            const engine::Rect overlap = rect.Intersect(other);
            area += overlap.w * overlap.h;
        }
        return area;
    };
    // Ring by ring outwards from the wanted place (a ring: the lattice points that many steps away
    // along the farther axis). Once a free place is found, only rings that can still hold a nearer
    // one are searched.
    const int rings = static_cast<int>(std::ceil(std::max(bounds.w, bounds.h) / step)) + 1;
    engine::Vec2 best = start;
    float bestCover = std::numeric_limits<float>::max();
    float bestDistance = std::numeric_limits<float>::max();
    bool free = false;
    engine::Vec2 freeAt;
    float freeDistance = std::numeric_limits<float>::max();
    for (int ring = 0; ring <= rings; ++ring) {
        // A point of ring r is at least r steps from the start, so its distance to the wanted
        // place is at least that less the start's own offset. With step 40, no offset and a free
        // place at 50, ring 1 is searched and ring 2, at 80, ends the search.
        if (free && static_cast<float>(ring) * step - (start - wanted).Length() > freeDistance) break;
        for (int i = -ring; i <= ring; ++i) {
            for (int j = -ring; j <= ring; ++j) {
                if (std::max(std::abs(i), std::abs(j)) != ring) continue;
                const engine::Vec2 centre{start.x + static_cast<float>(i) * step, start.y + static_cast<float>(j) * step};
                // The small slack keeps points on the very edge that float rounding has pushed
                // just outside.
                if (centre.x < minX - 0.01f || centre.x > maxX + 0.01f || centre.y < minY - 0.01f ||
                    centre.y > maxY + 0.01f) {
                    continue;
                }
                const float distance = (centre - wanted).Length();
                const float cover = covered(centre);
                if (cover == 0 && distance < freeDistance) {
                    free = true;
                    freeAt = centre;
                    freeDistance = distance;
                }
                if (cover < bestCover || (cover == bestCover && distance < bestDistance)) {
                    best = centre;
                    bestCover = cover;
                    bestDistance = distance;
                }
            }
        }
    }
    return free ? freeAt : best;
}

}  // namespace Emoji
