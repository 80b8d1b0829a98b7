/*
 * Repeats the platform's dependency check from a coroutine begun in Start until one succeeds or
 * the tries run out. The result arrives in OnCheckCompleted, which marks the platform ready,
 * starts remote configuration and then notifies the subscribers of OnInitDone.
 */
#include "analytics/FirebaseManager.h"

#include "analytics/RemoteConfigControl.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/world.h"
#include "platform/services/vendors/vendor_services.h"

using engine::Log;

FirebaseManager* FirebaseManager::Instance = nullptr;
engine::StaticEvent FirebaseManager::OnInitDone;

namespace {
constexpr float kMaximumChecks = 60;
constexpr double kCheckInterval = 1.0;  // seconds of game time
}  // namespace

void FirebaseManager::Awake() {
    Instance = this;
}

void FirebaseManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void FirebaseManager::Start() {
    engine::StartSequence(this, CheckDependencies());
}

engine::Sequence FirebaseManager::CheckDependencies() {
    // _timeInit counts tries, not seconds. A try without a platform object counts too, so a
    // platform that appears later can still be picked up.
    while (!isInitialized && _timeInit < kMaximumChecks) {
        _timeInit += 1;
        try {
            engine::Handle<FirebaseManager> self(this);
            if (services::AnalyticsPlatform* platform = services::Vendors().analytics_platform) {
                platform->CheckAndFixDependenciesAsync([self](services::DependencyStatus status) {
                    if (FirebaseManager* manager = self.Get()) manager->OnCheckCompleted(status);
                });
            }
        } catch (...) {
            // A check that cannot even start counts as one of the tries; the next one may work.
        }
        // The wait does not depend on the answer: a check slower than the interval is followed by
        // another.
        co_await engine::WaitForSeconds(kCheckInterval);
    }
}

void FirebaseManager::OnCheckCompleted(services::DependencyStatus status) {
    // Nothing is changed on failure, so isInitialized stays false and the loop goes on trying.
    if (status != services::DependencyStatus::Available) {
        Log::Diagnostic("Could not resolve all analytics platform dependencies: " +
                   std::string(services::DependencyStatusName(status)));
        return;
    }
    Log::Info("Analytics platform dependencies resolved; the platform is ready");
    // Set before the steps below, so subscribers to OnInitDone already see the platform as ready.
    isInitialized = true;
    // Obtained so the platform's services hang off the default application, as they expect.
    if (services::AnalyticsPlatform* platform = services::Vendors().analytics_platform) {
        [[maybe_unused]] const services::PlatformApp& app = platform->DefaultApp();
    }
    if (RemoteConfigControl::Instance) {
        RemoteConfigControl::Instance->Init();
    } else {
        Log::Error("FirebaseManager: no RemoteConfigControl to start");
    }
    if (OnInitDone.HasSubscribers()) OnInitDone.Raise();
}
