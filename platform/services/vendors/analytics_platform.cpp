/*
 * Stands in for a platform readiness check: each request is counted, its outcome is fixed from the
 * settings at once, and the answer is posted to the main-thread queue. A shared flag ties queued
 * answers to the object's lifetime, so a drain after destruction drops them. The text parser turns
 * a setting into the answer mode that steers this.
 */
#include "platform/services/vendors/analytics_platform.h"

#include "platform/engine/main_thread.h"

namespace services {

std::string_view DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdateRequired:
            return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    // Reached when the value is none of the named enumerators, for instance after a cast.
    return "UnavailableOther";
}

StandInAnalyticsPlatform::StandInAnalyticsPlatform(Settings settings)
    : StandInAnalyticsPlatform(std::move(settings), engine::MainThreadQueue::Default()) {}

// app_ reads settings_ because the parameter has already been moved from; this relies on settings_
// being declared before app_.
StandInAnalyticsPlatform::StandInAnalyticsPlatform(Settings settings, engine::MainThreadQueue& main_thread)
    : settings_(std::move(settings)),
      main_thread_(main_thread),
      app_{"[DEFAULT]", settings_.app_id},
      alive_(std::make_shared<bool>(true)) {}

StandInAnalyticsPlatform::~StandInAnalyticsPlatform() {
    *alive_ = false;
}

void StandInAnalyticsPlatform::CheckAndFixDependenciesAsync(CheckCompletion done) {
    ++checks_asked_;
    if (settings_.answer == Answer::Never || !done) return;
    DependencyStatus status = DependencyStatus::Available;
    // The counter already includes this check: with failures_before_available = 2, checks 1 and 2
    // fail and check 3 reports Available.
    if (settings_.answer == Answer::Fail || checks_asked_ <= settings_.failures_before_available) {
        status = settings_.failure_status;
    }
    main_thread_.Post([alive = alive_, status, done = std::move(done)] {
        if (*alive) done(status);
    });
}

// Matching is exact and case-sensitive; on false, out keeps its old value.
bool ParsePlatformAnswer(std::string_view text, StandInAnalyticsPlatform::Answer& out) {
    if (text == "available") {
        out = StandInAnalyticsPlatform::Answer::Available;
    } else if (text == "fail") {
        out = StandInAnalyticsPlatform::Answer::Fail;
    } else if (text == "never") {
        out = StandInAnalyticsPlatform::Answer::Never;
    } else {
        return false;
    }
    return true;
}

}  // namespace services
