// How quickly the game shows its first frame, and how much memory the home screen needs.
//
// StartToFirstFrame: the start of a run up to the first frame that shows the game (the loading
// screen), in this process: SDL and the renderer, the run's services on a fresh data dir, the
// long-lived "Services" object, the scene table, the home scene built and drawn. The home scene is
// built at the end of the first frame's step, before its draw list, so that first frame already
// shows the loading screen. The fixed waits of the loading sequence come after it and are not part
// of it. Headless always; the window variant needs a display (run under xvfb-run).
// ProcessToFirstFrame: the same from outside, the executable started with --frames 1 until it has
// exited (exec, dynamic linking and the whole shutdown included, so an upper bound).
// HomeScreenPeakMemory: the process's peak resident memory once a returning player's home screen is
// drawn at 1080 x 1920.
// HomeScreenFrame: one frame of the home screen once it is up (step and draw list).
// StartPhases/WINDOW: StartToFirstFrame cut into its steps, each a counter in ms (median of the
// runs): SDL and the renderer, the world and UI, the run's services, their installation (the
// long-lived "Services" object), the scene table, then the first frame's world step (the home
// scene built), draw list, draw and present, and the same for the second frame, which is not part
// of the start; f1_commands and f2_commands count the frames' draw commands. Where the start's
// time goes, for whoever makes it shorter.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "analytics/ServicesTemplate.h"
#include "app/game_launch.h"
#include "app/game_services.h"
#include "app/service_options.h"
#include "bench/app/game_in_process.h"
#include "bench/app/quiet_process.h"
#include "platform/engine/ui/draw_list.h"
#include "platform/engine/ui/ui_system.h"
#include "platform/engine/world.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/services/reachability.h"
#include "platform/services/save_store.h"
#include "shell/KeyES3Manager.h"
#include "tests/support/temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;
using bench_game::GameInProcess;

// One frame as the app's loop runs it.
void Frame(engine::SdlPlatform& platform, engine::World& world, engine::UiSystem& ui, engine::DrawList& list) {
    platform.PumpEvents(ui);
    world.Step(1.0 / 60.0);
    ui.BuildDrawList(list);
    platform.Draw(list, ui.GetViewport());
    platform.Present();
}

// Starts the game and runs until its first frame is drawn; returns that time, then tears down.
double StartOnce(bool window, bool returning_player, bool measure_memory, long* peak_kib) {
    const test_support::TempDir dir("bench-start");
    const Clock::time_point start = Clock::now();
    double seconds = 0;
    {
        engine::SdlPlatformOptions sdl;
        sdl.headless = !window;
        sdl.width = measure_memory ? 1080 : 540;
        sdl.height = measure_memory ? 1920 : 960;
        sdl.audio = false;
        GameInProcess game(sdl, dir.path(), returning_player);
        engine::SdlPlatform& platform = game.platform;
        engine::World& world = game.world;
        engine::UiSystem& ui = game.ui;
        engine::DrawList list;
        Frame(platform, world, ui, list);
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (measure_memory) {
            // On to the home screen (bar, app-open request, 3 s), then draw it a few times.
            const engine::GameObject* home = nullptr;
            for (int frame = 0; frame < 60 * 60; ++frame) {
                // The way there is not drawn: a software frame at this size is slow and holds no
                // more than the home screen does.
                platform.PumpEvents(ui);
                world.Step(1.0 / 60.0);
                home = world.FindObject("HomeCanvas/HomeScreen");
                if (home && home->ActiveInHierarchy()) break;
            }
            for (int frame = 0; frame < 30; ++frame) Frame(platform, world, ui, list);
            std::ifstream status("/proc/self/status");
            for (std::string line; std::getline(status, line);) {
                if (line.rfind("VmHWM:", 0) == 0) *peak_kib = std::stol(line.substr(6));
            }
        }
    }
    ServicesTemplate::Reset();
    return seconds;
}

void StartToFirstFrame(benchmark::State& state) {
    const bool window = state.range(0) == 1;
    if (window && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run for the window variant");
        return;
    }
    for (auto _ : state) state.SetIterationTime(StartOnce(window, false, false, nullptr));
    state.SetLabel(window ? "window" : "headless");
}
BENCHMARK(StartToFirstFrame)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// Milliseconds since `from`, and `from` moved to now.
double Lap(Clock::time_point& from) {
    const Clock::time_point now = Clock::now();
    const double ms = std::chrono::duration<double, std::milli>(now - from).count();
    from = now;
    return ms;
}

