#include "app/app_runner.h"

#include <SDL.h>

#include <csignal>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "app/checked_picture_decoder.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/automation.h"
#include "platform/engine/ui/redraw_gate.h"
#include "platform/engine/ui/script.h"
#include "platform/engine/ui/ui_system.h"
#include "platform/engine/world.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/services/device_services.h"
#include "platform/services/save_store.h"

namespace engine {
namespace {

constexpr double kFixedStep = 1.0 / 60.0;

// Ctrl+C and SIGTERM (a desktop logging out, a service manager stopping the game) end the run the
// way closing the window does: the frame loop sees the flag, the scene is left and every object
// goes through its disable and destroy hooks, so what is saved on leaving a scene is saved.
volatile std::sig_atomic_t quit_signal = 0;

extern "C" void OnQuitSignal(int /*signal*/) {
    quit_signal = 1;
}

// Installed after SDL started, so these replace the handlers SDL puts in for its own quit event.
void CatchQuitSignals() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

class Runner {
  public:
    Runner(SdlPlatform& platform, World& world, UiSystem& ui) : platform_(platform), world_(world), ui_(ui) {}

    // One frame: input, the world's frame, drawing. A window also paces to the target rate.
    // Headless, no one sees a frame until a screenshot asks for it, so after the first (a run's
    // start is still measured to a drawn picture) the software renderer draws only on demand.
    // A window draws a frame only when it shows something new (RedrawGate) and it can be seen.
    void Frame(double seconds) {
        SdlPlatform::Pumped pumped = platform_.PumpEvents(ui_);
        if (pumped.quit || quit_signal != 0) quit_ = true;
        if (pumped.redraw) gate_.Invalidate();
        for (const SdlPlatform::AppChange& change : pumped.changes) {
            if (change.kind == SdlPlatform::AppChange::Focus) {
                world_.SendApplicationFocus(change.value);
            } else {
                world_.SendApplicationPause(change.value);
                // Progress was just saved: keep a backup of it while the player is away.
                if (change.value && services::Devices().save_store != nullptr) services::Devices().save_store->BackUpNow();
            }
        }
        world_.Step(seconds);
        ui_.BuildDrawList(gate_.Next());
        drawn_ = false;
        if (platform_.Headless()) {
            gate_.Offer(ui_.GetViewport());
            if (frames_drawn_ == 0) EnsureDrawn();
            OpenAudioAfterFirstFrame();
            return;
        }
        bool presented = false;
        if (!platform_.Visible()) {
            // Nothing is drawn while minimised or hidden; coming back shows the latest frame.
            gate_.Invalidate();
        } else if (gate_.Offer(ui_.GetViewport())) {
            EnsureDrawn();
            presented = true;
        }
        // The time the device took was the frame's wait: the next frame starts at once.
        if (OpenAudioAfterFirstFrame()) return;
        ApplyVSync();
        Pace(presented);
    }

    // Draws the latest frame's list unless it is on screen already.
    void EnsureDrawn() {
        if (drawn_) return;
        platform_.Draw(gate_.Shown(), ui_.GetViewport());
        platform_.Present();
        drawn_ = true;
        // What the start-up benchmarks time a run to (seen with --verbose).
        if (++frames_drawn_ == 1) Log::Info("First frame shown");
    }

    // Real-time loop until the window closes or the frame budget runs out.
    void Loop(long max_frames) {
        Uint64 last = SDL_GetPerformanceCounter();
        for (long frame = 0; !quit_ && (max_frames < 0 || frame < max_frames); ++frame) {
            double seconds = kFixedStep;
            if (!platform_.Headless()) {
                Uint64 now = SDL_GetPerformanceCounter();
                seconds =
                    static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency());
                last = now;
                if (frame == 0 || seconds <= 0 || restart_clock_) seconds = kFixedStep;
                restart_clock_ = false;
            }
            Frame(seconds);
        }
    }

    bool Quit() const { return quit_ || quit_signal != 0; }

  private:
    // The audio device opens at the end of the first frame, once that is on screen: with no sound
    // server answering it is the slowest step of the start, and nothing plays before it. Its wait
    // is not game time: the next frame steps the world by one fixed step, so the loading bar
    // starts where it would have.
    bool OpenAudioAfterFirstFrame() {
        if (!platform_.OpenAudio()) return false;
        restart_clock_ = true;
        deadline_ = 0;
        return true;
    }

    // The game may switch vertical sync at any time; the window follows its setting.
    void ApplyVSync() {
        bool wanted = world_.Settings().vsync_count > 0;
        if (wanted == vsync_) return;
        vsync_ = wanted;
        platform_.SetVSync(wanted);
    }

