#pragma once

#include <cstdint>
#include <functional>

#include "platform/engine/sequence.h"
#include "platform/engine/timed_work.h"

namespace engine {
class Scheduler;
}

namespace engine::detail {

enum class JobKind { Sequence, Call };

// One sequence or delayed call on a scheduler. Private to the scheduler and the awaitables.
struct Job {
    Scheduler* scheduler = nullptr;
    std::uint64_t id = 0;
    JobKind kind = JobKind::Sequence;

    // An owner component, a guard object, or nothing at all.
    OwnerRef owner;
    bool while_active = false;
    std::uint32_t owner_deactivations = 0;  // the owner object's count when the job started

    bool cancelled = false;
    bool finished = false;
    bool running = false;

    // Sequences: the outermost coroutine (owned here) and the innermost one now suspended.
    Sequence::CoroutineHandle root = nullptr;
    Sequence::CoroutineHandle current = nullptr;

    // Delayed calls.
    std::function<void()> call;
    bool repeating = false;
    double interval = 0;

    // What the job waits for. Timed waits keep their due time on their clock; `length` is kept so
    // a job that fell hopelessly behind can start its wait afresh.
    bool waiting = false;
    WaitKind wait = WaitKind::Frames;
    TimeMode clock = TimeMode::Scaled;
    double due = 0;
    double length = 0;
    std::uint64_t frame_due = 0;
    std::function<bool()> predicate;
    AsyncOperationPtr operation;
    // How far past its due time the last timed wait ended; the next timed wait on the same clock
    // starts that much earlier.
    double overshoot = 0;

    Job() = default;
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;
    ~Job() {
        if (root) root.destroy();
    }
};

}  // namespace engine::detail
