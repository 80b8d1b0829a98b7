#include "platform/sdl/sdl_platform.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <fstream>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/ui/textures.h"
#include "platform/engine/ui/ui_system.h"
#include "platform/sdl/font_library.h"
#include "platform/sdl/quiet_stderr.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_text_input.h"
#include "platform/sdl/sdl_textures.h"

namespace engine {
namespace {

Key TranslateKey(SDL_Keycode code) {
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_F9:
            return Key::F9;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_DELETE:
            return Key::Delete;
        default:
            break;
    }
    if ((code >= SDLK_a && code <= SDLK_z) || (code >= SDLK_0 && code <= SDLK_9))
        return static_cast<Key>(code);
    // Any other key still counts as "a key went down" for the idle timer.
    return Key::None;
}

}  // namespace

namespace {

// SDL falls back to its invisible drivers when no real display answers; a windowed run would then
// go on with nothing to see. Those drivers count only when the environment asks for one by name.
bool DisplayReachable() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) return false;
    const std::string current = driver;
    if (current != "dummy" && current != "offscreen" && current != "evdev") return true;
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return asked != nullptr && current == asked;
}

}  // namespace

SdlPlatform::SdlPlatform(const SdlPlatformOptions& options) : options_(options) {
    if (options_.headless) {
        // Headless runs are silent and never look for a display, whatever the environment says.
        // Hints that override the environment rather than the environment itself: SDL_Quit
        // forgets them, so a window made later in the same process finds the display again.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // The frame loop paces itself to the game's target rate; vsync is switched on only when the
    // game asks for it (SetVSync).
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    // Touches arrive as touches; mouse events synthesised from them would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    Uint32 systems = options_.headless ? 0 : SDL_INIT_VIDEO;
    int started;
    {
        QuietStderr quiet;
        started = SDL_Init(systems);
    }
    if (started != 0) {
        // A window was asked for and no video device answers: there is no display to show it on.
        no_display_ = !options_.headless;
        if (!no_display_) Log::Error(std::string("SDL could not start: ") + SDL_GetError());
        return;
    }
    sdl_started_ = true;
    if (!options_.headless && !DisplayReachable()) {
        no_display_ = true;
        return;
    }
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        Log::Error(std::string("SDL_ttf could not start: ") + TTF_GetError());
        return;
    }
    if (options_.headless) {
        surface_ =
            SDL_CreateRGBSurfaceWithFormat(0, options_.width, options_.height, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl_renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
    } else {
        // A 2D renderer needs no depth or stencil buffer, and having one turns off a software GL
        // driver's fast paths: opaque fills that drop what lies under them, quick solid tiles.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options_.width, options_.height,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (window_) {
            SDL_SetWindowMinimumSize(window_, 180, 320);
            sdl_renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
            if (!sdl_renderer_) sdl_renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
    }
    if (!sdl_renderer_) {
        Log::Error(std::string("No renderer: ") + SDL_GetError());
        return;
    }
    textures_ = std::make_unique<SdlTextures>(options_.decode_picture);
    fonts_ = std::make_unique<FontLibrary>();
    renderer_ = std::make_unique<SdlRenderer>(sdl_renderer_, *textures_, *fonts_);
    text_measure_ = std::make_unique<RasterTextMeasure>(renderer_->Text());
    Textures::SetActive(textures_.get());
    TextMeasure::SetActive(text_measure_.get());
    if (window_) text_input_ = std::make_unique<SdlTextInput>();
    ok_ = true;
    if (!options_.audio_after_first_frame) OpenAudio();
}

bool SdlPlatform::OpenAudio() {
    if (audio_tried_ || !ok_ || !options_.audio) return false;
    audio_tried_ = true;
    audio_ = std::make_unique<SdlAudio>();
    if (!audio_->Ok()) {
        audio_.reset();
        return true;
    }
    AudioDevice::SetActive(audio_.get());
    return true;
}

SdlPlatform::~SdlPlatform() {
    text_input_.reset();
    if (textures_ && Textures::Active() == textures_.get()) Textures::SetActive(nullptr);
    if (text_measure_ && TextMeasure::Active() == text_measure_.get()) TextMeasure::SetActive(nullptr);
    if (audio_ && AudioDevice::Active() == audio_.get()) AudioDevice::SetActive(nullptr);
    audio_.reset();
    text_measure_.reset();
    renderer_.reset();
    fonts_.reset();
    textures_.reset();
    if (sdl_renderer_) SDL_DestroyRenderer(sdl_renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    if (TTF_WasInit()) TTF_Quit();
    if (sdl_started_) SDL_Quit();
}

// Passes on two sizes, because on a high-density display they differ: a window of 400x800 units at
// double density has an output of 800x1600 pixels. Without a renderer the output size falls back
// to the one in the options.
Viewport SdlPlatform::CurrentViewport(Vec2 canvas_size) const {
    int w = options_.width;
    int h = options_.height;
    if (sdl_renderer_) SDL_GetRendererOutputSize(sdl_renderer_, &w, &h);
    Vec2 window{};
    if (window_) {
        int ww = 0;
        int wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        window = {static_cast<float>(ww), static_cast<float>(wh)};
    }
    return Viewport::Letterbox({static_cast<float>(w), static_cast<float>(h)}, canvas_size, window);
}

bool SdlPlatform::SetVSync(bool on) {
    // A headless run has no window to synchronise with, so the request is refused without a log
    // line.
    if (!sdl_renderer_ || !window_) return false;
    if (SDL_RenderSetVSync(sdl_renderer_, on ? 1 : 0) != 0) {
        Log::Error(std::string("Vertical sync could not be switched: ") + SDL_GetError());
        return false;
    }
    return true;
}

void SdlPlatform::Translate(const SDL_Event& event, UiSystem& ui) {
    // Every position goes through the UI's viewport, the same one hit testing and drawing use.
    const Viewport& view = ui.GetViewport();
    auto screen_of_window = [&](float x, float y) {
        return view.OutputToScreen(view.WindowToOutput({x, y}));
    };
    auto screen_of_touch = [&](float x, float y) { return view.OutputToScreen(view.TouchToOutput({x, y})); };
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            // Presses on the letterbox bars are outside the game.
            if (!view.ContainsOutput(view.WindowToOutput(
                    {static_cast<float>(event.button.x), static_cast<float>(event.button.y)}))) {
                break;
            }
            ui.QueuePointerDown(
                screen_of_window(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            ui.QueuePointerMove(
                screen_of_window(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            ui.QueuePointerUp(
                screen_of_window(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            break;
        case SDL_FINGERDOWN:
            ui.QueuePointerDown(screen_of_touch(event.tfinger.x, event.tfinger.y), PointerSource::Touch,
                                event.tfinger.fingerId);
            break;
        case SDL_FINGERMOTION:
            ui.QueuePointerMove(screen_of_touch(event.tfinger.x, event.tfinger.y), PointerSource::Touch,
                                event.tfinger.fingerId);
            break;
        case SDL_FINGERUP:
            ui.QueuePointerUp(screen_of_touch(event.tfinger.x, event.tfinger.y), PointerSource::Touch,
                              event.tfinger.fingerId);
            break;
        case SDL_KEYDOWN: {
            // A held key repeats only into a text field (Backspace held down), never into the game.
            const Key key = TranslateKey(event.key.keysym.sym);
            if (event.key.repeat != 0 && (!ui.TextFocus() || key == Key::F9)) break;
            const Uint16 held = event.key.keysym.mod;
            std::uint8_t mods = kModNone;
            if ((held & KMOD_SHIFT) != 0) mods = static_cast<std::uint8_t>(mods | kModShift);
            if ((held & (KMOD_CTRL | KMOD_GUI)) != 0) mods = static_cast<std::uint8_t>(mods | kModCtrl);
            ui.QueueKeyDown(key, mods);
            break;
        }
        default:
            if (text_input_) text_input_->Translate(event, ui);
            break;
    }
}

SdlPlatform::Pumped SdlPlatform::PumpEvents(UiSystem& ui) {
    Pumped result;
    if (options_.headless) return result;
    // Leaving is reported by more than one event on some systems (a phone minimises its window
    // and enters the background), and "restored" also follows a maximised window that never went
    // away: only a real change of state is told.
    auto set_paused = [&](bool paused) {
        if (paused == paused_) return;
        paused_ = paused;
        result.changes.push_back({AppChange::Pause, paused});
    };
    if (text_input_) text_input_->Sync(ui);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                result.quit = true;
                break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        result.redraw = true;
                        break;
                    default:
                        break;
                }
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) {
                    // A new size, or a display of another pixel density: map pointers afresh.
                    ui.SetViewport(CurrentViewport(ui.CanvasSize()));
                } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    result.changes.push_back({AppChange::Focus, false});
                    // A press cut off by the focus change must not stay down.
                    ui.QueueCancel();
                } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    result.changes.push_back({AppChange::Focus, true});
                } else if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    set_paused(true);
                } else if (event.window.event == SDL_WINDOWEVENT_RESTORED ||
                           event.window.event == SDL_WINDOWEVENT_MAXIMIZED) {
                    // A minimised window may come back maximised, with no "restored" at all.
                    set_paused(false);
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                set_paused(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                set_paused(false);
                break;
            default:
                Translate(event, ui);
                break;
        }
    }
    return result;
}

bool SdlPlatform::Visible() const {
    if (!window_) return true;
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
}

void SdlPlatform::Draw(const DrawList& list, const Viewport& viewport) {
    if (renderer_) renderer_->Draw(list, viewport, options_.background, options_.letterbox);
}

void SdlPlatform::Present() {
    // Without a window there is nothing to flip; a headless frame simply stays in the surface.
    if (sdl_renderer_ && window_) SDL_RenderPresent(sdl_renderer_);
}

// The caller owns the returned surface and must free it. Null means there is no frame.
SDL_Surface* SdlPlatform::CaptureFrame() {
    if (surface_) {
        // SDL batches draw commands, so they are flushed into the surface before it is copied. The
        // copy lets the caller free its result without touching the renderer's target.
        SDL_RenderFlush(sdl_renderer_);
        return SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_ARGB8888, 0);
    }
    return renderer_ ? renderer_->ReadPixels() : nullptr;
}

Color FramePixels::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
    // Rows lie one after another with four bytes per pixel: at width 100, pixel (3, 2) starts at
    // byte (2 * 100 + 3) * 4 = 812.
    const std::uint8_t* p =
        rgba.data() +
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {static_cast<float>(p[0]) / 255.f, static_cast<float>(p[1]) / 255.f,
            static_cast<float>(p[2]) / 255.f, static_cast<float>(p[3]) / 255.f};
}

