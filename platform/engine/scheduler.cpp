/*
 * Runs coroutine sequences and delayed calls as jobs in one list, stepped twice a frame: in the
 * Sequences phase and at the end of the frame. Step hands each job to Advance, which asks IsReady
 * and then resumes the coroutine or makes the call, repeating until the job must wait or is dead.
 * A resumed sequence that reaches a wait comes back through SuspendOn, which records in the job
 * what to wait for. Stopping merely sets a flag; the outermost Step removes flagged jobs when it
 * ends, so a job can be stopped while it is running.
 */
#include "platform/engine/scheduler.h"

#include <exception>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/scheduler_job.h"
#include "platform/engine/world.h"

namespace engine {
namespace {

using detail::Job;
using detail::JobKind;
using detail::kTimeTolerance;
using detail::OwnerKind;
using detail::OwnerRef;
using detail::WaitKind;

// A job that falls this many waits behind within one step (a very long frame against a short
// repeating wait) drops the backlog and starts its wait afresh, so one stall cannot hang a frame.
constexpr int kMaxCatchUp = 1000;

}  // namespace

// ---- JobHandle ----

bool JobHandle::IsRunning() const {
    // The token is tested first because scheduler_ is a raw pointer that may outlive its
    // scheduler. A default handle has an empty token, which counts as expired, so its null pointer
    // is not followed.
    return !alive_.expired() && scheduler_->IsRunning(*this);
}

void JobHandle::Stop() const {
    if (!alive_.expired()) scheduler_->Stop(*this);
}

// ---- Scheduler ----

Scheduler::Scheduler(World& world) : world_(world) {
    after_update_callback_ = world.AddFrameCallback(FramePhase::Sequences, [this] { Step(false); });
    end_of_frame_callback_ = world.AddFrameCallback(FramePhase::EndOfFrame, [this] { Step(true); });
}

Scheduler::~Scheduler() {
    // The callbacks capture `this`, so they are removed before the jobs go.
    world_.RemoveFrameCallback(after_update_callback_);
    world_.RemoveFrameCallback(end_of_frame_callback_);
    // Destroying coroutine frames may run destructors that call back in; let them find no jobs.
    for (auto& job : jobs_) job->cancelled = true;
    jobs_.Clear();
}

Scheduler& Scheduler::Of(World& world) {
    return world.GetSystem<Scheduler>();
}

double Scheduler::Now(TimeMode clock) const {
    return detail::ClockNow(world_.GetTime(), clock);
}

JobHandle Scheduler::Add(std::unique_ptr<Job> job) {
    // The awaiters in a sequence reach the scheduler through this pointer, so it must be set
    // before the job first runs.
    job->scheduler = this;
    return JobHandle(this, jobs_.AliveToken(), jobs_.Add(std::move(job)));
}

// A refused sequence is still held by the parameter, whose destructor frees the coroutine frame.
// An empty sequence is refused without a log entry.
JobHandle Scheduler::Start(Component* owner, Sequence sequence, SequenceLife life) {
    if (!sequence.handle_) return {};
    if (!owner) {
        Log::Error("StartSequence: a sequence needs an owner component");
        return {};
    }
    if (owner->IsDestroyPending()) {
        Log::Error("StartSequence: the owner on " + owner->Owner().Name() + " is being destroyed");
        return {};
    }
    GameObject& object = owner->Owner();
    if (life == SequenceLife::WhileActive && !object.ActiveInHierarchy()) {
        Log::Error("StartSequence: " + object.Name() + " is inactive, so its sequence cannot start");
        return {};
    }
    auto job = std::make_unique<Job>();
    job->kind = JobKind::Sequence;
    job->owner = OwnerRef(owner->Id(), OwnerKind::Component);
    job->while_active = life == SequenceLife::WhileActive;
    // Comparing this count later catches an object that was switched off and on again between two
    // steps: a count of 3 at the start and 4 now ends the sequence, although the object is active.
    job->owner_deactivations = object.DeactivationCount();
    job->root = job->current = sequence.handle_;
    // The job now owns the frame and destroys it in its destructor. Leaving the handle here would
    // destroy it twice.
    sequence.handle_ = nullptr;
    // Taken before the move, which empties `job`. The awaiters look up their job through the
    // promise, so the next line must come before the first resume.
    Job& started = *job;
    started.root.promise().job = &started;
    JobHandle handle = Add(std::move(job));
    // This also checks the host component recorded in the coroutine's promise, which can differ
    // from `owner`. The handle returned on failure is not null but reports not running.
    if (!IsAlive(started)) {
        // A member function of a component that is already being destroyed.
        started.cancelled = true;
        return handle;
    }
    // Run up to the first wait right now: what comes before it is done when Start returns.
    Resume(started);
    return handle;
}

// Shared by the one-shot and the repeating calls. The call is never made from here, even with no
// delay: it waits for a step in the Sequences phase.
JobHandle Scheduler::AddCall(Component* owner, const EngineObject* guard, double delay, double interval,
                             std::function<void()> call, TimeMode clock) {
    if (!call) return {};
    auto job = std::make_unique<Job>();
    job->kind = JobKind::Call;
    job->owner = owner ? OwnerRef(owner->Id(), OwnerKind::Component) : OwnerRef(guard);
    job->call = std::move(call);
    job->clock = clock;
    // A negative or NaN delay fails the comparison and counts as 0.
    job->due = Now(clock) + (delay > 0 ? delay : 0);
    job->repeating = interval > 0;
    job->interval = interval;
    // Advance uses the length to restart the wait of a job that has fallen too far behind.
    job->length = interval;
    return Add(std::move(job));
}

JobHandle Scheduler::Invoke(Component* owner, double delay, std::function<void()> call, TimeMode clock) {
    if (!owner || owner->IsDestroyPending()) {
        Log::Error("Invoke: a delayed call needs a live owner component");
        return {};
    }
    return AddCall(owner, nullptr, delay, 0, std::move(call), clock);
}

JobHandle Scheduler::InvokeRepeating(Component* owner, double delay, double interval,
                                     std::function<void()> call, TimeMode clock) {
    if (!owner || owner->IsDestroyPending()) {
        Log::Error("InvokeRepeating: a repeating call needs a live owner component");
        return {};
    }
    // Written as a negation so that NaN is caught too. The interval of 0 then makes AddCall create
    // a one-shot job.
    if (!(interval > 0)) {
        Log::Error("InvokeRepeating: the interval must be positive; calling once");
        interval = 0;
    }
    return AddCall(owner, nullptr, delay, interval, std::move(call), clock);
}

JobHandle Scheduler::DelayedCall(double delay, std::function<void()> call, TimeMode clock,
                                 const EngineObject* guard) {
    return AddCall(nullptr, guard, delay, 0, std::move(call), clock);
}

void Scheduler::Stop(const JobHandle& handle) {
    // Ids are looked up in this scheduler's own list, so a handle from another world must not get
    // that far.
    if (handle.scheduler_ != this) return;
    // The job may be the one running right now, so it is flagged rather than destroyed: freeing
    // its coroutine frame or function in mid-run would be fatal.
    if (Job* job = jobs_.Find(handle.id_)) job->cancelled = true;
}

// Leaves the owner's delayed calls alone, as CancelInvokes leaves its sequences. A sequence that
// calls this on its own owner runs on to its next suspension and stays there.
void Scheduler::StopAllSequences(const Component* owner) {
    if (!owner) return;
    for (auto& job : jobs_) {
        if (job->kind == JobKind::Sequence && job->owner.Kind() == OwnerKind::Component &&
            job->owner.Id() == owner->Id()) {
            job->cancelled = true;
        }
    }
}

void Scheduler::CancelInvokes(const Component* owner) {
    if (!owner) return;
    for (auto& job : jobs_) {
        if (job->kind == JobKind::Call && job->owner.Kind() == OwnerKind::Component &&
            job->owner.Id() == owner->Id()) {
            job->cancelled = true;
        }
    }
}

void Scheduler::StopAllIn(const GameObject& subtree) {
    for (auto& job : jobs_) {
        if (!job->cancelled && !job->finished && job->owner.IsIn(subtree)) job->cancelled = true;
    }
}

bool Scheduler::IsRunning(const JobHandle& handle) const {
    if (handle.scheduler_ != this) return false;
    Job* job = jobs_.Find(handle.id_);
    // A stopped or finished job can still be in the list until the next clean-up, so finding it is
    // not enough.
    return job && IsAlive(*job);
}

// A one-shot call is marked finished after its function returns, so asking from inside that
// function still gives true.
bool Scheduler::IsInvoking(const Component* owner) const {
    if (!owner) return false;
    for (const auto& job : jobs_) {
        if (job->kind == JobKind::Call && job->owner.Id() == owner->Id() && IsAlive(*job)) return true;
    }
    return false;
}

std::size_t Scheduler::RunningCount() const {
    std::size_t count = 0;
    for (const auto& job : jobs_) count += IsAlive(*job) ? 1 : 0;
    return count;
}

// Worked out afresh at each query from the flags, the owner and the coroutine chain, because
// owners can die or go inactive without telling the scheduler. A job with no owner skips the owner
// checks.
bool Scheduler::IsAlive(const Job& job) const {
    if (job.cancelled || job.finished) return false;
    if (!job.owner.IsNone()) {
        EngineObject* owner = job.owner.Live();
        if (!owner) return false;
        if (job.while_active) {
            // Only sequences live while active, and a sequence's owner is a component.
            const GameObject& object = static_cast<Component*>(owner)->Owner();
            if (!object.ActiveInHierarchy() || object.DeactivationCount() != job.owner_deactivations)
                return false;
        }
    }
    // Each nested sequence that is a member function needs its component too.
    for (auto coroutine = job.current; coroutine; coroutine = coroutine.promise().parent) {
        const ObjectId host = coroutine.promise().host;
        if (!host.IsNull() && !OwnerRef(host, OwnerKind::Component).Alive()) return false;
    }
    return true;
}

// Called from inside the finishing coroutine, so it may set the flag but must not destroy the job,
// whose destructor frees that very frame.
void Scheduler::MarkFinished(Job& job) {
    job.finished = true;
}

// The result goes back to the co_await: true keeps the coroutine suspended, false lets it carry on
// at once without waiting for a step.
bool Scheduler::SuspendOn(Job& job, Sequence::CoroutineHandle waiting, detail::WaitRequest request) {
    job.current = waiting;
    if (!IsAlive(job)) {
        // Stopped while it ran (by itself or by what it called): stay suspended until destroyed.
        job.cancelled = true;
        return true;
    }
    // Leftover time counts only towards a wait on the same clock: real time that passed while the
    // game clock stood still (time scale 0, a capped long frame) is no game time.
    const bool same_clock = request.kind == WaitKind::Seconds && request.clock == job.clock;
    const double carry = same_clock ? job.overshoot : 0;
    // Cleared whatever the wait is, so leftover time is used at most once.
    job.overshoot = 0;
    const std::uint64_t frame = world_.GetTime().FrameCount();
    job.wait = request.kind;
    switch (request.kind) {
        case WaitKind::Seconds:
            // Zero, negative or NaN seconds become a wait for the next frame, so a loop around
            // such a wait still yields.
            if (!(request.amount > 0)) {
                job.wait = WaitKind::Frames;
                job.frame_due = frame + 1;
                break;
            }
            job.clock = request.clock;
            job.length = request.amount;
            // A wait due at 1.0 but noticed at 1.3 leaves 0.3 over. A following wait of 0.5 is
            // then due at 1.3 + 0.5 - 0.3 = 1.5, just as if the first had ended on time.
            job.due = Now(request.clock) + request.amount - carry;
            break;
        case WaitKind::Frames:
            if (request.amount < 1) return false;
            job.frame_due = frame + static_cast<std::uint64_t>(request.amount);
            break;
        case WaitKind::EndOfFrame:
            // Asked for during the end of a frame, it means the end of the next one.
            job.frame_due = in_end_of_frame_ ? frame + 1 : frame;
            break;
        case WaitKind::Until:
            // A condition that already holds, or an empty one, costs no frame. If it throws here,
            // the exception surfaces at the co_await inside the sequence, whereas a throw during a
            // later check in IsReady stops the job.
            if (!request.predicate || request.predicate()) return false;
            job.predicate = std::move(request.predicate);
            break;
        case WaitKind::Operation:
            if (!request.operation || request.operation->IsDone()) return false;
            job.operation = std::move(request.operation);
            break;
    }
    // Set last, so the early returns above leave it false and IsReady ignores the job.
    job.waiting = true;
    return true;
}

bool Scheduler::IsReady(Job& job, bool end_of_frame) {
    if (job.kind == JobKind::Call) return !end_of_frame && Now(job.clock) + kTimeTolerance >= job.due;
    if (!job.waiting) return false;
    // End-of-frame waits are served by the end-of-frame step and the other kinds by the Sequences
    // step, so neither step picks up the other's jobs.
    if (end_of_frame != (job.wait == WaitKind::EndOfFrame)) return false;
    const std::uint64_t frame = world_.GetTime().FrameCount();
    double overshoot = 0;
    switch (job.wait) {
        case WaitKind::Seconds: {
            const double now = Now(job.clock);
            if (now + kTimeTolerance < job.due) return false;
            // A wait accepted slightly early, within the tolerance, leaves 0 rather than a
            // negative remainder.
            overshoot = now > job.due ? now - job.due : 0;
            break;
        }
        case WaitKind::Frames:
        case WaitKind::EndOfFrame:
            if (frame < job.frame_due) return false;
            break;
        case WaitKind::Until: {
            bool done = false;
            try {
                done = job.predicate();
            } catch (const std::exception& error) {
                Log::Error(std::string("sequence stopped: its wait condition threw: ") + error.what());
                job.cancelled = true;
                return false;
            } catch (...) {
                Log::Error("sequence stopped: its wait condition threw");
                job.cancelled = true;
                return false;
            }
            // The condition is game code and may have stopped this job or destroyed its owner, so
            // the job is checked again.
            if (!done || !IsAlive(job)) return false;
            break;
        }
        case WaitKind::Operation:
            if (job.operation && !job.operation->IsDone()) return false;
            break;
    }
    // The old wait is cleared before the resume, because the sequence may record its next wait
    // during that resume; clearing afterwards would wipe it.
    job.waiting = false;
    job.predicate = nullptr;
    job.operation.reset();
    job.overshoot = overshoot;
    return true;
}

void Scheduler::Resume(Job& job) {
    // Resuming a coroutine that is not suspended is undefined behaviour, so a job already on the
    // stack is left alone. Exceptions from the sequence body are caught by its promise, hence no
    // try block here.
    if (job.running || !job.current) return;
    job.running = true;
    job.current.resume();
    job.running = false;
}

void Scheduler::RunCall(Job& job) {
    job.running = true;
    try {
        job.call();
    } catch (const std::exception& error) {
        Log::Error(std::string("delayed call stopped by an exception: ") + error.what());
        job.finished = true;
    } catch (...) {
        Log::Error("delayed call stopped by an exception");
        job.finished = true;
    }
    job.running = false;
    // The function may have stopped its own job, in which case nothing is rescheduled.
    if (job.cancelled || job.finished) return;
    if (job.repeating) {
        // Counted from the due time, not from now, so lateness does not add up: due at 1.0 with
        // interval 0.5 and run at 1.2, the next call is due at 1.5, not 1.7.
        job.due += job.interval;
    } else {
        job.finished = true;
    }
}

void Scheduler::Advance(Job& job, bool end_of_frame) {
    for (int round = 0;; ++round) {
        if (!IsAlive(job)) {
            // A job that died with its owner has no flag yet. Setting one here makes its end
            // permanent and lets Step remove it; a finished job keeps just its finished flag.
            job.cancelled = job.cancelled || !job.finished;
            return;
        }
        if (round == kMaxCatchUp) {
            const bool timed = job.kind == JobKind::Call || (job.waiting && job.wait == WaitKind::Seconds);
            const double now = Now(job.clock);
            // With an interval of 0.001 and a frame of 5 seconds, 1000 calls cover the first
            // second; the other 4 are dropped and the next call is due 0.001 from now.
            if (timed && job.due <= now) job.due = now + job.length;
            return;
        }
        if (!IsReady(job, end_of_frame)) return;
        if (job.kind == JobKind::Call) {
            RunCall(job);
        } else {
            Resume(job);
        }
    }
}

void Scheduler::Step(bool end_of_frame) {
    ++stepping_;
    in_end_of_frame_ = end_of_frame;
    // Jobs added during the step (by the jobs themselves) wait for the next one.
    const std::size_t count = jobs_.Size();
    // Walks by index up to the size taken beforehand, because jobs may append to the list while it
    // is being walked.
    for (std::size_t i = 0; i < count; ++i) {
        Job& job = jobs_[i];
        // A job can be found running when one of its own calls led to a nested step; it must not
        // be entered again.
        if (!job.running) Advance(job, end_of_frame);
    }
    in_end_of_frame_ = false;
    if (end_of_frame) {
        // End-of-frame waits come after everything else at the end of the frame (drawing above
        // all, so a screenshot sees this frame): move to the back of the phase for the next frame.
        world_.RemoveFrameCallback(end_of_frame_callback_);
        end_of_frame_callback_ = world_.AddFrameCallback(FramePhase::EndOfFrame, [this] { Step(true); });
    }
    // A nested step must not remove jobs that an outer step is still walking.
    if (--stepping_ == 0) jobs_.Compact([](const Job& job) { return job.cancelled || job.finished; });
}

// ---- shorthands ----

JobHandle StartSequence(Component* owner, Sequence sequence, SequenceLife life) {
    // Checked here as well as in Start, since the owner is needed to find the world.
    if (!owner) {
        Log::Error("StartSequence: a sequence needs an owner component");
        return {};
    }
    return Scheduler::Of(owner->GetWorld()).Start(owner, std::move(sequence), life);
}

void StopAllSequences(Component* owner) {
    if (owner) Scheduler::Of(owner->GetWorld()).StopAllSequences(owner);
}

JobHandle Invoke(Component* owner, double delay, std::function<void()> call) {
    if (!owner) {
        Log::Error("Invoke: a delayed call needs a live owner component");
        return {};
    }
    return Scheduler::Of(owner->GetWorld()).Invoke(owner, delay, std::move(call));
}

JobHandle InvokeRepeating(Component* owner, double delay, double interval, std::function<void()> call) {
    if (!owner) {
        Log::Error("InvokeRepeating: a repeating call needs a live owner component");
        return {};
    }
    return Scheduler::Of(owner->GetWorld()).InvokeRepeating(owner, delay, interval, std::move(call));
}

void CancelInvokes(Component* owner) {
    if (owner) Scheduler::Of(owner->GetWorld()).CancelInvokes(owner);
}

JobHandle DelayedCall(double delay, std::function<void()> call, TimeMode clock, const EngineObject* guard) {
    // With no owner to ask, the world is the current one; the guard limits the call's life but
    // does not choose the world.
    World* world = World::CurrentOrNull();
    if (!world) {
        Log::Error("DelayedCall: no current world");
        return {};
    }
    return Scheduler::Of(*world).DelayedCall(delay, std::move(call), clock, guard);
}

}  // namespace engine
