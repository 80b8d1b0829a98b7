// The game beside the minimal SDL2 program (bench/reference), in the same run, so a busy shared
// machine slows both alike; each benchmark prints the game's figure, the reference's and their ratio.
//
// FrameVersusSdl/SCENE: one frame of a busy play screen (range 1 Emoji, 2 Alchemy: a returning
// player with no ads, pieces dragged onto the workspace) drawn in full in a window (the world's
// step, the draw list, drawing and presenting), against the reference frame (a clear, 20
// rectangles, a present) through the same renderer, alternately. Process CPU time, the GL driver's
// threads included. Needs a display (run under xvfb-run). With $MIXMERGE_BENCH_SHOT_DIR set, each
// screen's last frame is written there as a BMP, to see what was measured.
// StartVersusSdl/MODE: in this process, the start of a run up to its first drawn frame (the
// game: SDL, the renderer, the services on a fresh data dir, the home scene built and drawn, as
// StartToFirstFrame; the reference: SDL, the window or surface, the renderer, one frame),
// alternately; headless (0), in a window (1), and in a window for a returning player, on the data
// dir of an earlier start (2). Neither opens audio.
// ProcessStartVersusSdl/MODE: the same from outside, each program started (exec and linking
// included) until it says its first frame is shown; game_exit_ms is the game's time to its exit
// after that frame. Headless (0), in a window without sound (1, --mute), and in a window as a
// player starts it, with sound (2). With
// MIXMERGE_BASELINE_GAME naming another build of the game, that build runs in turn with the two,
// so a change is measured before and after in the same run (baseline_ms, baseline_ratio_p50).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <SDL.h>

#include "bench/app/game_in_process.h"
#include "bench/reference/reference_frame.h"
#include "platform/engine/ui/automation.h"
#include "platform/engine/ui/draw_list.h"
#include "platform/sdl/sdl_renderer.h"
#include "tests/support/temp_dir.h"

extern char** environ;