FramePixels SdlPlatform::ReadFrame() {
    FramePixels pixels;
    SDL_Surface* frame = CaptureFrame();
    if (!frame) return pixels;
    // RGBA32 means the bytes lie in memory as R, G, B, A on any byte order, which is what
    // FramePixels::At reads.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(frame, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(frame);
    if (!rgba) return pixels;
    pixels.width = rgba->w;
    pixels.height = rgba->h;
    pixels.rgba.resize(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h) * 4);
    // Copied row by row because a surface's pitch may be larger than width * 4, while the result
    // has no padding between rows.
    for (int row = 0; row < rgba->h; ++row) {
        SDL_memcpy(pixels.rgba.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(rgba->w) * 4,
                   static_cast<const std::uint8_t*>(rgba->pixels) + row * rgba->pitch,
                   static_cast<std::size_t>(rgba->w) * 4);
    }
    SDL_FreeSurface(rgba);
    return pixels;
}

bool SdlPlatform::SaveScreenshot(const std::string& path) {
    if (!options_.encode_picture) {
        Log::Error("Screenshot failed: no picture encoder");
        return false;
    }
    FramePixels frame = ReadFrame();
    if (frame.rgba.empty()) {
        Log::Error("Screenshot failed: no frame");
        return false;
    }
    const std::vector<std::uint8_t> png =
        options_.encode_picture(DecodedPicture{frame.width, frame.height, std::move(frame.rgba)});
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!png.empty() && file)
        file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    const bool saved = !png.empty() && file.good();
    if (!saved) Log::Error("Screenshot could not be written: " + path);
    return saved;
}

}  // namespace engine
