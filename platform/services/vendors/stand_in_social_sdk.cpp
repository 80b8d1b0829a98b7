/*
 * Imitates a social SDK whose start-up finishes later through the main-thread queue. Init posts
 * that step, ActivateApp logs its event only after it has succeeded, and CoverGame and UncoverGame
 * pass false and true to the visibility callback given to Init.
 */
#include "platform/services/vendors/social_sdk.h"

#include "platform/engine/log.h"
#include "platform/engine/main_thread.h"
#include "platform/services/vendors/event_log.h"

#include <nlohmann/json.hpp>

namespace services {

StandInSocialSdk::StandInSocialSdk(Settings settings, EventLog& log)
    : StandInSocialSdk(settings, log, engine::MainThreadQueue::Default()) {}

StandInSocialSdk::StandInSocialSdk(Settings settings, EventLog& log, engine::MainThreadQueue& main_thread)
    : settings_(settings), log_(log), main_thread_(main_thread), alive_(std::make_shared<bool>(true)) {}

StandInSocialSdk::~StandInSocialSdk() {
    *alive_ = false;
}

void StandInSocialSdk::Init(InitCompletion initialized, VisibilityChanged visibility) {
    visibility_ = std::move(visibility);
    // A second Init during start-up still replaces the visibility callback, but its completion is
    // not kept.
    if (initializing_) return;
    initializing_ = true;
    main_thread_.Post([this, alive = alive_, initialized = std::move(initialized)] {
        if (!*alive) return;
        initializing_ = false;
        // The completion runs after a failed start too, so being called is no proof of success.
        initialized_ = !settings_.fail_init;
        if (initialized) initialized();
    });
}

void StandInSocialSdk::ActivateApp() {
    if (!initialized_) {
        engine::Log::Error("Social SDK: app activation before initialisation; ignored");
        return;
    }
    log_.Append("social", "event", "app_activate", nlohmann::ordered_json::object());
}

void StandInSocialSdk::CoverGame() {
    if (visibility_) visibility_(false);
}

void StandInSocialSdk::UncoverGame() {
    if (visibility_) visibility_(true);
}

}  // namespace services
