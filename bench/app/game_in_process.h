#pragma once

// The game started in a benchmark's own process as the app starts it, offline on a folder: SDL,
// the world, the UI, the run's services and the first scene.

#include <filesystem>

#include "analytics/ServicesTemplate.h"
#include "app/game_launch.h"
#include "app/game_services.h"
#include "app/service_options.h"
#include "platform/engine/ui/ui_system.h"
#include "platform/engine/world.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/services/reachability.h"
#include "platform/services/save_store.h"
#include "shell/KeyES3Manager.h"

namespace bench_game {

inline ServiceOptions OfflineOptions(const std::filesystem::path& dir, bool ads = true) {
    ServiceOptions options;
    options.vendors.ads.enabled = ads;
    options.data_dir = dir / "data";
    options.pictures_dir = dir / "pictures";
    options.network = services::NetworkReachability::NotReachable;
    return options;
}

inline engine::World& MadeCurrent(engine::World& world) {
    world.MakeCurrent();
    return world;
}

// The members are declared in the order they must be made, and go in the reverse.
struct GameInProcess {
    GameInProcess(const engine::SdlPlatformOptions& sdl, const std::filesystem::path& dir,
                  bool returning_player, int first_scene = 0, bool connectivity_card = true, bool ads = true)
        : platform(sdl),
          ui(MadeCurrent(world)),
          game_services((ServicesTemplate::Reset(), OfflineOptions(dir, ads))) {
        ui.SetViewport(platform.CurrentViewport());
        // A returning player has done both tutorials and seen the Alchemy intro.
        if (returning_player) {
            game_services.Store().SaveBool(KeyES3Manager::KeyTuT, true);
            game_services.Store().SaveBool(KeyES3Manager::KeyFistOpenGame, false);
        }
        // Offline by choice, as the test harness is: no connectivity card over the screen.
        if (!connectivity_card) game_services.Store().SaveBool("offline_play_on_off", false);
        InstallGameServices(game_services);
        StartGame(world, first_scene);
    }
    ~GameInProcess() { world.Clear(); }
    GameInProcess(const GameInProcess&) = delete;
    GameInProcess& operator=(const GameInProcess&) = delete;

    engine::SdlPlatform platform;
    engine::World world;
    engine::UiSystem ui;
    GameServices game_services;
};

}  // namespace bench_game
