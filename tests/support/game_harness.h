#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/service_options.h"
#include "tests/support/harness.h"

class GameServices;

namespace services {
class DesktopHaptics;
class SaveStore;
class StandInVendors;
}  // namespace services

namespace test_support {

class TempDir;

struct GameHarnessOptions {
    // Screen size in pixels; the canvas is 1080 x 1920 whatever this is.
    int width = 540;
    int height = 960;
    // Draw every frame with the real renderer (screenshots, pixels).
    bool screen = false;
    // Open the real mixer on its silent dummy driver (music and effects play, unheard).
    bool audio = false;
    // The player's data; empty: a fresh temp dir of the harness's own (a fresh install).
    std::filesystem::path data_dir;
    // Adjusts the run's service options (network, vendor stand-ins) before they are built.
    std::function<void(ServiceOptions&)> configure;
    // The connectivity gate (remote switch "offline_play_on_off"). Off by default: the harness is
    // offline, and with the gate on every scene would wait behind it.
    bool offline_gate = false;
    // Runs on the real save store before anything of the game wakes: what an earlier run left.
    std::function<void(services::SaveStore&)> before_start;
};

// The real game, headless, for tests that play it: the services of a run on a temp data dir (the
// real SQLite store, the stand-in vendors, no network unless configured), the long-lived
// "Services" object, the scene table and the home scene, exactly as the app starts them. Time moves
// only when the test steps it; objects are found by name path ("HomeCanvas/HomeScreen/EmojiCard").
// One at a time per process (the world is global while it runs).
class GameHarness {
  public:
    explicit GameHarness(GameHarnessOptions options = {});
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    engine::Harness& Engine() { return *harness_; }
    engine::World& GetWorld() { return harness_->GetWorld(); }
    engine::Automation& Auto() { return harness_->Auto(); }

    void Step(double seconds = 0) { harness_->Step(seconds); }
    void Frames(int count) { harness_->Frames(count); }
    // Steps frames for `seconds` of real time (the game clock follows at its time scale).
    void Wait(double seconds) { harness_->Wait(seconds); }
    // Steps frames until `done` holds; false if `max_seconds` of frames went by first.
    bool RunUntil(const std::function<bool()>& done, double max_seconds);
    // Steps until scene `build_index` is the loaded one.
    bool WaitForScene(int build_index, double max_seconds = 30);
    // Steps until the object at `path` exists and is active, and one frame more, so what woke
    // with it has started.
    bool WaitForObject(const std::string& path, double max_seconds = 30);

    engine::GameObject* Find(const std::string& path) const { return harness_->Find(path); }
    bool Tap(const std::string& path) { return harness_->Tap(path); }
    bool Drag(const std::string& from, const std::string& to, double seconds = 0.3) {
        return harness_->Drag(from, to, seconds);
    }
    std::optional<std::string> TextOf(const std::string& path) const { return harness_->Auto().TextOf(path); }
    bool Screenshot(const std::string& path) { return harness_->Screenshot(path); }
    int ActiveScene() { return GetWorld().ActiveSceneIndex(); }
    // Real seconds the harness has stepped since it started.
    double Elapsed() { return GetWorld().GetTime().UnscaledTime(); }

    services::SaveStore& Store();
    services::DesktopHaptics& Haptics();
    services::StandInVendors& Vendors();
    const std::filesystem::path& DataDir() const { return data_dir_; }

  private:
    std::unique_ptr<TempDir> own_dir_;
    std::filesystem::path data_dir_;
    std::unique_ptr<GameServices> services_;
    std::unique_ptr<engine::Harness> harness_;
};

}  // namespace test_support
