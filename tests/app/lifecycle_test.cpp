// The end of a run: a quit signal (Ctrl+C, SIGTERM) in the middle of play leaves the scene the way a
// scene change does, with the managers still there, and the run ends with exit code 0.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "app/app_runner.h"
#include "app/game_launch.h"
#include "app/game_services.h"
#include "app/options.h"
#include "app/service_options.h"
#include "analytics/ServicesTemplate.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/services/reachability.h"
#include "shell/DataManager.h"
#include "shell/GameManager.h"
#include "shell/SoundController.h"
#include "tests/support/temp_dir.h"

namespace {

struct Seen {
    std::vector<std::string> hooks;
    bool managers_alive_when_disabled = false;
};
Seen seen;

// A piece of the running scene that notes its last hooks.
class ScenePiece : public engine::Behaviour<ScenePiece> {
  protected:
    void OnDisable() override {
        seen.hooks.push_back("disable");
        seen.managers_alive_when_disabled =
            GameManager::Instance && DataManager::Instance && SoundController::I() != nullptr;
    }
    void OnDestroy() override { seen.hooks.push_back("destroy"); }
};

// Kept across loads: once the home scene is up it adds a piece to it, then a quit signal arrives.
class SignalLater : public engine::Behaviour<SignalLater> {
  public:
    int signal = SIGTERM;

  protected:
    void Update() override {
        if (GetWorld().ActiveSceneIndex() != 0) return;
        ++frames_;
        if (frames_ == 30) engine::GameObject::Create("ScenePiece")->AddComponent<ScenePiece>();
        if (frames_ == 40) std::raise(signal);
    }

  private:
    int frames_ = 0;
};

class QuitSignal : public testing::TestWithParam<int> {};

TEST_P(QuitSignal, LeavesTheSceneWithTheManagersStillThereAndExitsZero) {
    seen = {};
    test_support::TempDir dir("lifecycle");
    ServiceOptions service_options;
    service_options.data_dir = dir / "data";
    service_options.network = services::NetworkReachability::NotReachable;
    engine::AppOptions options;
    options.headless = true;
    options.audio = false;
    options.frames = 100000;  // far more than the signal needs
    ServicesTemplate::Reset();
    GameServices game_services(service_options);
    const int signal = GetParam();
    long frames_run = 0;
    const int code = engine::RunApp(options, [&](engine::World& world) {
        InstallGameServices(game_services);
        StartGame(world);
        engine::GameObject* timer = engine::GameObject::Create("SignalLater");
        timer->AddComponent<SignalLater>()->signal = signal;
        engine::World::DontDestroyOnLoad(timer);
        world.AddFrameCallback(engine::FramePhase::EndOfFrame, [&frames_run] { ++frames_run; });
    });
    ServicesTemplate::Reset();
    EXPECT_EQ(code, 0);
    EXPECT_LT(frames_run, 1000) << "the signal did not end the run";
    EXPECT_EQ(seen.hooks, (std::vector<std::string>{"disable", "destroy"}));
    EXPECT_TRUE(seen.managers_alive_when_disabled) << "the scene must be left before the kept objects go";
    EXPECT_EQ(GameManager::Instance, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitSignal, testing::Values(SIGTERM, SIGINT),
                         [](const testing::TestParamInfo<int>& param) {
                             return param.param == SIGTERM ? std::string("Term") : std::string("Interrupt");
                         });

}  // namespace
