/*
 * Drives the store's review dialog from a single sequence. StartRequestReview starts it; the
 * sequence asks the review service for information, suspends until the callback has filled a
 * shared answer, then launches the dialog and waits the same way. FinishReview reads both answers
 * at the end and decides whether the store page opens instead. The service is looked up again for
 * the launch, so no service pointer is used across a wait.
 */
#include "retention/InAppReview.h"

#include "analytics/ApplicationIdentity.h"
#include "platform/engine/log.h"
#include "platform/services/device_services.h"
#include "platform/services/device_settings.h"

#include <memory>

using engine::Log;

InAppReview* InAppReview::Instance = nullptr;

void InAppReview::Awake() {
    Instance = this;
}

void InAppReview::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

std::string InAppReview::StorePageUri() {
    return std::string(kStorePagePrefix) + std::string(ApplicationIdentity::PackageId());
}

void InAppReview::StartRequestReview() {
    if (_flow.IsRunning()) {
        Log::Info("In-app review: a review is already under way");
        return;
    }
    _flow = engine::StartSequence(this, RequestReview(), engine::SequenceLife::UntilDestroyed);
}

void InAppReview::OpenStorePage() {
    services::DeviceSettings* settings = services::Devices().device_settings;
    if (!settings) {
        Log::Error("In-app review: no way to open the store page " + StorePageUri());
        return;
    }
    if (!settings->OpenStorePage(StorePageUri())) Log::Error("In-app review: the store page did not open");
}

engine::Sequence InAppReview::RequestReview() {
    auto requested = std::make_shared<ReviewAnswer>();
    auto launched = std::make_shared<ReviewAnswer>();
    if (services::ReviewService* review = services::Devices().review) {
        review->RequestReviewInfo([requested](std::optional<services::ReviewInfo> info, std::string error) {
            requested->info = info;
            requested->error = std::move(error);
            requested->done = true;
        });
        // The predicate holds a plain pointer: the frame's shared pointer keeps the answer alive,
        // and a capture with a destructor inside a co_await expression is not safe with every
        // compiler we build with.
        const ReviewAnswer* answer = requested.get();
        co_await engine::WaitUntil([answer] { return answer->done; });
    } else {
        requested->error = "no review service";
    }
    _playReviewInfo = requested->info;
    // Looked up a second time because frames may have passed during the wait. If the service is
    // gone now, launched stays not done, which is how FinishReview recognises the case.
    services::ReviewService* review = services::Devices().review;
    if (_playReviewInfo && review) {
        review->LaunchReview(*_playReviewInfo, [launched](std::string error) {
            launched->error = std::move(error);
            launched->done = true;
        });
        const ReviewAnswer* answer = launched.get();
        co_await engine::WaitUntil([answer] { return answer->done; });
        // Cleared only after the wait, so the information handed to LaunchReview stays in place
        // while the dialog is up.
        _playReviewInfo.reset();
    }
    FinishReview(*requested, *launched);
}

// The order of the tests matters: without information the dialog was never launched, so launched
// is not done either, and testing that first would log the wrong cause. A done launch with an
// empty error leaves the store page closed.
void InAppReview::FinishReview(const ReviewAnswer& requested, const ReviewAnswer& launched) {
    if (!requested.info) {
        Log::Error("In-app review: no review information (" + requested.error + "); opening the store page");
        OpenStorePage();
    } else if (!launched.done) {
        Log::Error("In-app review: the review service went away; opening the store page");
        OpenStorePage();
    } else if (!launched.error.empty()) {
        Log::Error("In-app review: the review dialog failed (" + launched.error + "); opening the store page");
        OpenStorePage();
    }
}
