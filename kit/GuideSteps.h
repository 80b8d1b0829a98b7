#pragma once

namespace engine {
class GameObject;
class HoleTracker;
}  // namespace engine

namespace kit {

// The steps both modes' tutorial guide masks take alike. Each one redraws the hole at once: a step
// can begin after the frame's updates (from a sequence), and a mask switched on then has its first
// late update only after the next frame's touches are read, so without it a press could meet the
// old hole.

// Redraws the mask's hole now; nothing without a mask.
void RedrawHole(engine::HoleTracker* mask);

// The area the mask's hole is cut over, or null.
engine::GameObject* HoleArea(engine::HoleTracker* mask);

// Makes `area` the mask's hole and what it follows, and shows it; the caller retires the previous
// area and then redraws the hole.
void MoveHoleTo(engine::HoleTracker& mask, engine::GameObject& area);

// Stretches the mask's overlay over its parent from the bottom edge up to `top`, a share of the
// parent's height (1: the whole screen), and redraws the hole.
void CoverFromBottom(engine::GameObject& overlay, float top, engine::HoleTracker* mask);

}  // namespace kit
