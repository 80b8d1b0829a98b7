#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/sequence.h"
#include "platform/engine/timed_work.h"
#include "platform/engine/world_system.h"

namespace engine {

class GameObject;
class Scheduler;
class World;

// How long a sequence may run. A component's sequences end when its object leaves the active
// hierarchy; the game's asynchronous tasks keep going until their owner is destroyed.
enum class SequenceLife { WhileActive, UntilDestroyed };

// Names one sequence or delayed call. Copies name the same job; a default handle names none.
// Safe to keep after the job (or its world) is gone: it then reports not running.
class JobHandle {
  public:
    JobHandle() = default;
    bool IsRunning() const;
    // Stops the job; it never runs again (also when it was due later in the same frame).
    void Stop() const;
    bool IsNull() const { return id_ == 0; }
    bool operator==(const JobHandle& other) const { return id_ == other.id_; }

  private:
    friend class Scheduler;
    JobHandle(Scheduler* scheduler, std::weak_ptr<void> alive, std::uint64_t id)
        : scheduler_(scheduler), alive_(std::move(alive)), id_(id) {}
    Scheduler* scheduler_ = nullptr;
    std::weak_ptr<void> alive_;
    std::uint64_t id_ = 0;
};

// The world's timed work: sequences and delayed calls. It steps in the Sequences phase (and again at
// the end of the frame for end-of-frame waits). Jobs started, stopped or finished during a step are
// safe: a stopped job never runs again, a new one first runs at the next step. When a frame is long, a
// job whose waits fall due one after another runs them all in that frame (catch-up), each wait
// starting where the previous one was due.
class Scheduler final : public WorldSystem {
  public:
    explicit Scheduler(World& world);
    ~Scheduler() override;

    static Scheduler& Of(World& world);

    // Runs the sequence's first steps at once, up to its first wait. Refused (null handle, error
    // log) without an owner, for an owner being destroyed, and, for WhileActive, for an owner whose
    // object is inactive.
    JobHandle Start(Component* owner, Sequence sequence, SequenceLife life = SequenceLife::WhileActive);
    // Calls `call` after `delay` seconds, unless the owner is destroyed first.
    JobHandle Invoke(Component* owner, double delay, std::function<void()> call,
                     TimeMode clock = TimeMode::Scaled);
    // Calls `call` after `delay`, then every `interval` seconds, until stopped or the owner dies.
    JobHandle InvokeRepeating(Component* owner, double delay, double interval, std::function<void()> call,
                              TimeMode clock = TimeMode::Scaled);
    // A delayed call that belongs to no component. With a `guard`, it dies quietly with that object.
    JobHandle DelayedCall(double delay, std::function<void()> call, TimeMode clock = TimeMode::Scaled,
                          const EngineObject* guard = nullptr);

    void Stop(const JobHandle& handle);
    void StopAllSequences(const Component* owner);
    void CancelInvokes(const Component* owner);
    // Stops every sequence and delayed call owned by components of `subtree` or guarded by it.
    void StopAllIn(const GameObject& subtree);

    bool IsRunning(const JobHandle& handle) const;
    bool IsInvoking(const Component* owner) const;
    // Jobs that will still run (stopped or finished ones not counted).
    std::size_t RunningCount() const;

    // Used by the sequence awaitables; not for game code.
    bool SuspendOn(detail::Job& job, Sequence::CoroutineHandle waiting, detail::WaitRequest request);
    bool IsAlive(const detail::Job& job) const;
    void MarkFinished(detail::Job& job);

  private:
    JobHandle Add(std::unique_ptr<detail::Job> job);
    JobHandle AddCall(Component* owner, const EngineObject* guard, double delay, double interval,
                      std::function<void()> call, TimeMode clock);
    void Step(bool end_of_frame);
    void Advance(detail::Job& job, bool end_of_frame);
    bool IsReady(detail::Job& job, bool end_of_frame);
    void Resume(detail::Job& job);
    void RunCall(detail::Job& job);
    double Now(TimeMode clock) const;

    World& world_;
    detail::WorkList<detail::Job> jobs_;
    int after_update_callback_ = 0;
    int end_of_frame_callback_ = 0;
    bool in_end_of_frame_ = false;
    int stepping_ = 0;
};

// Shorthands on the owner's world (the current world for calls without an owner).
JobHandle StartSequence(Component* owner, Sequence sequence, SequenceLife life = SequenceLife::WhileActive);
void StopAllSequences(Component* owner);
JobHandle Invoke(Component* owner, double delay, std::function<void()> call);
JobHandle InvokeRepeating(Component* owner, double delay, double interval, std::function<void()> call);
void CancelInvokes(Component* owner);
JobHandle DelayedCall(double delay, std::function<void()> call, TimeMode clock = TimeMode::Scaled,
                      const EngineObject* guard = nullptr);

}  // namespace engine
