#pragma once

// One run of the ad components as the game wires them: the real SQLite store and the stand-in
// vendors on a temp data dir, the services object with remote configuration, analytics,
// attribution and the ads part, a headless engine with its UI (and, when asked, the renderer),
// and a wall clock the test moves.

#include "platform/engine/log.h"
#include "platform/services/vendors/stand_in_ad_settings.h"
#include "tests/support/harness.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace test_support {
class TempDir;
}

namespace services {
class CurlHttpClient;
class SqliteSaveStore;
class StandInVendors;
}  // namespace services

namespace ads_test {

struct RunOptions {
    services::StandInAdSettings ads = Quick();
    std::filesystem::path data_dir;  // empty: a fresh one
    bool tutorial_done = true;
    bool screen = false;
    // Screen size in pixels with a screen; the canvas is 1080 x 1920 whatever it is.
    int width = 540;
    int height = 960;
    // Draw on the overlays (else the stand-ins run without a surface and tests close ads by hand).
    bool overlays = false;

    // Answers on the next frame, every load fills, no consent asked, fixed dice.
    static services::StandInAdSettings Quick();
};

class AdsRun {
  public:
    explicit AdsRun(RunOptions options = {});
    ~AdsRun();
    AdsRun(const AdsRun&) = delete;
    AdsRun& operator=(const AdsRun&) = delete;

    engine::Harness& Engine() { return *harness_; }
    engine::World& World() { return harness_->GetWorld(); }
    services::StandInVendors& Vendors() { return *vendors_; }
    services::SqliteSaveStore& Store() { return *store_; }

    // One frame of `seconds` of real time.
    void Step(double seconds = 1.0 / 60);
    // Frames of 0.05 s for `seconds` of real time.
    void Wait(double seconds);
    double GameClock() const;
    // Moves the wall clock (UTC; local time is UTC in these runs).
    void AdvanceWallClock(std::chrono::seconds by) { *now_ += by; }
    std::chrono::system_clock::time_point Now() const { return *now_; }

    // Names of the analytics events recorded so far, oldest first.
    std::vector<std::string> AnalyticsEvents();
    // Rows of one source and kind ("analytics"/"event", "attribution"/"ad_revenue").
    std::vector<std::string> EventParams(const std::string& source, const std::string& kind,
                                         const std::string& name);

    engine::LogCapture log;

  private:
    // Declared first so it goes last, once the store and the vendors have closed their files.
    std::unique_ptr<test_support::TempDir> own_dir_;
    std::shared_ptr<std::chrono::system_clock::time_point> now_;
    std::unique_ptr<engine::Harness> harness_;
    std::unique_ptr<services::SqliteSaveStore> store_;
    std::unique_ptr<services::CurlHttpClient> http_;
    std::unique_ptr<services::StandInVendors> vendors_;
};

// Counts how often `count` changes while the run waits, and at which game-clock times.
std::vector<double> TimesOfChange(AdsRun& run, double seconds, const std::function<int()>& count);

}  // namespace ads_test
