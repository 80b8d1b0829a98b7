#pragma once

#include "platform/engine/main_thread.h"

#include <functional>
#include <optional>
#include <string>

namespace services {

// What a review request hands back; needed to launch the review dialog.
struct ReviewInfo {
    int id = 0;
};

// The store's in-app review: ask for review information, then launch the dialog with it.
class ReviewService {
  public:
    virtual ~ReviewService() = default;
    // `done` runs on the main thread: the information, or nullopt with the error.
    virtual void RequestReviewInfo(
        std::function<void(std::optional<ReviewInfo>, std::string error)> done) = 0;
    // `done` runs on the main thread when the dialog has ended: empty error on success.
    virtual void LaunchReview(const ReviewInfo& info, std::function<void(std::string error)> done) = 0;
};

struct StandInReviewSettings {
    bool fail_request = false;  // the store answers the request with an error
    bool fail_launch = false;   // the dialog fails to launch
};

// Our stand-in for the store's review service: answers at the next frame, as configured.
class StandInReviewService final : public ReviewService {
  public:
    explicit StandInReviewService(StandInReviewSettings settings = {},
                                  engine::MainThreadQueue& queue = engine::MainThreadQueue::Default());

    void RequestReviewInfo(std::function<void(std::optional<ReviewInfo>, std::string error)> done) override;
    void LaunchReview(const ReviewInfo& info, std::function<void(std::string error)> done) override;

    void SetSettings(StandInReviewSettings settings) { settings_ = settings; }
    int Requests() const { return requests_; }
    // Dialogs that were shown.
    int Launches() const { return launches_; }

  private:
    StandInReviewSettings settings_;
    engine::MainThreadQueue& queue_;
    int requests_ = 0;
    int launches_ = 0;
    int next_id_ = 1;
};

}  // namespace services
