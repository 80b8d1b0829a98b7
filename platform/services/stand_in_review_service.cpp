/*
 * Plays the part of a review dialog without showing one: a request hands out a numbered
 * ReviewInfo, and a launch accepts only a number given out earlier. Each outcome is settled during
 * the call, then queue_ carries it to the callback.
 */
#include "platform/services/review_service.h"

#include "platform/engine/log.h"

namespace services {

StandInReviewService::StandInReviewService(StandInReviewSettings settings, engine::MainThreadQueue& queue)
    : settings_(settings), queue_(queue) {}

void StandInReviewService::RequestReviewInfo(
    std::function<void(std::optional<ReviewInfo>, std::string)> done) {
    ++requests_;
    std::optional<ReviewInfo> info;
    std::string error;
    if (settings_.fail_request) {
        error = "review information unavailable";
    } else {
        info = ReviewInfo{next_id_++};
    }
    // Captures copies and not `this`, so the posted callback does not depend on the service's
    // lifetime.
    queue_.Post([done = std::move(done), info, error] {
        if (done) done(info, error);
    });
}

void StandInReviewService::LaunchReview(const ReviewInfo& info, std::function<void(std::string)> done) {
    std::string error;
    if (settings_.fail_launch) {
        error = "the review dialog could not be shown";
    } else if (info.id <= 0 || info.id >= next_id_) {
        error = "unknown review information";
    } else {
        ++launches_;
        engine::Log::Info("Review: the in-app review dialog was shown");
    }
    queue_.Post([done = std::move(done), error] {
        if (done) done(error);
    });
}

}  // namespace services
