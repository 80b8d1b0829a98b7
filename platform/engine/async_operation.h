#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace engine {

// Progress of something that finishes later on the main thread (a scene load, a download).
// Shared so the starter and any waiter can both hold it.
class AsyncOperation {
  public:
    bool IsDone() const { return done_; }
    float Progress() const { return done_ ? 1.f : progress_; }
    void SetProgress(float progress) { progress_ = progress; }

    // Runs `callback` when the operation completes (at once if it already has).
    void OnCompleted(std::function<void()> callback) {
        if (done_) {
            callback();
        } else {
            callbacks_.push_back(std::move(callback));
        }
    }

    void Complete() {
        if (done_) return;
        done_ = true;
        auto callbacks = std::move(callbacks_);
        callbacks_.clear();
        for (auto& callback : callbacks) callback();
    }

  private:
    bool done_ = false;
    float progress_ = 0;
    std::vector<std::function<void()>> callbacks_;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

}  // namespace engine
