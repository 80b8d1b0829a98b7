#pragma once

#include <cstdint>
#include <optional>

#include "platform/engine/math.h"
#include "platform/engine/tween.h"

namespace engine {

class GameObject;
class RectTransform;

// Tweens of an object's rect transform. The object is the target: Kill(object) stops them and they
// end quietly when it is destroyed.
TweenHandle TweenScale(GameObject& object, Vec3 end, double duration);
TweenHandle TweenScale(GameObject& object, float end, double duration);
TweenHandle TweenLocalMove(GameObject& object, Vec3 end, double duration, bool snapping = false);
TweenHandle TweenLocalMoveX(GameObject& object, float end, double duration, bool snapping = false);
TweenHandle TweenLocalMoveY(GameObject& object, float end, double duration, bool snapping = false);
TweenHandle TweenAnchorPos(GameObject& object, Vec2 end, double duration, bool snapping = false);
TweenHandle TweenSizeDelta(GameObject& object, Vec2 end, double duration);

struct ShakeSettings {
    float strength = 100;               // largest offset, canvas units
    int vibrato = 10;                   // direction changes per second
    float randomness = 90;              // degrees a new direction may stray from the opposite of the last
    bool snapping = false;              // whole units only
    bool fade_out = true;               // offsets shrink towards the end
    std::optional<std::uint32_t> seed;  // none: the world's tween randomness
};

// Shakes the anchored position around where it is at the first step and ends exactly there.
TweenHandle ShakeAnchorPos(GameObject& object, double duration, const ShakeSettings& settings = {});
inline TweenHandle ShakeAnchorPos(GameObject& object, double duration, float strength, int vibrato = 10,
                                  float randomness = 90, bool snapping = false, bool fade_out = true) {
    return ShakeAnchorPos(object, duration,
                          ShakeSettings{strength, vibrato, randomness, snapping, fade_out, {}});
}

}  // namespace engine
