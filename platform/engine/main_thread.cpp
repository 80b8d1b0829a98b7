/*
 * Collects jobs from any thread under a mutex and runs them in posting order on the thread that
 * calls Drain.
 */
#include "platform/engine/main_thread.h"

#include "platform/engine/log.h"

#include <exception>

namespace engine {

void MainThreadQueue::Post(std::function<void()> job) {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
}

size_t MainThreadQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        // Swapping the list out lets jobs run unlocked, so a job may call Post without deadlock.
        batch.swap(jobs_);
    }
    for (auto& job : batch) {
        try {
            job();
        } catch (const std::exception& e) {
            // A job that throws a std::exception is logged and still counted, and the next one
            // runs.
            Log::Error(std::string("main-thread job failed: ") + e.what());
        }
    }
    return batch.size();
}

size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(mutex_);
    return jobs_.size();
}

MainThreadQueue& MainThreadQueue::Default() {
    static MainThreadQueue queue;
    return queue;
}

}  // namespace engine