    // With vsync off the loop keeps to the target rate itself. Frames follow a fixed schedule,
    // so sleeping in whole milliseconds does not drift the rate; a frame that ran late starts a
    // new schedule instead of rushing to catch up. A frame that was not presented got no wait
    // from vsync either, so it keeps to the schedule too (at 60 when the game set no rate):
    // a still screen sleeps between frames instead of spinning.
    void Pace(bool presented) {
        int rate = world_.Settings().target_frame_rate;
        if (presented && (rate <= 0 || vsync_)) {
            deadline_ = 0;
            return;
        }
        if (rate <= 0) rate = 60;
        Uint64 frequency = SDL_GetPerformanceFrequency();
        Uint64 budget = frequency / static_cast<Uint64>(rate);
        Uint64 now = SDL_GetPerformanceCounter();
        if (deadline_ == 0 || now > deadline_ + budget) deadline_ = now;
        deadline_ += budget;
        if (deadline_ > now) SDL_Delay(static_cast<Uint32>((deadline_ - now) * 1000 / frequency));
    }

    SdlPlatform& platform_;
    World& world_;
    UiSystem& ui_;
    RedrawGate gate_;
    Uint64 deadline_ = 0;
    bool vsync_ = false;  // the window's renderer starts without vsync
    bool quit_ = false;
    bool drawn_ = false;  // the latest frame's list is drawn
    bool restart_clock_ = false;  // the next frame's delta is one fixed step
    long frames_drawn_ = 0;
};

bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::ostringstream text;
    text << file.rdbuf();
    out = text.str();
    return true;
}

}  // namespace

int RunApp(const AppOptions& options, const SceneSetup& setup) {
    std::string script;
    if (!options.script.empty() && !ReadFile(options.script, script)) {
        std::cerr << "mixmerge: cannot read script " << options.script << "\n";
        return 2;
    }
    SdlPlatformOptions sdl;
    sdl.headless = options.headless;
    sdl.width = options.width;
    sdl.height = options.height;
    sdl.audio = options.audio;
    sdl.audio_after_first_frame = true;
    sdl.decode_picture = CheckedPictureDecoder();
    sdl.encode_picture = PngPictureEncoder();
    SdlPlatform platform(sdl);
    if (platform.NoDisplay()) {
        std::cerr << "no display: set DISPLAY, or run with --headless\n";
        return 1;
    }
    if (!platform.Ok()) return 1;
    quit_signal = 0;
    CatchQuitSignals();

    int exit_code = 0;
    {
        World world;
        world.MakeCurrent();
        world.Settings().target_frame_rate = 60;
        world.Settings().vsync_count = 0;
        world.Settings().portrait_locked = true;
        UiSystem ui(world);
        ui.SetViewport(platform.CurrentViewport());
        Runner runner(platform, world, ui);
        if (setup) setup(world);

        if (!script.empty()) {
            Automation automation(
                ui, [&runner](double seconds) { runner.Frame(seconds); }, kFixedStep);
            automation.SetPointerSource(PointerSource::Touch);
            automation.SetStopRequest([&runner] { return runner.Quit(); });
            automation.SetScreenshot([&platform, &runner](const std::string& path) {
                runner.EnsureDrawn();
                return platform.SaveScreenshot(path);
            });
            runner.Frame(kFixedStep);
            // As for a plain headless run: from here on a signal quits cleanly, waits included.
            Log::Notice("Running script " + options.script);
            ScriptResult result = RunScript(automation, script);
            for (const std::string& line : result.output)
                std::cout << line << (line.ends_with('\n') ? "" : "\n");
            if (!result.ok) {
                std::cerr << options.script << ":" << result.line << ": " << result.error << "\n";
                exit_code = 1;
            }
            if (options.frames > 0 && !runner.Quit()) runner.Loop(options.frames);
        } else {
            long frames = options.frames;
            if (frames < 0 && options.headless) frames = 1;
            // Said once the game is up and Ctrl+C or SIGTERM would quit it cleanly: whoever
            // drives a headless run knows from here on it may stop it with a signal.
            if (options.headless) Log::Notice("Playing headless for " + std::to_string(frames) + " frames");
            runner.Loop(frames);
        }
        if (!options.screenshot.empty()) {
            runner.EnsureDrawn();
            if (!platform.SaveScreenshot(options.screenshot)) exit_code = 1;
        }
        world.Clear();
    }
    return exit_code;
}

}  // namespace engine
