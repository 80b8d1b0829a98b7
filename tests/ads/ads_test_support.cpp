#include "tests/ads/ads_test_support.h"

#include "ads/AdOverlays.h"
#include "ads/AdsServices.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/AppsFlyerManager.h"
#include "analytics/RemoteConfigControl.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/services/curl_http_client.h"
#include "platform/services/device_services.h"
#include "platform/services/sqlite_save_store.h"
#include "platform/services/vendors/event_log.h"
#include "platform/services/vendors/vendor_services.h"
#include "shell/KeyES3Manager.h"
#include "tests/support/temp_dir.h"

namespace ads_test {

services::StandInAdSettings RunOptions::Quick() {
    services::StandInAdSettings ads;
    ads.load_latency = 0;
    ads.fill_rate = 1;
    ads.region = services::StandInAdSettings::Region::Other;
    ads.seed = 7;
    return ads;
}

AdsRun::AdsRun(RunOptions options)
    : now_(std::make_shared<std::chrono::system_clock::time_point>(
          std::chrono::sys_days{std::chrono::year{2024} / 2 / 1} + std::chrono::hours(9))) {
    std::filesystem::path data_dir = options.data_dir;
    if (data_dir.empty()) {
        own_dir_ = std::make_unique<test_support::TempDir>("ads");
        data_dir = own_dir_->path();
    }
    engine::HarnessOptions engine_options;
    engine_options.screen = options.screen;
    engine_options.width = options.width;
    engine_options.height = options.height;
    harness_ = std::make_unique<engine::Harness>(engine_options);
    // The lambda holds its own share of the time value and reads it on each call, so later moves
    // of the clock show up at once.
    World().GetTime().SetWallClock([now = now_] { return *now; });
    World().GetTime().SetUtcOffset(std::chrono::minutes(0));

    store_ = std::make_unique<services::SqliteSaveStore>(data_dir / "save.db");
    http_ = std::make_unique<services::CurlHttpClient>();
    services::StandInVendorSettings settings;
    settings.data_dir = data_dir;
    settings.ads = options.ads;
    settings.clock = [now = now_] { return *now; };
    vendors_ = std::make_unique<services::StandInVendors>(std::move(settings), *http_);
    services::Devices().save_store = store_.get();
    vendors_->Install();
    services::Vendors().ad_surface = options.overlays ? &AdOverlays::Default() : nullptr;
    // Saved before the components exist, so they find the flag from their first moment.
    store_->SaveBool(KeyES3Manager::KeyTuT, options.tutorial_done);

    engine::GameObject* services_object = engine::GameObject::Create("Services");
    services_object->AddComponent<RemoteConfigControl>();
    services_object->AddComponent<AnalyticsManager>();
    services_object->AddComponent<AppsFlyerManager>();
    BuildAdsPart(*services_object);
    engine::World::DontDestroyOnLoad(services_object);
}

AdsRun::~AdsRun() {
    // The engine goes first, while the vendors and store its components use are still alive. The
    // vendors go before the HTTP client they were built on, and the global pointer is cleared
    // before the store dies.
    harness_.reset();
    vendors_.reset();
    http_.reset();
    services::Vendors() = {};
    services::Devices().save_store = nullptr;
    store_.reset();
}

// The wall clock moves before the frame runs, so code in that frame already sees the new time.
void AdsRun::Step(double seconds) {
    *now_ += std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(seconds));
    harness_->Step(seconds);
}

void AdsRun::Wait(double seconds) {
    constexpr double kFrame = 0.05;
    // Ten additions of 0.05 give slightly less than 0.5, so without the 1e-9 margin Wait(0.5)
    // would run an eleventh frame. A remainder is rounded up: Wait(0.12) runs three frames, 0.15
    // s.
    for (double waited = 0; waited + 1e-9 < seconds; waited += kFrame) Step(kFrame);
}

double AdsRun::GameClock() const {
    return harness_->GetWorld().GetTime().GameTime();
}

std::vector<std::string> AdsRun::AnalyticsEvents() {
    vendors_->Log().Pump();
    std::vector<std::string> names;
    for (const services::LoggedEvent& event : vendors_->Log().Recent(1000)) {
        if (event.source == "analytics" && event.kind == "event") names.push_back(event.name);
    }
    return names;
}

std::vector<std::string> AdsRun::EventParams(const std::string& source, const std::string& kind,
                                             const std::string& name) {
    vendors_->Log().Pump();
    std::vector<std::string> params;
    for (const services::LoggedEvent& event : vendors_->Log().Recent(1000)) {
        if (event.source == source && event.kind == kind && event.name == name) params.push_back(event.params);
    }
    return params;
}

std::vector<double> TimesOfChange(AdsRun& run, double seconds, const std::function<int()>& count) {
    std::vector<double> times;
    // Sampled before the first frame, then once after each: two changes within one frame give one
    // entry, and a change undone within the frame gives none.
    int last = count();
    constexpr double kFrame = 0.05;
    for (double waited = 0; waited < seconds; waited += kFrame) {
        run.Step(kFrame);
        const int now = count();
        if (now != last) times.push_back(run.GameClock());
        last = now;
    }
    return times;
}

}  // namespace ads_test