void StartPhases(benchmark::State& state) {
    const bool window = state.range(0) == 1;
    if (window && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run for the window variant");
        return;
    }
    std::map<std::string, std::vector<double>> phases;
    for (auto _ : state) {
        const test_support::TempDir dir("bench-phases");
        const Clock::time_point start = Clock::now();
        Clock::time_point lap = start;
        {
            engine::SdlPlatformOptions sdl;
            sdl.headless = !window;
            sdl.audio = false;
            engine::SdlPlatform platform(sdl);
            phases["a_sdl"].push_back(Lap(lap));
            engine::World world;
            world.MakeCurrent();
            engine::UiSystem ui(world);
            ui.SetViewport(platform.CurrentViewport());
            phases["b_world"].push_back(Lap(lap));
            ServicesTemplate::Reset();
            GameServices game_services(bench_game::OfflineOptions(dir.path()));
            phases["c_services"].push_back(Lap(lap));
            InstallGameServices(game_services);
            phases["d_install"].push_back(Lap(lap));
            StartGame(world, 0);
            phases["e_start_game"].push_back(Lap(lap));
            engine::DrawList list;
            for (int frame = 1; frame <= 2; ++frame) {
                const std::string tag = "f" + std::to_string(frame) + "_";
                platform.PumpEvents(ui);
                world.Step(1.0 / 60.0);
                phases[tag + "a_step"].push_back(Lap(lap));
                ui.BuildDrawList(list);
                phases[tag + "b_list"].push_back(Lap(lap));
                phases[tag + "commands"].push_back(static_cast<double>(list.Commands().size()));
                platform.Draw(list, ui.GetViewport());
                phases[tag + "c_draw"].push_back(Lap(lap));
                platform.Present();
                phases[tag + "d_present"].push_back(Lap(lap));
                if (frame == 1) state.SetIterationTime(std::chrono::duration<double>(lap - start).count());
            }
            world.Clear();
        }
        ServicesTemplate::Reset();
    }
    for (auto& [name, values] : phases) {
        std::sort(values.begin(), values.end());
        state.counters[name] = values[values.size() / 2];
    }
    state.SetLabel(window ? "window" : "headless");
}
BENCHMARK(StartPhases)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void ProcessToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const test_support::TempDir dir("bench-process");
        const std::string data = (dir / "data").string();
        state.ResumeTiming();
        const int code = bench_app::RunQuietly(
            {MIXMERGE_GAME_BINARY, "--headless", "--mute", "--frames", "1", "--network", "offline", "--data-dir", data});
        if (code != 0) {
            state.SkipWithError(code < 0 ? "the game could not be started" : "the game did not exit cleanly");
            break;
        }
    }
}
BENCHMARK(ProcessToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

void HomeScreenPeakMemory(benchmark::State& state) {
    long peak_kib = 0;
    for (auto _ : state) {
        // Forget the peak of whatever ran before in this process.
        std::ofstream("/proc/self/clear_refs") << "5";
        StartOnce(false, true, true, &peak_kib);
    }
    state.counters["peak_rss_MiB"] = static_cast<double>(peak_kib) / 1024.0;
}
BENCHMARK(HomeScreenPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

// One frame of the home screen once it is up: the world's step and the draw list (what the game
// itself spends; the rasteriser's share depends on the window's backend).
void HomeScreenFrame(benchmark::State& state) {
    const test_support::TempDir dir("bench-frame");
    {
        engine::SdlPlatformOptions sdl;
        sdl.headless = true;
        sdl.audio = false;
        GameInProcess game(sdl, dir.path(), true);
        engine::World& world = game.world;
        engine::UiSystem& ui = game.ui;
        engine::DrawList list;
        for (int frame = 0; frame < 60 * 60; ++frame) {
            world.Step(1.0 / 60.0);
            const engine::GameObject* home = world.FindObject("HomeCanvas/HomeScreen");
            if (home && home->ActiveInHierarchy()) break;
        }
        for (auto _ : state) {
            world.Step(1.0 / 60.0);
            ui.BuildDrawList(list);
            benchmark::DoNotOptimize(list);
        }
    }
    ServicesTemplate::Reset();
}
BENCHMARK(HomeScreenFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
