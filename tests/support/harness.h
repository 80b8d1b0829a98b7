#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/engine/ui/automation.h"
#include "platform/engine/ui/draw_list.h"
#include "platform/engine/ui/ui_system.h"
#include "platform/engine/world.h"
#include "platform/sdl/sdl_platform.h"

namespace engine {

struct HarnessOptions {
    // Screen size in pixels; the canvas is 1080 x 1920 whatever this is.
    int width = 540;
    int height = 960;
    // Draw every frame with the real SDL renderer into a headless surface (screenshots, pixels).
    bool screen = false;
    // Open SDL_mixer with the silent dummy driver.
    bool audio = false;
    double frame_seconds = 1.0 / 60.0;
    // With a screen: draw every frame (true), or only the frames a test looks at (screenshots,
    // pixels), which keeps long runs at phone resolution quick.
    bool draw_every_frame = true;
};

// Boots the engine headless for a test: a world with its clocks stepped exactly, the UI with a
// screen of the given size, the automation that taps and drags through the same input feed the
// window uses, and optionally the SDL renderer and mixer.
class Harness {
  public:
    explicit Harness(HarnessOptions options = {});
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    World& GetWorld() { return *world_; }
    UiSystem& Ui() { return *ui_; }
    Automation& Auto() { return *automation_; }
    SdlPlatform* Platform() { return platform_.get(); }

    // One frame of `seconds` (the fixed step when 0): step the world, build the draw list and,
    // with a screen, draw it.
    void Step(double seconds = 0);
    void Frames(int count) { automation_->Frames(count); }
    void Wait(double seconds) { automation_->Wait(seconds); }

    GameObject* Find(const std::string& path) const { return automation_->Find(path); }
    bool Tap(const std::string& path) { return automation_->Tap(path); }
    bool DoubleTap(const std::string& path, double gap = 0.1) { return automation_->DoubleTap(path, gap); }
    bool LongPress(const std::string& path, double seconds = 0.8) { return automation_->LongPress(path, seconds); }
    bool Drag(const std::string& from, const std::string& to, double seconds = 0.3) {
        return automation_->Drag(from, to, seconds);
    }

    const DrawList& LastDrawList() const { return draw_list_; }
    // Pixel of the last drawn frame, (0, 0) at the top-left; nullopt without a screen.
    std::optional<Color> PixelAt(int x, int y);
    // The last drawn frame, empty without a screen.
    FramePixels ReadFrame();
    bool Screenshot(const std::string& path);

  private:
    // Draws the last built frame unless it already was.
    void EnsureDrawn();

    HarnessOptions options_;
    std::unique_ptr<World> world_;
    std::unique_ptr<SdlPlatform> platform_;
    std::unique_ptr<UiSystem> ui_;
    std::unique_ptr<Automation> automation_;
    DrawList draw_list_;
    bool drawn_ = false;
};

}  // namespace engine
