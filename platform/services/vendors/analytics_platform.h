#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class MainThreadQueue;
}

namespace services {

// What the analytics platform answers when asked to check and fix what it needs on the device.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};

std::string_view DependencyStatusName(DependencyStatus status);

// The platform's default application object, which other platform services hang off.
struct PlatformApp {
    std::string name;
    std::string app_id;
};

class AnalyticsPlatform {
  public:
    using CheckCompletion = std::function<void(DependencyStatus)>;
    virtual ~AnalyticsPlatform() = default;

    // Asynchronous: `done` runs later on the main thread, or never if the platform hangs.
    virtual void CheckAndFixDependenciesAsync(CheckCompletion done) = 0;
    virtual const PlatformApp& DefaultApp() const = 0;
};

// Stand-in platform. Readiness is answered on a later main-thread drain, never inside the call,
// as the real check answers from its own thread.
class StandInAnalyticsPlatform final : public AnalyticsPlatform {
  public:
    enum class Answer { Available, Fail, Never };

    struct Settings {
        Answer answer = Answer::Available;
        // The status reported while failing (all checks when `answer` is Fail, and the first
        // `failures_before_available` ones when it is Available).
        DependencyStatus failure_status = DependencyStatus::UnavailableOther;
        int failures_before_available = 0;
        std::string app_id = "mixmerge";
    };

    explicit StandInAnalyticsPlatform(Settings settings);
    StandInAnalyticsPlatform(Settings settings, engine::MainThreadQueue& main_thread);
    ~StandInAnalyticsPlatform() override;

    void CheckAndFixDependenciesAsync(CheckCompletion done) override;
    const PlatformApp& DefaultApp() const override { return app_; }

    int ChecksAsked() const { return checks_asked_; }

  private:
    Settings settings_;
    engine::MainThreadQueue& main_thread_;
    PlatformApp app_;
    int checks_asked_ = 0;
    // Answers posted to the queue check it, so none runs after the platform is gone.
    std::shared_ptr<bool> alive_;
};

// "available", "fail", "never" (the --analytics-platform setting); false for anything else.
bool ParsePlatformAnswer(std::string_view text, StandInAnalyticsPlatform::Answer& out);

}  // namespace services
