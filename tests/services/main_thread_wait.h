#pragma once

#include "platform/engine/main_thread.h"

#include <chrono>
#include <functional>
#include <thread>

namespace services_test {

// Drains `queue` on this thread until `done` holds. The deadline only stops a broken test from
// hanging; no test asserts on how long anything took.
inline bool DrainUntil(engine::MainThreadQueue& queue, const std::function<bool()>& done,
                       std::chrono::seconds limit = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        if (queue.Drain() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace services_test
