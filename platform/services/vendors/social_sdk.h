#pragma once

#include <functional>
#include <memory>

namespace engine {
class MainThreadQueue;
}

namespace services {

class EventLog;

// The social platform's SDK, as far as the game uses it: app activation.
class SocialSdk {
  public:
    using InitCompletion = std::function<void()>;
    // True when the game is shown again, false when the SDK is about to cover it.
    using VisibilityChanged = std::function<void(bool game_shown)>;
    virtual ~SocialSdk() = default;

    virtual bool IsInitialized() const = 0;
    // `initialized` runs on the main thread when initialisation has finished, well or not.
    virtual void Init(InitCompletion initialized, VisibilityChanged visibility) = 0;
    virtual void ActivateApp() = 0;
};

// Stand-in: initialisation finishes on a later main-thread drain; activation becomes a row of
// the event log.
class StandInSocialSdk final : public SocialSdk {
  public:
    struct Settings {
        bool fail_init = false;
    };

    StandInSocialSdk(Settings settings, EventLog& log);
    StandInSocialSdk(Settings settings, EventLog& log, engine::MainThreadQueue& main_thread);
    ~StandInSocialSdk() override;

    bool IsInitialized() const override { return initialized_; }
    void Init(InitCompletion initialized, VisibilityChanged visibility) override;
    void ActivateApp() override;

    // The SDK puts its own screen over the game (a login, a share dialog) or takes it away.
    void CoverGame();
    void UncoverGame();

  private:
    Settings settings_;
    EventLog& log_;
    engine::MainThreadQueue& main_thread_;
    bool initialized_ = false;
    bool initializing_ = false;
    VisibilityChanged visibility_;
    std::shared_ptr<bool> alive_;
};

}  // namespace services
