#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Work handed back to the main thread. Worker threads (downloads, store flushes, vendor
// stand-ins) post completions here; the frame loop drains the queue once per frame, so every
// game callback runs on the main thread.
class MainThreadQueue {
  public:
    void Post(std::function<void()> job);

    // Runs every job posted before the call; jobs posted while draining wait for the next drain.
    // Returns how many ran.
    size_t Drain();

    size_t Pending() const;

    // The queue the running game drains.
    static MainThreadQueue& Default();

  private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> jobs_;
};

}  // namespace engine
