#include "tests/support/game_harness.h"

#include "analytics/ServicesTemplate.h"
#include "app/game_launch.h"
#include "app/game_services.h"
#include "platform/engine/world.h"
#include "platform/services/device_services.h"
#include "platform/services/reachability.h"
#include "platform/services/save_store.h"
#include "tests/support/temp_dir.h"

namespace test_support {

GameHarness::GameHarness(GameHarnessOptions options) {
    if (options.data_dir.empty()) {
        own_dir_ = std::make_unique<TempDir>("game");
        data_dir_ = own_dir_->path() / "data";
    } else {
        data_dir_ = options.data_dir;
    }
    ServiceOptions service_options;
    service_options.data_dir = data_dir_;
    service_options.pictures_dir = data_dir_ / "pictures";
    // Tests are offline unless they say otherwise: no address is reached by accident.
    service_options.network = services::NetworkReachability::NotReachable;
    service_options.picture_root = "http://127.0.0.1:9/";
    // The stand-in ad networks answer on the next frame and fill nothing, and no consent is asked:
    // the start-up freeze lasts one frame and no ad covers the screen. Tests of ads set their own.
    service_options.vendors.ads.load_latency = 0;
    service_options.vendors.ads.fill_rate = 0;
    service_options.vendors.ads.seed = 1;
    service_options.vendors.ads.region = services::StandInAdSettings::Region::Other;
    if (options.configure) options.configure(service_options);
    services_ = std::make_unique<GameServices>(service_options);

    engine::HarnessOptions engine_options;
    engine_options.width = options.width;
    engine_options.height = options.height;
    engine_options.screen = options.screen;
    engine_options.draw_every_frame = false;
    engine_options.audio = options.audio;
    harness_ = std::make_unique<engine::Harness>(engine_options);

    // The parts of the "Services" object are collected per run; an earlier harness in this process
    // left its own.
    ServicesTemplate::Reset();
    if (!options.offline_gate) services_->Store().SaveBool("offline_play_on_off", false);
    if (options.before_start) options.before_start(services_->Store());
    InstallGameServices(*services_);
    StartGame(GetWorld());
    // The home scene is built at the end of this first frame and starts on the next, as in the app.
    Step();
    Step();
}

GameHarness::~GameHarness() {
    // The world goes first (its components still use the services on their way out).
    harness_.reset();
    services_.reset();
    ServicesTemplate::Reset();
}

bool GameHarness::RunUntil(const std::function<bool()>& done, double max_seconds) {
    const double frame = harness_->Auto().FrameSeconds();
    for (double waited = 0; !done(); waited += frame) {
        if (waited > max_seconds) return false;
        Step();
    }
    return true;
}

bool GameHarness::WaitForScene(int build_index, double max_seconds) {
    return RunUntil([this, build_index] { return ActiveScene() == build_index; }, max_seconds);
}

bool GameHarness::WaitForObject(const std::string& path, double max_seconds) {
    const bool found = RunUntil(
        [this, &path] {
            engine::GameObject* object = Find(path);
            return object && object->ActiveInHierarchy();
        },
        max_seconds);
    if (found) Step();
    return found;
}

services::SaveStore& GameHarness::Store() {
    return *services::Devices().save_store;
}

services::DesktopHaptics& GameHarness::Haptics() {
    return services_->Haptics();
}

services::StandInVendors& GameHarness::Vendors() {
    return services_->Vendors();
}

}  // namespace test_support
