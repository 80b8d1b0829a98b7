/*
 * Connects coroutines to the scheduler's jobs. Awaiting a Sequence makes it the job's current
 * coroutine and runs it at once; when it ends, its final awaiter hands control back to the parent
 * or marks the job finished. The Wait factories just fill in a request, which reaches
 * Scheduler::SuspendOn when it is awaited.
 */
#include "platform/engine/sequence.h"

#include <exception>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/scheduler_job.h"

namespace engine {

Sequence& Sequence::operator=(Sequence&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = nullptr;
    }
    return *this;
}

// A sequence that was started has no handle left, as its job took the frame over; this frees one
// that was never started or was awaited as a child.
Sequence::~Sequence() {
    if (handle_) handle_.destroy();
}

std::coroutine_handle<> Sequence::await_suspend(CoroutineHandle parent) noexcept {
    detail::Job* job = parent.promise().job;
    promise_type& child = handle_.promise();
    child.job = job;
    child.parent = parent;
    if (!job) return std::noop_coroutine();
    // Set before the check below, so that IsAlive also looks at the child's own host component.
    job->current = handle_;
    if (!job->scheduler->IsAlive(*job)) {
        job->cancelled = true;
        return std::noop_coroutine();
    }
    // Returning the handle transfers control straight into the child, without a trip through the
    // scheduler.
    return handle_;
}

std::coroutine_handle<> Sequence::promise_type::FinalAwaiter::await_suspend(
    CoroutineHandle finished) noexcept {
    promise_type& promise = finished.promise();
    detail::Job* finished_job = promise.job;
    if (!finished_job) return std::noop_coroutine();
    if (promise.parent) {
        // Back to the awaiting sequence, unless the job was stopped meanwhile.
        if (!finished_job->scheduler->IsAlive(*finished_job)) return std::noop_coroutine();
        finished_job->current = promise.parent;
        return promise.parent;
    }
    // The root's frame stays suspended at its end until the job is destroyed.
    finished_job->scheduler->MarkFinished(*finished_job);
    return std::noop_coroutine();
}

void Sequence::promise_type::unhandled_exception() noexcept {
    try {
        throw;
    } catch (const std::exception& error) {
        Log::Error(std::string("sequence stopped by an exception: ") + error.what());
    } catch (...) {
        Log::Error("sequence stopped by an exception");
    }
    // An exception in a nested sequence ends the whole job: the final awaiter then finds it dead
    // and does not resume the parent.
    if (job) job->cancelled = true;
}

bool Wait::await_suspend(Sequence::CoroutineHandle waiting) {
    detail::Job* job = waiting.promise().job;
    if (!job) return true;
    return job->scheduler->SuspendOn(*job, waiting, std::move(request_));
}

namespace {

Wait Timed(double seconds, TimeMode clock) {
    detail::WaitRequest request;
    request.kind = detail::WaitKind::Seconds;
    request.clock = clock;
    request.amount = seconds;
    return Wait(std::move(request));
}

}  // namespace

Wait WaitForSeconds(double seconds) {
    return Timed(seconds, TimeMode::Scaled);
}

Wait WaitForSecondsRealtime(double seconds) {
    return Timed(seconds, TimeMode::Unscaled);
}

Wait Delay(std::chrono::milliseconds milliseconds) {
    // The count becomes fractional seconds, so 1500 ms is 1.5 on the unscaled clock.
    return Timed(std::chrono::duration<double>(milliseconds).count(), TimeMode::Unscaled);
}

Wait WaitFrames(int frames) {
    detail::WaitRequest request;
    request.kind = detail::WaitKind::Frames;
    request.amount = frames;
    return Wait(std::move(request));
}

Wait WaitWhile(std::function<bool()> predicate) {
    // Wrapping an empty function would produce a non-empty one that throws when called. Passed on
    // as null, the wait ends at once.
    if (!predicate) return WaitUntil(nullptr);
    return WaitUntil([predicate = std::move(predicate)] { return !predicate(); });
}

Wait WaitForEndOfFrame() {
    detail::WaitRequest request;
    request.kind = detail::WaitKind::EndOfFrame;
    return Wait(std::move(request));
}

Wait WaitUntil(std::function<bool()> predicate) {
    detail::WaitRequest request;
    request.kind = detail::WaitKind::Until;
    request.predicate = std::move(predicate);
    return Wait(std::move(request));
}

Wait WaitFor(AsyncOperationPtr operation) {
    detail::WaitRequest request;
    request.kind = detail::WaitKind::Operation;
    request.operation = std::move(operation);
    return Wait(std::move(request));
}

}  // namespace engine
