/*
 * Runs a world and its UI without a window and lets a test look at the result. Each step advances
 * the world, rebuilds the one draw list and marks it undrawn; rendering follows at once or waits
 * until pixels or a screenshot are asked for. The automation advances through the same Step, so
 * its frames refresh the list too.
 */
#include "tests/support/harness.h"

#include "app/checked_picture_decoder.h"
#include "platform/sdl/sdl_platform.h"

namespace engine {

Harness::Harness(HarnessOptions options) : options_(options) {
    world_ = std::make_unique<World>();
    world_->MakeCurrent();
    // Audio alone also creates the platform, so a non-null platform_ does not imply a picture;
    // drawing tests options_.screen as well.
    if (options_.screen || options_.audio) {
        SdlPlatformOptions sdl;
        sdl.headless = true;
        sdl.width = options_.width;
        sdl.height = options_.height;
        sdl.audio = options_.audio;
        sdl.decode_picture = CheckedPictureDecoder();
        sdl.encode_picture = PngPictureEncoder();
        sdl.encode_picture = PngPictureEncoder();
        platform_ = std::make_unique<SdlPlatform>(sdl);
    }
    ui_ = std::make_unique<UiSystem>(*world_);
    ui_->SetViewport(
        Viewport::Letterbox({static_cast<float>(options_.width), static_cast<float>(options_.height)}));
    automation_ = std::make_unique<Automation>(
        *ui_, [this](double seconds) { Step(seconds); }, options_.frame_seconds);
    if (platform_) automation_->SetScreenshot([this](const std::string& path) { return Screenshot(path); });
}

Harness::~Harness() {
    // The automation was built on the UI and calls back into this harness, so it goes before both.
    automation_.reset();
    // Objects go first (their OnDestroy may still use the UI or the mixer), then the UI, then SDL.
    world_->Clear();
    ui_.reset();
    world_.reset();
    platform_.reset();
}

void Harness::Step(double seconds) {
    // Zero or less means the fixed step: by default Step(0) advances 1/60 s, while Step(0.5) is
    // one half-second frame.
    world_->Step(seconds > 0 ? seconds : options_.frame_seconds);
    ui_->BuildDrawList(draw_list_);
    drawn_ = false;
    if (options_.draw_every_frame) EnsureDrawn();
}

void Harness::EnsureDrawn() {
    if (drawn_ || !platform_ || !options_.screen) return;
    platform_->Draw(draw_list_, ui_->GetViewport());
    drawn_ = true;
}

std::optional<Color> Harness::PixelAt(int x, int y) {
    if (!platform_ || !options_.screen) return std::nullopt;
    EnsureDrawn();
    FramePixels frame = platform_->ReadFrame();
    // Valid x runs from 0 to width - 1: in a 540-wide frame, 540 gives nullopt.
    if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) return std::nullopt;
    return frame.At(x, y);
}

FramePixels Harness::ReadFrame() {
    if (!platform_ || !options_.screen) return {};
    EnsureDrawn();
    return platform_->ReadFrame();
}

bool Harness::Screenshot(const std::string& path) {
    EnsureDrawn();
    return platform_ && platform_->SaveScreenshot(path);
}

}  // namespace engine