namespace {

double ProcessSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double Percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

bool HasDisplay() {
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

// Past the scene's opening (loading cover, tweens), then pieces dragged from the menu onto the
// workspace, apart so that none merges, as a player fills it; the screen then settles.
bool MakeBusy(bench_game::GameInProcess& game, int scene) {
    engine::Automation automation(game.ui, [&game](double seconds) {
        game.platform.PumpEvents(game.ui);
        game.world.Step(seconds);
    });
    automation.Wait(8);
    // Canvas points on the workspace, three rows of two.
    const engine::Vec2 spots[] = {{250, 1580}, {800, 1580}, {250, 1390},
                                  {800, 1390}, {250, 1200}, {800, 1200}};
    std::vector<std::string> pieces;
    if (scene == 1) {
        const std::string grid = "EmojiCanvas/Gameplay/Menu/Pages/Content/PageEmoji/Grid/";
        for (const char* name : {"u1f9d0", "u1f60a", "u1f600", "u1f601", "u1f602", "u1f606"})
            pieces.push_back(grid + name + "/" + name);
    } else {
        if (!automation.Tap("AlchemyCanvas/Game/PanelHome/Play")) return false;
        automation.Wait(3);
        const std::string page = "AlchemyCanvas/Game/GamePlay/Menu/View/Content/Page/";
        for (const char* name : {"Air", "Earth", "Fire", "Water", "Air", "Fire"})
            pieces.push_back(page + name + "/" + name);
    }
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (!automation.DragToCanvasPoint(pieces[i], spots[i])) return false;
        automation.Wait(0.5);
    }
    automation.Wait(3);
    return true;
}

void FrameVersusSdl(benchmark::State& state) {
    if (!HasDisplay()) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    const int scene = static_cast<int>(state.range(0));
    const test_support::TempDir dir("bench-versus-frame");
    std::vector<double> game_ms;
    std::vector<double> reference_ms;
    // The game's frame in parts: the world's step, the draw list, handing it to SDL (which queues
    // it) and presenting (where the GL driver does the drawing).
    std::vector<double> step_ms;
    std::vector<double> list_ms;
    std::vector<double> draw_ms;
    std::vector<double> present_ms;
    {
        engine::SdlPlatformOptions sdl;
        sdl.audio = false;
        bench_game::GameInProcess game(sdl, dir.path(), true, scene, /*connectivity_card=*/false,
                                       /*ads=*/false);
        engine::DrawList list;
        // A skipped benchmark runs no iterations.
        if (!MakeBusy(game, scene)) state.SkipWithError("the play screen could not be set up");
        SDL_Renderer* renderer = game.platform.Renderer().Raw();
        const int width = static_cast<int>(game.ui.GetViewport().output_size.x);
        const int height = static_cast<int>(game.ui.GetViewport().output_size.y);
        int frame = 0;
        for (auto _ : state) {
            const double start = ProcessSeconds();
            game.platform.PumpEvents(game.ui);
            game.world.Step(1.0 / 60.0);
            const double t1 = ProcessSeconds();
            game.ui.BuildDrawList(list);
            const double t2 = ProcessSeconds();
            game.platform.Draw(list, game.ui.GetViewport());
            const double t3 = ProcessSeconds();
            game.platform.Present();
            const double middle = ProcessSeconds();
            step_ms.push_back((t1 - start) * 1e3);
            list_ms.push_back((t2 - t1) * 1e3);
            draw_ms.push_back((t3 - t2) * 1e3);
            present_ms.push_back((middle - t3) * 1e3);
            reference::DrawFrame(renderer, width, height, frame++);
            const double end = ProcessSeconds();
            game_ms.push_back((middle - start) * 1e3);
            reference_ms.push_back((end - middle) * 1e3);
            state.SetIterationTime(middle - start);
        }
        if (const char* shots = std::getenv("MIXMERGE_BENCH_SHOT_DIR")) {
            const std::string path = std::string(shots) + "/frame-" + std::to_string(scene) + ".bmp";
            // The reference drew last.
            game.platform.Draw(list, game.ui.GetViewport());
            if (SDL_Surface* frame_pixels = game.platform.Renderer().ReadPixels()) {
                SDL_SaveBMP(frame_pixels, path.c_str());
                SDL_FreeSurface(frame_pixels);
            }
        }
        state.counters["commands"] = static_cast<double>(list.Commands().size());
        state.counters["draw_calls"] = static_cast<double>(game.platform.Renderer().LastDrawCalls());
    }
    ServicesTemplate::Reset();
    if (game_ms.empty()) return;
    const double game_p50 = Percentile(game_ms, 0.5);
    const double reference_p50 = Percentile(reference_ms, 0.5);
    state.counters["game_p50_ms"] = game_p50;
    state.counters["game_p99_ms"] = Percentile(game_ms, 0.99);
    state.counters["sdl_p50_ms"] = reference_p50;
    state.counters["sdl_p99_ms"] = Percentile(reference_ms, 0.99);
    state.counters["ratio_p50"] = game_p50 / reference_p50;
    state.counters["step_ms"] = Percentile(step_ms, 0.5);
    state.counters["list_ms"] = Percentile(list_ms, 0.5);
    state.counters["draw_ms"] = Percentile(draw_ms, 0.5);
    state.counters["present_ms"] = Percentile(present_ms, 0.5);
    state.SetLabel(scene == 1 ? "Emoji play screen" : "Alchemy play screen");
}
BENCHMARK(FrameVersusSdl)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

// Seconds from the start of a program to the line it writes once its first frame is shown
// ("First frame shown" on stderr: the game says it with --verbose, the reference always), and to
// its exit; negative when it failed or never said it.
struct FirstFrameRun {
    double first_frame = -1;
    double exit = -1;
};

FirstFrameRun RunToFirstFrame(std::vector<std::string> args) {
    FirstFrameRun run;
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
    const auto start = std::chrono::steady_clock::now();
    auto since_start = [&start] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    pid_t pid = 0;
    const bool started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(pipe_ends[1]);
    double first_frame = -1;
    if (FILE* output = fdopen(pipe_ends[0], "r")) {
        char line[4096];
        while (std::fgets(line, sizeof line, output)) {
            if (first_frame < 0 && std::strstr(line, "First frame shown")) first_frame = since_start();
        }
        std::fclose(output);
    } else {
        close(pipe_ends[0]);
    }
    int status = 0;
    if (started) waitpid(pid, &status, 0);
    const double exit = since_start();
    if (!started || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return run;
    run.first_frame = first_frame;
    run.exit = exit;
    return run;
}

// The reference's start in this process: SDL up, a window (or a surface), a renderer, one frame.
double ReferenceStartSeconds(bool window) {
    const auto start = std::chrono::steady_clock::now();
    if (!window) setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(window ? SDL_INIT_VIDEO : 0) != 0) return -1;
    SDL_Window* shown = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    if (window) {
        shown = SDL_CreateWindow("sdl reference", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (shown) renderer = SDL_CreateRenderer(shown, -1, SDL_RENDERER_ACCELERATED);
    } else {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
    }
    double seconds = -1;
    if (renderer) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        reference::DrawFrame(renderer, 540, 960, 0);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        SDL_DestroyRenderer(renderer);
    }
    if (surface) SDL_FreeSurface(surface);
    if (shown) SDL_DestroyWindow(shown);
    SDL_Quit();
    if (!window) unsetenv("SDL_VIDEODRIVER");
    return seconds;
}

// The game's start in this process up to its first drawn frame, on `dir` (a fresh folder for a
// first launch).
double GameStartSeconds(bool window, const std::filesystem::path& dir, bool returning_player = false) {
    const auto start = std::chrono::steady_clock::now();
    double seconds = 0;
    {
        engine::SdlPlatformOptions sdl;
        sdl.headless = !window;
        sdl.audio = false;
        bench_game::GameInProcess game(sdl, dir, returning_player);
        engine::DrawList list;
        // The home scene is built at the end of the first frame's step, so this frame shows it.
        game.platform.PumpEvents(game.ui);
        game.world.Step(1.0 / 60.0);
        game.ui.BuildDrawList(list);
        game.platform.Draw(list, game.ui.GetViewport());
        game.platform.Present();
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    ServicesTemplate::Reset();
    return seconds;
}

void StartVersusSdl(benchmark::State& state) {
    const bool window = state.range(0) >= 1;
    const bool returning = state.range(0) == 2;
    if (window && !HasDisplay()) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    // A returning player's data dir: made by an earlier start that finished a tutorial.
    const test_support::TempDir kept("bench-versus-returning");
    if (returning) GameStartSeconds(window, kept.path(), true);
    std::vector<double> ratios;
    std::vector<double> game_ms;
    std::vector<double> reference_ms;
    for (auto _ : state) {
        const test_support::TempDir fresh("bench-versus-start");
        const double a = GameStartSeconds(window, returning ? kept.path() : fresh.path());
        const double b = ReferenceStartSeconds(window);
        if (b <= 0) {
            state.SkipWithError("the reference could not start SDL");
            return;
        }
        game_ms.push_back(a * 1e3);
        reference_ms.push_back(b * 1e3);
        ratios.push_back(a / b);
        state.SetIterationTime(a);
    }
    state.counters["game_ms"] = Percentile(game_ms, 0.5);
    state.counters["sdl_ms"] = Percentile(reference_ms, 0.5);
    state.counters["ratio_p50"] = Percentile(ratios, 0.5);
    state.counters["ratio_min"] = Percentile(ratios, 0);
    state.counters["ratio_max"] = Percentile(ratios, 1);
    state.SetLabel(!window ? "headless" : returning ? "window, returning player" : "window");
}
BENCHMARK(StartVersusSdl)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

void ProcessStartVersusSdl(benchmark::State& state) {
    const bool window = state.range(0) >= 1;
    const bool sound = state.range(0) == 2;
    if (window && !HasDisplay()) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    const char* baseline = std::getenv("MIXMERGE_BASELINE_GAME");
    std::vector<double> ratios;
    std::vector<double> game_ms;
    std::vector<double> reference_ms;
    std::vector<double> baseline_ratios;
    std::vector<double> baseline_ms;
    // Each program on a fresh data dir, as a first launch.
    auto game_args = [&](const char* binary, const test_support::TempDir& dir) {
        std::vector<std::string> args = {binary,      "--verbose", "--frames",   "1",
                                         "--network", "offline",   "--data-dir", (dir / "data").string()};
        if (!sound) args.insert(args.begin() + 1, "--mute");
        if (!window) args.insert(args.begin() + 1, "--headless");
        return args;
    };
    std::vector<double> game_exit_ms;
    for (auto _ : state) {
        const test_support::TempDir dir("bench-versus-start");
        const test_support::TempDir baseline_dir("bench-versus-baseline");
        std::vector<std::string> reference = {SDL_REFERENCE_BINARY, "--frames", "1"};
        if (!window) reference.insert(reference.begin() + 1, "--headless");
        const FirstFrameRun before =
            baseline ? RunToFirstFrame(game_args(baseline, baseline_dir)) : FirstFrameRun{0, 0};
        const FirstFrameRun a = RunToFirstFrame(game_args(MIXMERGE_GAME_BINARY, dir));
        const FirstFrameRun b = RunToFirstFrame(reference);
        if (a.first_frame < 0 || b.first_frame < 0 || before.first_frame < 0) {
            state.SkipWithError("a program did not show its first frame or exit cleanly");
            return;
        }
        game_ms.push_back(a.first_frame * 1e3);
        game_exit_ms.push_back(a.exit * 1e3);
        reference_ms.push_back(b.first_frame * 1e3);
        ratios.push_back(a.first_frame / b.first_frame);
        if (baseline) {
            baseline_ms.push_back(before.first_frame * 1e3);
            baseline_ratios.push_back(before.first_frame / b.first_frame);
        }
        state.SetIterationTime(a.first_frame);
    }
    state.counters["game_ms"] = Percentile(game_ms, 0.5);
    state.counters["game_exit_ms"] = Percentile(game_exit_ms, 0.5);
    state.counters["sdl_ms"] = Percentile(reference_ms, 0.5);
    state.counters["ratio_p50"] = Percentile(ratios, 0.5);
    state.counters["ratio_min"] = Percentile(ratios, 0);
    state.counters["ratio_max"] = Percentile(ratios, 1);
    if (baseline) {
        state.counters["baseline_ms"] = Percentile(baseline_ms, 0.5);
        state.counters["baseline_ratio_p50"] = Percentile(baseline_ratios, 0.5);
    }
    state.SetLabel(!window ? "headless" : sound ? "window, with sound" : "window");
}
BENCHMARK(ProcessStartVersusSdl)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace
