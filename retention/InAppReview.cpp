#include "retention/InAppReview.h"

#include "analytics/ApplicationIdentity.h"
#include "platform/engine/log.h"
#include "platform/services/device_services.h"
#include "platform/services/device_settings.h"

#include <memory>

using engine::Log;

InAppReview* InAppReview::Instance = nullptr;

namespace {

// What the review service answered; shared with its callback, which may come after the flow died.
struct ReviewAnswer {
    bool done = false;
    std::optional<services::ReviewInfo> info;
    std::string error;
};

}  // namespace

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
    services::ReviewService* review = services::Devices().review;
    if (!review) {
        Log::Error("In-app review: no review service; opening the store page instead");
        OpenStorePage();
        co_return;
    }
    auto requested = std::make_shared<ReviewAnswer>();
    review->RequestReviewInfo([requested](std::optional<services::ReviewInfo> info, std::string error) {
        requested->info = info;
        requested->error = std::move(error);
        requested->done = true;
    });
    co_await engine::WaitUntil([requested] { return requested->done; });
    if (!requested->info) {
        Log::Error("In-app review: no review information (" + requested->error + "); opening the store page");
        OpenStorePage();
        co_return;
    }
    _playReviewInfo = requested->info;

    review = services::Devices().review;
    if (!review) {
        _playReviewInfo.reset();
        OpenStorePage();
        co_return;
    }
    auto launched = std::make_shared<ReviewAnswer>();
    review->LaunchReview(*_playReviewInfo, [launched](std::string error) {
        launched->error = std::move(error);
        launched->done = true;
    });
    co_await engine::WaitUntil([launched] { return launched->done; });
    _playReviewInfo.reset();
    if (!launched->error.empty()) {
        Log::Error("In-app review: the review dialog failed (" + launched->error + "); opening the store page");
        OpenStorePage();
    }
}
