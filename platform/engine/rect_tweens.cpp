/*
 * Builds tweens that move, scale, resize or shake an object's rect transform. The plain tweens go
 * through TweenTransform, which gives the world's TweenManager two callbacks: one stores the
 * starting value, the other blends from it to the end value and writes the result. Both share that
 * start through a shared pointer, so it has to be captured before the first blend. The shake
 * instead computes its whole path up front, then replays it as offsets from a captured origin.
 */
#include "platform/engine/rect_tweens.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/engine/game_object.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// The cast is unchecked. It holds because the target registered with the manager in this code is a
// GameObject.
RectTransform& TransformOf(EngineObject* target) {
    return static_cast<GameObject*>(target)->Transform();
}

// std::round takes halves away from zero, so 2.5 becomes 3 and -2.5 becomes -3.
float Snap(float value, bool snapping) {
    return snapping ? std::round(value) : value;
}

// T is deduced from the end value, so it must be default constructible and the getter's result
// must convert to it. The start is read inside the callback rather than here, so changes made
// before that callback runs still count.
template <class T, class Get, class Set>
TweenHandle TweenTransform(GameObject& object, T end, double duration, Get get, Set set) {
    auto start = std::make_shared<T>();
    return TweenManager::For(&object).Add(
        &object, duration, [start, get](EngineObject* target) { *start = get(TransformOf(target)); },
        [start, end, set](EngineObject* target, float t) { set(TransformOf(target), *start, end, t); });
}

// One axis of the local position moves; the other two stay wherever the game puts them meanwhile.
TweenHandle TweenLocalMoveAxis(GameObject& object, float Vec3::*axis, float end, double duration, bool snapping) {
    return TweenTransform(
        object, end, duration, [axis](RectTransform& rect) { return rect.LocalPosition().*axis; },
        [axis, snapping](RectTransform& rect, float from, float to, float t) {
            // The position is read afresh at each step, so an X tween and a Y tween can run
            // together without undoing each other. Moving from 10 to 20 at t 0.25 gives 12.5,
            // which snaps to 13.
            Vec3 at = rect.LocalPosition();
            at.*axis = Snap(from + (to - from) * t, snapping);
            rect.SetLocalPosition(at);
        });
}

// Uniform in [low, high), the same on every platform (the standard distributions are not).
float Uniform(std::mt19937& random, float low, float high) {
    // The generator yields 32 bits and the division by 2^32 turns them into a fraction: a draw of
    // 2147483648 is 0.5, which for -90 to 90 gives 0. One call uses up one draw.
    return low + (high - low) * static_cast<float>(static_cast<double>(random()) / 4294967296.0);
}

}  // namespace

TweenHandle TweenScale(GameObject& object, Vec3 end, double duration) {
    return TweenTransform(
        object, end, duration, [](RectTransform& rect) { return rect.LocalScale(); },
        [](RectTransform& rect, Vec3 from, Vec3 to, float t) {
            rect.SetLocalScale(Vec3::Lerp(from, to, t));
        });
}

TweenHandle TweenScale(GameObject& object, float end, double duration) {
    return TweenScale(object, Vec3{end, end, end}, duration);
}

TweenHandle TweenLocalMove(GameObject& object, Vec3 end, double duration, bool snapping) {
    return TweenTransform(
        object, end, duration, [](RectTransform& rect) { return rect.LocalPosition(); },
        [snapping](RectTransform& rect, Vec3 from, Vec3 to, float t) {
            Vec3 at = Vec3::Lerp(from, to, t);
            // Rounding touches just the written value. The blend itself keeps using the unrounded
            // start and end, so rounding errors do not build up from step to step.
            rect.SetLocalPosition({Snap(at.x, snapping), Snap(at.y, snapping), Snap(at.z, snapping)});
        });
}

TweenHandle TweenLocalMoveX(GameObject& object, float end, double duration, bool snapping) {
    return TweenLocalMoveAxis(object, &Vec3::x, end, duration, snapping);
}

TweenHandle TweenLocalMoveY(GameObject& object, float end, double duration, bool snapping) {
    return TweenLocalMoveAxis(object, &Vec3::y, end, duration, snapping);
}

