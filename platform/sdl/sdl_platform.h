#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/ui/draw_list.h"
#include "platform/engine/ui/textures.h"
#include "platform/engine/ui/viewport.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
union SDL_Event;

namespace engine {

class FontLibrary;
class RasterTextMeasure;
class SdlAudio;
class SdlRenderer;
class SdlTextInput;
class SdlTextures;
class UiSystem;

// A copy of a drawn frame as straight RGBA bytes, rows from the top.
struct FramePixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    // (0, 0) is the top-left pixel; outside the frame reads as transparent black.
    Color At(int x, int y) const;
};

struct SdlPlatformOptions {
    bool headless = false;
    // Window size in points, or the headless frame in pixels.
    int width = 540;
    int height = 960;
    bool audio = true;
    // The audio device waits for OpenAudio() instead of opening with the platform. A run opens it
    // once its first frame is up: finding the sound server can take longer than all the rest of
    // the start (a tenth of a second when none answers), and nothing sounds before the first frame.
    bool audio_after_first_frame = false;
    std::string title = "mixmerge";
    Color background = Color::Hex(0xfaecd6);
    Color letterbox = Color::Black();
    // Decodes PNG pictures for textures; without one they are refused.
    PictureDecoder decode_picture;
    // Encodes screenshots as PNG; without one no screenshot is written.
    PictureEncoder encode_picture;
};

// Everything SDL for one run: the window (portrait, resizable, letterboxed to the canvas aspect,
// high-DPI aware, vsync off) or a software surface when headless; textures, fonts, audio and the
// renderer; and the translation of SDL input into the UI's pointer and key feed.
class SdlPlatform {
  public:
    explicit SdlPlatform(const SdlPlatformOptions& options);
    ~SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    bool Ok() const { return ok_; }
    // A window was asked for but no display could show it (not Ok() then).
    bool NoDisplay() const { return no_display_; }
    bool Headless() const { return options_.headless; }
    SdlTextures& Textures() { return *textures_; }
    FontLibrary& Fonts() { return *fonts_; }
    SdlRenderer& Renderer() { return *renderer_; }
    // Null when the mixer could not open, or has not been opened yet.
    SdlAudio* Audio() { return audio_.get(); }
    // Opens the audio device (when audio is wanted) and makes it the engine's; only the first call
    // does anything. True when this call opened it.
    bool OpenAudio();

    // Output pixels now (the window's drawable, or the headless surface) fitted to the canvas,
    // with the window's size in points for mapping mouse positions.
    Viewport CurrentViewport(Vec2 canvas_size = {1080, 1920}) const;
    // Vertical sync of the window's renderer; false when headless or when the driver refuses.
    bool SetVSync(bool on);

    // A focus or pause change of the application.
    struct AppChange {
        enum Kind : std::uint8_t { Focus, Pause };
        Kind kind;
        bool value;  // focused, or paused
        bool operator==(const AppChange&) const = default;
    };
    struct Pumped {
        bool quit = false;
        // In the order they happened: a focus lost and regained between two frames is both a
        // loss and a gain to the game (the loss is when progress is saved).
        std::vector<AppChange> changes;
        // The window's picture was lost or is stale (exposed, resized, shown or restored): the
        // next frame must be drawn even if nothing in the game changed.
        bool redraw = false;
    };
    // Drains SDL's event queue into the UI's input feed. Headless runs have no events.
    Pumped PumpEvents(UiSystem& ui);
    // Turns one SDL event into UI input (exposed for tests that synthesise SDL events).
    void Translate(const SDL_Event& event, UiSystem& ui);

    // False while the window is minimised or hidden: a frame drawn then is seen by no one.
    // Headless runs are always visible (their frames are read back).
    bool Visible() const;

    void Draw(const DrawList& list, const Viewport& viewport);
    void Present();
    // Writes the last drawn frame as PNG; false (and a log line) on failure.
    bool SaveScreenshot(const std::string& path);
    // A copy of the last drawn frame (ARGB8888); the caller frees it.
    SDL_Surface* CaptureFrame();
    FramePixels ReadFrame();

  private:
    SdlPlatformOptions options_;
    bool ok_ = false;
    bool no_display_ = false;
    bool sdl_started_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    bool paused_ = false;  // as last told to the game
    bool audio_tried_ = false;
    std::unique_ptr<SdlTextures> textures_;
    std::unique_ptr<FontLibrary> fonts_;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<RasterTextMeasure> text_measure_;
    std::unique_ptr<SdlAudio> audio_;
    std::unique_ptr<SdlTextInput> text_input_;  // a window's only
};

}  // namespace engine
