#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/easing.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/sequence.h"
#include "platform/engine/timed_work.h"
#include "platform/engine/world_system.h"

namespace engine {

class GameObject;
class TweenManager;
class World;

// Restart: every loop starts again from the start value. Yoyo: every other loop runs backwards.
enum class LoopType { Restart, Yoyo };

namespace detail {
struct TweenCore;
}

// Names one tween. The setters are meant to be chained right after the tween is made:
//   TweenScale(object, 1, 0.2).SetEase(Ease::OutBack).OnComplete([h] { ... });
// A default handle names none; every call on a handle whose tween is gone does nothing.
class TweenHandle {
  public:
    TweenHandle() = default;

    // Still running: not killed, not completed, and its target still exists.
    bool IsActive() const;
    // Stops the tween. With `complete`, it first jumps to its end value and runs its on-complete
    // (not for infinite loops, which have no end).
    void Kill(bool complete = false) const;
    void Complete() const { Kill(true); }
    bool IsNull() const { return id_ == 0; }

    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetDelay(double seconds);
    // `loops` plays in all; -1 loops forever.
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Scaled follows the game clock (frozen at time scale 0); Unscaled follows real time.
    TweenHandle& SetUpdate(TimeMode clock);
    TweenHandle& OnUpdate(std::function<void()> callback);
    TweenHandle& OnComplete(std::function<void()> callback);

    bool operator==(const TweenHandle& other) const { return id_ == other.id_; }

  private:
    friend class TweenManager;
    TweenHandle(TweenManager* manager, std::weak_ptr<void> alive, std::uint64_t id)
        : manager_(manager), alive_(std::move(alive)), id_(id) {}
    detail::TweenCore* Core() const;

    TweenManager* manager_ = nullptr;
    std::weak_ptr<void> alive_;
    std::uint64_t id_ = 0;
};

// The world's running tweens, stepped once per frame in the Tweens phase. A tween keeps its target as
// an id and ends quietly (no callbacks) once the target is destroyed. Its progress comes from the
// clock, not from summed frame deltas: it starts at the moment it is made (after its delay) and
// takes its start values at its first step. Callbacks may kill any tween, this one included, or
// make new ones during a step; new tweens take their first step at the next frame.
class TweenManager final : public WorldSystem {
  public:
    // Reads the target's start values (at the first step), and writes a value for an eased t.
    using Startup = std::function<void(EngineObject* target)>;
    using Apply = std::function<void(EngineObject* target, float eased)>;

    explicit TweenManager(World& world);
    ~TweenManager() override;

    static TweenManager& Of(World& world);
    // The world a target lives in (the current world for targets that are neither objects nor
    // components, or for none).
    static TweenManager& For(const EngineObject* target);

    TweenHandle Add(const EngineObject* target, double duration, Startup startup, Apply apply);

    // Kills every tween of `target` (an object or component); returns how many.
    std::size_t Kill(const EngineObject* target, bool complete = false);
    // Kills every tween whose target is `subtree` or lies in it (its objects and their components).
    std::size_t KillAllIn(const GameObject& subtree, bool complete = false);

    std::size_t ActiveCount() const;
    std::size_t ActiveCount(const EngineObject* target) const;

    // Randomness of shakes that ask for no seed of their own.
    void SetRandomSeed(std::uint32_t seed) { random_.seed(seed); }
    std::mt19937& Random() { return random_; }

  private:
    friend class TweenHandle;
    void Step();
    void Advance(detail::TweenCore& tween);
    void Finish(detail::TweenCore& tween, bool complete);
    // The tween's live target (null for a tween without one); false, and the tween dies quietly,
    // when its target is gone.
    bool TargetOrDie(detail::TweenCore& tween, EngineObject*& target);
    bool IsLive(const detail::TweenCore& tween) const;
    double Now(TimeMode clock) const;

    World& world_;
    detail::WorkList<detail::TweenCore> tweens_;
    int callback_ = 0;
    int stepping_ = 0;
    std::mt19937 random_{5489u};
};

// Value tweens on a getter/setter pair. `target` is what the values belong to: the tween dies with
// it and is found by Kill(target). It may be null for tweens that belong to nothing.
TweenHandle TweenFloat(const EngineObject* target, std::function<float()> getter,
                       std::function<void(float)> setter, float end, double duration);
TweenHandle TweenColor(const EngineObject* target, std::function<Color()> getter,
                       std::function<void(Color)> setter, Color end, double duration);
// Only the alpha channel moves; the colour is read afresh every step so other changes survive.
TweenHandle TweenAlpha(const EngineObject* target, std::function<Color()> getter,
                       std::function<void(Color)> setter, float end_alpha, double duration);
// Types `end` in over the duration, replacing the text there was. With `rich_text`, markup tags
// take no time and appear whole.
TweenHandle TweenText(const EngineObject* target, std::function<std::string()> getter,
                      std::function<void(std::string)> setter, std::string end, double duration,
                      bool rich_text = true);
// A number running from `from` to `to`, handed to `on_value` every step.
TweenHandle TweenValue(float from, float to, double duration, std::function<void(float)> on_value,
                       const EngineObject* target = nullptr);

// Kills every tween of `target`; returns how many.
std::size_t KillTweens(const EngineObject* target, bool complete = false);

// Waits until the tween completes or is killed.
Wait WaitForTween(TweenHandle tween);

}  // namespace engine