TweenHandle TweenAnchorPos(GameObject& object, Vec2 end, double duration, bool snapping) {
    return TweenTransform(
        object, end, duration, [](RectTransform& rect) { return rect.AnchoredPosition(); },
        [snapping](RectTransform& rect, Vec2 from, Vec2 to, float t) {
            Vec2 at = Vec2::Lerp(from, to, t);
            rect.SetAnchoredPosition({Snap(at.x, snapping), Snap(at.y, snapping)});
        });
}

TweenHandle TweenSizeDelta(GameObject& object, Vec2 end, double duration) {
    return TweenTransform(
        object, end, duration, [](RectTransform& rect) { return rect.SizeDelta(); },
        [](RectTransform& rect, Vec2 from, Vec2 to, float t) { rect.SetSizeDelta(Vec2::Lerp(from, to, t)); });
}

TweenHandle ShakeAnchorPos(GameObject& object, double duration, const ShakeSettings& settings) {
    TweenManager& manager = TweenManager::For(&object);
    std::mt19937 own_random(settings.seed.value_or(0));
    // The reference may point at a local generator, which is fine because the draws happen before
    // this function returns; the callbacks must not use it. Without a seed, the draws advance the
    // manager's shared generator.
    std::mt19937& random = settings.seed ? own_random : manager.Random();

    // The path: `count` points, each heading roughly opposite to the last, the last one home.
    // Later legs last longer, so the shake settles rather than stops.
    const int count = std::max(2, static_cast<int>(settings.vibrato * duration));
    struct Leg {
        Vec2 to;
        float ends_at;  // fraction of the whole duration
    };
    auto legs = std::make_shared<std::vector<Leg>>();
    float magnitude = settings.strength;
    // With strength 100 and 5 legs the decay is 20, so the fading offsets are 100, 80, 60 and 40,
    // and the fifth leg goes home.
    const float decay = settings.strength / static_cast<float>(count);
    float angle = Uniform(random, 0, 360);
    float weight_sum = 0;
    // Leg i weighs i + 1. Five legs weigh 15 together and end at 1/15, 3/15, 6/15, 10/15 and 1 of
    // the duration.
    for (int i = 0; i < count; ++i) weight_sum += static_cast<float>(i + 1);
    float elapsed = 0;
    for (int i = 0; i < count; ++i) {
        Vec2 to{};
        if (i < count - 1) {
            // The angle may leave 0 to 360, which does not matter to sine and cosine. From 30
            // degrees with randomness 90, the next heading lies between -240 and -60.
            if (i > 0) angle = angle - 180 + Uniform(random, -settings.randomness, settings.randomness);
            const float radians = angle * kPi / 180;
            to = Vec2{std::cos(radians), std::sin(radians)} * magnitude;
            if (settings.fade_out) magnitude -= decay;
        }
        elapsed += static_cast<float>(i + 1) / weight_sum;
        // The last end is set to exactly 1, since the summed fractions may round to slightly less
        // and leave t = 1 beyond the path.
        legs->push_back({to, i == count - 1 ? 1.f : elapsed});
    }

    auto origin = std::make_shared<Vec2>();
    const bool snapping = settings.snapping;
    return manager
        .Add(
            &object, duration,
            [origin](EngineObject* target) { *origin = TransformOf(target).AnchoredPosition(); },
            [origin, legs, snapping](EngineObject* target, float t) {
                Vec2 from{};
                float begins_at = 0;
                Vec2 offset = legs->back().to;
                // The leg is searched from the start at each step, so no progress is kept between
                // steps. With the five legs above, t = 0.3 falls in the third (0.2 to 0.4),
                // halfway between its two points.
                for (const Leg& leg : *legs) {
                    if (t <= leg.ends_at) {
                        const float span = leg.ends_at - begins_at;
                        const float u = span > 0 ? (t - begins_at) / span : 1;
                        offset = Vec2::Lerp(from, leg.to, u);
                        break;
                    }
                    from = leg.to;
                    begins_at = leg.ends_at;
                }
                // The offset is added to the stored origin, not to the current position, so
                // offsets do not pile up. Other changes to the anchored position during the shake
                // are overwritten.
                Vec2 at = *origin + offset;
                TransformOf(target).SetAnchoredPosition({Snap(at.x, snapping), Snap(at.y, snapping)});
            })
        .SetEase(Ease::Linear);
}

}  // namespace engine
