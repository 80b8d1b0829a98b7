/*
 * Runs timed animations: each turns elapsed clock time into eased progress and hands it to a
 * function that writes a value. The factory functions near the end supply that apply function,
 * plus a startup function where the starting value has to be read, and add them to the manager of
 * the target's world. The manager steps its list from a frame callback, while handles look a tween
 * up by id to configure or end it. Ending a tween only marks it dead; the list drops it after the
 * outermost step.
 */
#include "platform/engine/tween.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/text_typing.h"
#include "platform/engine/timed_work.h"
#include "platform/engine/world.h"

namespace engine {

namespace detail {

// The state behind a handle. `started` records that startup has run, so looping does not read the
// starting value again. `dead` goes one way: nothing here sets it back.
struct TweenCore {
    std::uint64_t id = 0;
    OwnerRef target;

    double duration = 0;
    double delay = 0;
    // The moment on `clock` from which the delay, and after it the duration, is measured.
    double start_time = 0;
    TimeMode clock = TimeMode::Scaled;
    Ease ease = kDefaultEase;
    int loops = 1;  // -1: forever
    LoopType loop_type = LoopType::Restart;

    bool started = false;
    bool dead = false;
    bool running = false;  // inside its own step; keeps it from being compacted away

    TweenManager::Startup startup;
    TweenManager::Apply apply;
    std::function<void()> on_update;
    std::function<void()> on_complete;
};

}  // namespace detail

namespace {

using detail::kTimeTolerance;
using detail::OwnerRef;
using detail::TweenCore;

// Null, or an object that is neither component nor game object, names no world, so the current one
// is used, which may be null.
World* WorldOf(const EngineObject* target) {
    if (auto* component = dynamic_cast<const Component*>(target)) return &component->GetWorld();
    if (auto* object = dynamic_cast<const GameObject*>(target)) return &object->GetWorld();
    return World::CurrentOrNull();
}

// The eased progress a finished tween rests at: the end, except for a yoyo that came back.
float EndProgress(const TweenCore& tween) {
    // Two yoyo loops go out and back and rest at 0; three end on a forward run and rest at 1.
    if (tween.loop_type == LoopType::Yoyo && tween.loops % 2 == 0) return 0;
    return 1;
}

}  // namespace

// ---- TweenHandle ----

TweenCore* TweenHandle::Core() const {
    // The token is tested before `manager_` is touched: once the manager's list is gone, that
    // pointer dangles.
    if (id_ == 0 || alive_.expired()) return nullptr;
    TweenCore* core = manager_->tweens_.Find(id_);
    return core && !core->dead ? core : nullptr;
}

bool TweenHandle::IsActive() const {
    TweenCore* core = Core();
    // The dead flag is not enough, since the target may have gone after the last step looked at
    // it.
    return core && manager_->IsLive(*core);
}

void TweenHandle::Kill(bool complete) const {
    if (TweenCore* core = Core()) manager_->Finish(*core, complete);
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (TweenCore* core = Core()) core->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetDelay(double seconds) {
    if (TweenCore* core = Core()) core->delay = seconds > 0 ? seconds : 0;
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (TweenCore* core = Core()) {
        // Any negative count means forever, and 0 becomes 1, so a finite tween plays at least
        // once.
        core->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        core->loop_type = type;
    }
    return *this;
}

TweenHandle& TweenHandle::SetUpdate(TimeMode clock) {
    TweenCore* core = Core();
    if (core && core->clock != clock) {
        // Keep the time already run, measured on the new clock from now on.
        double elapsed = manager_->Now(core->clock) - core->start_time;
        core->clock = clock;
        // A tween started at game time 8 has run 2 s at game time 10; if real time is then 50, its
        // start becomes 48.
        core->start_time = manager_->Now(clock) - elapsed;
    }
    return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void()> callback) {
    if (TweenCore* core = Core()) core->on_update = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (TweenCore* core = Core()) core->on_complete = std::move(callback);
    return *this;
}

// ---- TweenManager ----

TweenManager::TweenManager(World& world) : world_(world) {
    callback_ = world.AddFrameCallback(FramePhase::Tweens, [this] { Step(); });
}

TweenManager::~TweenManager() {
    // The callback holds `this`, so it goes first. The list is then emptied while the other
    // members still exist, because destroying captured state may call back in.
    world_.RemoveFrameCallback(callback_);
    tweens_.Clear();
}

TweenManager& TweenManager::Of(World& world) {
    return world.GetSystem<TweenManager>();
}

TweenManager& TweenManager::For(const EngineObject* target) {
    World* world = WorldOf(target);
    return Of(world ? *world : World::Current());
}

double TweenManager::Now(TimeMode clock) const {
    return detail::ClockNow(world_.GetTime(), clock);
}

// Startup is not run here. It waits for the first step past the delay, or for a completing kill,
// so the starting value is the one found at that moment.
TweenHandle TweenManager::Add(const EngineObject* target, double duration, Startup startup, Apply apply) {
    auto tween = std::make_unique<TweenCore>();
    tween->target = OwnerRef(target);
    tween->duration = duration > 0 ? duration : 0;
    tween->start_time = Now(TimeMode::Scaled);
    tween->startup = std::move(startup);
    tween->apply = std::move(apply);
    return TweenHandle(this, tweens_.AliveToken(), tweens_.Add(std::move(tween)));
}

bool TweenManager::IsLive(const TweenCore& tween) const {
    return !tween.dead && tween.target.Alive();
}

// Returns false when the tween had a target that is now gone, and marks it dead without calling
// on-complete. A tween made without a target passes with a null pointer, which its startup and
// apply must accept.
bool TweenManager::TargetOrDie(TweenCore& tween, EngineObject*& target) {
    target = nullptr;
    if (tween.target.IsNone()) return true;
    target = tween.target.Live();
    if (!target) tween.dead = true;
    return target != nullptr;
}

void TweenManager::Advance(TweenCore& tween) {
    EngineObject* target = nullptr;
    if (!TargetOrDie(tween, target)) return;
    const double elapsed = Now(tween.clock) - tween.start_time - tween.delay;
    if (elapsed + kTimeTolerance < 0) return;
    if (!tween.started) {
        tween.started = true;
        if (tween.startup) tween.startup(target);
    }
    bool finished = false;
    // An endless tween of zero duration takes neither branch below and applies its end value on
    // every step.
    float progress = 1;
    // The end is tested before the loop is worked out, so the last step lands on the resting value
    // and not at the start of one loop too many. With duration 0.5 and 3 loops that happens 1.5 s
    // after the delay.
    if (tween.loops >= 0 &&
        (tween.duration <= 0 || elapsed + kTimeTolerance >= tween.duration * tween.loops)) {
        finished = true;
        progress = EndProgress(tween);
    } else if (tween.duration > 0) {
        // Duration 2 and elapsed 5 give loop 2 and progress (5 - 4) / 2 = 0.5. The tolerance can
        // reach the next loop a hair early, which makes the remainder negative; the max holds it
        // at 0.
        const double loop = std::floor((elapsed + kTimeTolerance) / tween.duration);
        progress = static_cast<float>(std::max(0.0, elapsed - loop * tween.duration) / tween.duration);
        // Odd yoyo loops run backwards: 0.25 into loop 1 becomes 0.75.
        if (tween.loop_type == LoopType::Yoyo && std::fmod(loop, 2.0) == 1.0) progress = 1 - progress;
    }
    if (tween.apply) tween.apply(target, Evaluate(tween.ease, progress));
    if (tween.on_update) tween.on_update();
    // A callback may have killed the tween just now; going on would report completion for a
    // cancelled tween, or twice for a completed one.
    if (tween.dead || !finished) return;
    tween.dead = true;
    if (tween.on_complete) tween.on_complete();
}

void TweenManager::Finish(TweenCore& tween, bool complete) {
    if (tween.dead) return;
    // An endless tween has no resting value, so completing it just stops it, with no last apply
    // and no on-complete.
    if (!complete || tween.loops < 0) {
        tween.dead = true;
        return;
    }
    EngineObject* target = nullptr;
    if (!TargetOrDie(tween, target)) return;
    // Dead before the callbacks, so a callback that kills it again does nothing.
    tween.dead = true;
    // A tween completed during its delay has not read its starting value yet, and apply blends
    // from that value.
    if (!tween.started) {
        tween.started = true;
        if (tween.startup) tween.startup(target);
    }
    if (tween.apply) tween.apply(target, Evaluate(tween.ease, EndProgress(tween)));
    if (tween.on_complete) tween.on_complete();
}

void TweenManager::Step() {
    // A callback may step again from inside a step. Compacting only when the outermost step ends
    // keeps the indices of the outer loops valid.
    ++stepping_;
    // Tweens made during the step take their first step next frame.
    const std::size_t count = tweens_.Size();
    for (std::size_t i = 0; i < count; ++i) {
        // The list stores pointers, so this reference survives callbacks that add tweens and make
        // the list grow.
        TweenCore& tween = tweens_[i];
        if (tween.dead || tween.running) continue;
        tween.running = true;
        Advance(tween);
        tween.running = false;
    }
    if (--stepping_ == 0) tweens_.Compact([](const TweenCore& tween) { return tween.dead; });
}

// The size is read again on each pass, so a tween that an on-complete adds for the same target is
// ended too. The result counts tweens ended, whether or not they reached completion.
std::size_t TweenManager::Kill(const EngineObject* target, bool complete) {
    if (!target) return 0;
    const ObjectId id = target->Id();
    std::size_t killed = 0;
    // By index: an on-complete may add tweens while this runs.
    for (std::size_t i = 0; i < tweens_.Size(); ++i) {
        TweenCore& tween = tweens_[i];
        if (tween.dead || tween.target.Id() != id) continue;
        Finish(tween, complete);
        ++killed;
    }
    return killed;
}

// Goes by the hierarchy as it stands at the call. Tweens without a target, or whose target no
// longer resolves, match nothing.
std::size_t TweenManager::KillAllIn(const GameObject& subtree, bool complete) {
    std::size_t killed = 0;
    for (std::size_t i = 0; i < tweens_.Size(); ++i) {
        TweenCore& tween = tweens_[i];
        if (tween.dead || !tween.target.IsIn(subtree)) continue;
        Finish(tween, complete);
        ++killed;
    }
    return killed;
}

std::size_t TweenManager::ActiveCount() const {
    std::size_t count = 0;
    // Dead tweens, and those whose target has gone, stay listed until a step compacts them, so the
    // list's size would count too many.
    for (const auto& tween : tweens_) count += IsLive(*tween) ? 1 : 0;
    return count;
}

std::size_t TweenManager::ActiveCount(const EngineObject* target) const {
    if (!target) return 0;
    std::size_t count = 0;
    for (const auto& tween : tweens_) count += tween->target.Id() == target->Id() && IsLive(*tween) ? 1 : 0;
    return count;
}

// ---- value tweens ----

namespace {

template <class T, class Lerp>
TweenHandle TweenBetween(const EngineObject* target, std::function<T()> getter, std::function<void(T)> setter,
                         T end, double duration, Lerp lerp) {
    // Startup writes the starting value and apply reads it, so both functions share it through
    // this pointer. Without a getter it is T's default value.
    auto start = std::make_shared<T>();
    return TweenManager::For(target).Add(
        target, duration, [start, getter](EngineObject*) { *start = getter ? getter() : T{}; },
        [start, end, setter, lerp](EngineObject*, float t) {
            if (setter) setter(lerp(*start, end, t));
        });
}

}  // namespace

TweenHandle TweenFloat(const EngineObject* target, std::function<float()> getter,
                       std::function<void(float)> setter, float end, double duration) {
    return TweenBetween<float>(target, std::move(getter), std::move(setter), end, duration,
                               [](float a, float b, float t) { return a + (b - a) * t; });
}

TweenHandle TweenColor(const EngineObject* target, std::function<Color()> getter,
                       std::function<void(Color)> setter, Color end, double duration) {
    return TweenBetween<Color>(target, std::move(getter), std::move(setter), end, duration, &Color::Lerp);
}

TweenHandle TweenAlpha(const EngineObject* target, std::function<Color()> getter,
                       std::function<void(Color)> setter, float end_alpha, double duration) {
    auto start = std::make_shared<float>(0.f);
    return TweenManager::For(target).Add(
        target, duration, [start, getter](EngineObject*) { *start = getter ? getter().a : 0.f; },
        [start, end_alpha, getter, setter](EngineObject*, float t) {
            if (!getter || !setter) return;
            // The color is read afresh on each step and only its alpha replaced, so changes made
            // elsewhere to the other channels survive.
            Color color = getter();
            color.a = *start + (end_alpha - *start) * t;
            setter(color);
        });
}

TweenHandle TweenText(const EngineObject* target, std::function<std::string()> getter,
                      std::function<void(std::string)> setter, std::string end, double duration,
                      bool rich_text) {
    auto start = std::make_shared<std::string>();
    return TweenManager::For(target).Add(
        target, duration, [start, getter](EngineObject*) { *start = getter ? getter() : std::string(); },
        [start, end = std::move(end), setter, rich_text](EngineObject*, float t) {
            // TypeText limits t to 0..1, so progress beyond that range shows the full end text or
            // the start text.
            if (setter) setter(TypeText(*start, end, t, rich_text));
        });
}

TweenHandle TweenValue(float from, float to, double duration, std::function<void(float)> on_value,
                       const EngineObject* target) {
    // No startup is needed, as the starting value is given. Without a target the tween goes to the
    // current world and no owner's end can stop it.
    return TweenManager::For(target).Add(target, duration, nullptr,
                                         [from, to, on_value = std::move(on_value)](EngineObject*, float t) {
                                             if (on_value) on_value(from + (to - from) * t);
                                         });
}

std::size_t KillTweens(const EngineObject* target, bool complete) {
    if (!target) return 0;
    return TweenManager::For(target).Kill(target, complete);
}

Wait WaitForTween(TweenHandle tween) {
    // The wait ends on a kill, the loss of the target or the end of the manager as well as on
    // completion, so resuming does not prove that the end value was reached.
    return WaitUntil([tween = std::move(tween)] { return !tween.IsActive(); });
}

}  // namespace engine
