#pragma once

#include "platform/engine/component.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/sequence.h"
#include "platform/services/review_service.h"

#include <optional>
#include <string>

// Runs the store's in-app review: asks for the review information, launches the dialog with it,
// and falls back to the game's store page when either step fails. Lives for the whole run on the
// "Services" object.
class InAppReview : public engine::Behaviour<InAppReview> {
  public:
    static InAppReview* Instance;
    static constexpr const char* kStorePagePrefix = "market://details?id=";

    void StartRequestReview();
    bool IsRequesting() const { return _flow.IsRunning(); }

    // "market://details?id=" and the application id.
    static std::string StorePageUri();

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    // What the review service answered; shared with its callback, which may come after the flow died.
    struct ReviewAnswer {
        bool done = false;
        std::optional<services::ReviewInfo> info;
        std::string error;
    };

    engine::Sequence RequestReview();
    static void FinishReview(const ReviewAnswer& requested, const ReviewAnswer& launched);
    static void OpenStorePage();

    // The review information of the running flow; forgotten once the dialog ended.
    std::optional<services::ReviewInfo> _playReviewInfo;
    engine::JobHandle _flow;
};
