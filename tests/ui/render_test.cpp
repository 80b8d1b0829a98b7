#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/textures.h"
#include "platform/engine/ui/utf8.h"
#include "platform/sdl/font_library.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/text_rasterizer.h"
#include "tests/support/harness.h"
#include "tests/support/temp_dir.h"
#include "tests/support/ui_builder.h"
#include "tests/ui/event_log.h"

namespace engine {
namespace {

bool Near(Color a, Color b, float tolerance = 0.04f) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
           std::fabs(a.b - b.b) <= tolerance;
}

::testing::AssertionResult PixelIs(const FramePixels& frame, int x, int y, Color expected) {
    Color got = frame.At(x, y);
    if (Near(got, expected)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << x << ", " << y << ") is " << got.r << "," << got.g << "," << got.b << ", expected "
           << expected.r << "," << expected.g << "," << expected.b;
}

// Counts pixels of a screen rect (top-left origin) that satisfy `test`.
template <class Test>
int CountPixels(const FramePixels& frame, int x0, int y0, int x1, int y1, Test test) {
    int count = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) count += test(frame.At(x, y)) ? 1 : 0;
    }
    return count;
}

constexpr Color kBackground = Color::Hex(0xfaecd6);

// 540 x 960 pixels: one pixel is two canvas units; canvas y up, pixels y down.
class RenderTest : public ::testing::Test {
  protected:
    RenderTest() : harness_(HarnessOptions{540, 960, true}) { canvas_ = MakeCanvas(); }
    FramePixels Draw() {
        harness_.Step();
        return harness_.ReadFrame();
    }
    Harness harness_;
    GameObject* canvas_;
};

TEST_F(RenderTest, FilledImagesDrawTheirFilledPartOnly) {
    MakeImageBox(canvas_, "red", {0, 1720, 200, 200}, Color::Hex(0xff0000));
    Image* half = ImageOf(MakeImageBox(canvas_, "half", {300, 1720, 200, 200}, Color::Hex(0x0000ff)));
    half->SetType(Image::Type::Filled);
    half->SetFillMethod(Image::FillMethod::Horizontal);
    half->SetFillAmount(0.5f);
    Image* clock = ImageOf(MakeImageBox(canvas_, "clock", {600, 1720, 200, 200}, Color::Hex(0x00aa00)));
    clock->SetType(Image::Type::Filled);
    clock->SetFillMethod(Image::FillMethod::Radial360);
    clock->SetFillOrigin(Image::FillOrigin::Top);
    clock->SetFillAmount(0.25f);

    FramePixels frame = Draw();
    ASSERT_EQ(frame.width, 540);
    EXPECT_TRUE(PixelIs(frame, 50, 50, Color::Hex(0xff0000)));
    EXPECT_TRUE(PixelIs(frame, 175, 50, Color::Hex(0x0000ff))) << "the filled half";
    EXPECT_TRUE(PixelIs(frame, 225, 50, kBackground)) << "the empty half";
    // The quarter clock covers the top-right quarter (pixels 350..400, 0..50).
    EXPECT_TRUE(PixelIs(frame, 375, 25, Color::Hex(0x00aa00)));
    EXPECT_TRUE(PixelIs(frame, 325, 25, kBackground));
    EXPECT_TRUE(PixelIs(frame, 375, 75, kBackground));
    EXPECT_TRUE(PixelIs(frame, 50, 150, kBackground));
}

TEST_F(RenderTest, ClippedContentStopsAtTheMask) {
    GameObject* view = MakeBox(canvas_, "view", {0, 1520, 200, 200});
    view->AddComponent<RectMask>();
    MakeImageBox(view, "wide", {0, 0, 600, 200}, Color::Hex(0x8e5572));
    FramePixels frame = Draw();
    EXPECT_TRUE(PixelIs(frame, 90, 150, Color::Hex(0x8e5572)));
    EXPECT_TRUE(PixelIs(frame, 110, 150, kBackground)) << "past the mask's right edge";
}

TEST_F(RenderTest, TextRunsAndColourEmojiReachThePixels) {
    GameObject* label = MakeBox(canvas_, "label", {0, 1520, 1080, 200});
    auto* text = label->AddComponent<Text>();
    text->SetText("HHHH");
    text->SetFontSize(120);
    text->SetColor(Color::Black());
    text->SetAlignment(TextAnchor::MiddleLeft);
    GameObject* face = MakeBox(canvas_, "face", {0, 1100, 400, 400});
    auto* emoji = face->AddComponent<Text>();
    emoji->SetText(EmojiFromCodePoints("1f600"));  // grinning face: a yellow disc
    emoji->SetFont("emoji");
    emoji->SetFontSize(200);

    FramePixels frame = Draw();
    // The text box spans pixel rows 100..200; its left part holds dark glyph strokes.
    int dark =
        CountPixels(frame, 0, 100, 540, 200, [](Color c) { return c.r < 0.2f && c.g < 0.2f && c.b < 0.2f; });
    EXPECT_GT(dark, 1500);
    int dark_right = CountPixels(frame, 400, 100, 540, 200, [](Color c) { return c.r < 0.5f; });
    EXPECT_EQ(dark_right, 0) << "four letters at this size end well before the right edge";
    // The emoji box is pixels 0..200 x 210..410: a colour glyph shows saturated yellow.
    int yellow = CountPixels(frame, 0, 210, 200, 410,
                             [](Color c) { return c.r > 0.9f && c.g > 0.65f && c.g < 0.95f && c.b < 0.4f; });
    EXPECT_GT(yellow, 2000);
}

TEST_F(RenderTest, EmojiSequencesShapeIntoSingleGlyphs) {
    TextRasterizer& text = harness_.Platform()->Renderer().Text();
    auto width = [&](const std::string& name) {
        TextRasterRequest request;
        std::string utf8 = EmojiFromCodePoints(name);
        request.text = utf8;
        request.font = "emoji";
        request.pixel_size = 64;
        return text.Measure(request).x;
    };
    float one = width("1f600");
    ASSERT_GT(one, 40);
    // A ZWJ family, a flag (two regional indicators) and a text symbol with VS16 each draw as
    // one glyph, not as a row of their parts.
    EXPECT_NEAR(width("1f468-200d-1f469-200d-1f467"), one, one * 0.2f);
    EXPECT_NEAR(width("1f1eb-1f1f7"), one, one * 0.2f);
    EXPECT_NEAR(width("1f3d6-fe0f"), one, one * 0.2f);
    EXPECT_NEAR(width("1f600-1f600"), 2 * one, one * 0.2f);
}

// `png` with a tEXt chunk put after its header, ending just before the first pixel data chunk.
std::vector<std::uint8_t> CutBeforePixelsAfterATextChunk(const std::vector<std::uint8_t>& png) {
    const std::string text = "tEXtSoftware";
    std::vector<std::uint8_t> chunk = {0, 0, 0, static_cast<std::uint8_t>(text.size() - 4 + 1 + 8)};
    chunk.insert(chunk.end(), text.begin(), text.end());
    chunk.push_back(0);
    for (char c : std::string("mixmerge")) chunk.push_back(static_cast<std::uint8_t>(c));
    std::uint32_t crc = 0xffffffffu;
    for (std::size_t i = 4; i < chunk.size(); ++i) {
        crc ^= chunk[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xffffffffu;
    for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back(static_cast<std::uint8_t>(crc >> shift));
    const std::string idat = "IDAT";
    const auto at = std::search(png.begin(), png.end(), idat.begin(), idat.end());
    const std::size_t header_end = 8 + 25;  // signature, then the header chunk
    if (at == png.end() || at - png.begin() < static_cast<long>(header_end + 4)) return {};
    std::vector<std::uint8_t> cut(png.begin(), png.begin() + header_end);
    cut.insert(cut.end(), chunk.begin(), chunk.end());
    cut.insert(cut.end(), png.begin() + header_end, at - 4);
    return cut;
}

TEST_F(RenderTest, ASpriteFromAFileHasItsPixelSizeAndGivesItToItsImage) {
    MakeImageBox(canvas_, "green", {0, 0, 1080, 1920}, Color::Hex(0x2a9d8f));
    Draw();
    test_support::TempDir folder("sprite");
    const std::filesystem::path path = folder / "frame.png";
    ASSERT_TRUE(harness_.Screenshot(path.string()));
    Textures* textures = Textures::Active();
    ASSERT_NE(textures, nullptr);

    const Sprite sprite = textures->LoadSprite(path.string());
    ASSERT_TRUE(sprite.IsValid());
    EXPECT_EQ(sprite.size, (Vec2{540, 960}));
    EXPECT_EQ(sprite.uv, (Rect{0, 0, 1, 1}));
    EXPECT_EQ(sprite.name, path.string()) << "unnamed, a sprite is called after its file";
    EXPECT_EQ(textures->LoadSprite(path.string(), "frame").name, "frame");
    {
        LogCapture log;
        EXPECT_FALSE(textures->LoadSprite((folder / "missing.png").string()).IsValid());
    }

    GameObject* box = MakeImageBox(canvas_, "icon", {10, 10, 60, 60});
    Image* image = ImageOf(box);
    image->SetNativeSize();  // no picture yet: nothing to take a size from
    EXPECT_EQ(box->Transform().Size(), (Vec2{60, 60}));
    image->SetSprite(sprite);
    image->SetNativeSize();
    EXPECT_EQ(box->Transform().Size(), (Vec2{540, 960}));
}

TEST_F(RenderTest, TexturesComeFromPngBytesAndLettersWrapInTheirBox) {
    // Draw a known frame, save it through the PNG encoder, then load it back as a texture.
    MakeImageBox(canvas_, "green", {0, 0, 1080, 1920}, Color::Hex(0x2a9d8f));
    Draw();
    test_support::TempDir folder("render");
    std::filesystem::path path = folder / "frame.png";
    ASSERT_TRUE(harness_.Screenshot(path.string()));
    std::ifstream file(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    Textures* textures = Textures::Active();
    ASSERT_NE(textures, nullptr);
    TextureId id = textures->LoadPng(bytes.data(), bytes.size());
    ASSERT_NE(id, kNoTexture);
    EXPECT_EQ(textures->Size(id), (Vec2{540, 960}));
    {
        LogCapture log;
        std::uint8_t junk[] = {1, 2, 3, 4};
        EXPECT_EQ(textures->LoadPng(junk, sizeof junk), kNoTexture);
        EXPECT_TRUE(log.ContainsError("Texture from PNG bytes failed"));
        // A stored picture with a text chunk, cut before its pixels: refused, where a reader
        // ignoring short reads keeps re-reading the text chunk forever. And a file cut the same way.
        const std::vector<std::uint8_t> cut = CutBeforePixelsAfterATextChunk(bytes);
        ASSERT_FALSE(cut.empty());
        EXPECT_EQ(textures->LoadPng(cut.data(), cut.size()), kNoTexture);
        const std::filesystem::path cut_file = folder / "cut.png";
        std::ofstream(cut_file, std::ios::binary)
            .write(reinterpret_cast<const char*>(cut.data()), static_cast<std::streamsize>(cut.size()));
        EXPECT_EQ(textures->LoadFile(cut_file.string()), kNoTexture);
        EXPECT_TRUE(log.ContainsError("Texture could not be loaded"));
        EXPECT_NE(textures->LoadFile(path.string()), kNoTexture);
    }
    {
        // A picture in another format is refused: downloaded bytes go through the PNG decoder only.
        SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(small, nullptr);
        std::vector<std::uint8_t> bmp(1024);
        SDL_RWops* out = SDL_RWFromMem(bmp.data(), static_cast<int>(bmp.size()));
        ASSERT_EQ(SDL_SaveBMP_RW(small, out, 0), 0);
        bmp.resize(static_cast<std::size_t>(SDL_RWtell(out)));
        SDL_RWclose(out);
        SDL_FreeSurface(small);
        LogCapture log;
        EXPECT_EQ(textures->LoadPng(bmp.data(), bmp.size()), kNoTexture);
        EXPECT_TRUE(log.ContainsError("Texture from PNG bytes failed"));
    }
    canvas_->Find("green")->SetActive(false);
    Image* picture = ImageOf(MakeImageBox(canvas_, "picture", {0, 1720, 200, 200}));
    picture->SetSprite(textures->SpriteOf(id));
    FramePixels frame = Draw();
    EXPECT_TRUE(PixelIs(frame, 50, 50, Color::Hex(0x2a9d8f)));

    TextRasterizer& text = harness_.Platform()->Renderer().Text();
    TextRasterRequest request;
    request.text = "one two three four five six";
    request.pixel_size = 30;
    Vec2 line = text.Measure(request);
    request.wrap_width = static_cast<int>(line.x / 2);
    Vec2 wrapped = text.Measure(request);
    EXPECT_LE(wrapped.x, line.x / 2);
    EXPECT_GE(wrapped.y, 2 * line.y);
}

TEST_F(RenderTest, ManyTextSizesInOneFrameDrawAndTheFontsAreClosedBetweenFrames) {
    // More sizes than the font library keeps open, so one frame opens fonts well past the limit.
    for (int i = 0; i < 120; ++i) {
        GameObject* box = MakeBox(
            canvas_, "text", {static_cast<float>(i % 10) * 108, static_cast<float>(i / 10) * 150, 108, 150});
        auto* text = box->AddComponent<Text>();
        // Texts of one run and of two, so fonts are being opened in the middle of a layout
        // whenever the count passes the limit.
        text->SetText(i % 3 == 0 ? "a" : "<b>A</b>a");
        text->SetFontSize(20 + 2 * static_cast<float>(i));  // one pixel size more per text
        text->SetColor(Color::Black());
    }
    FontLibrary& fonts = harness_.Platform()->Fonts();
    FramePixels frame = Draw();
    ASSERT_GT(fonts.OpenFontCount(), FontLibrary::kMaxOpenFonts);
    // The last and largest text (canvas 972..1080 x 1650..1800) reached the pixels.
    EXPECT_GT(CountPixels(frame, 486, 60, 540, 135, [](Color c) { return c.r < 0.3f; }), 50);
    Draw();
    EXPECT_LE(fonts.OpenFontCount(), FontLibrary::kMaxOpenFonts) << "the next frame starts by closing them";
}

// A headless platform is silent and blind whatever the environment says, and leaves the
// environment as it found it: a window made later in the same process still finds the display.
TEST(HeadlessPlatform, UsesTheDummyDriversWithoutChangingTheEnvironment) {
    auto read = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    auto put = [](const char* name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    };
    const std::optional<std::string> outer_video = read("SDL_VIDEODRIVER");
    const std::optional<std::string> outer_audio = read("SDL_AUDIODRIVER");
    const std::optional<std::string> asked[] = {std::nullopt, std::string("pulse"), std::string("alsa")};
    for (const std::optional<std::string>& driver : asked) {
        const std::string label = driver.value_or("nothing");
        put("SDL_AUDIODRIVER", driver);
        put("SDL_VIDEODRIVER", driver ? std::optional<std::string>("x11") : std::nullopt);
        {
            SdlPlatformOptions options;
            options.headless = true;
            SdlPlatform platform(options);
            ASSERT_TRUE(platform.Ok()) << label;
            ASSERT_NE(platform.Audio(), nullptr) << label;
            EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "dummy") << "asked for " << label;
        }
        EXPECT_EQ(read("SDL_AUDIODRIVER"), driver) << label;
        EXPECT_EQ(read("SDL_VIDEODRIVER"), driver ? std::optional<std::string>("x11") : std::nullopt)
            << label;
    }
    put("SDL_VIDEODRIVER", outer_video);
    put("SDL_AUDIODRIVER", outer_audio);
}

TEST(Letterbox, TheGameKeepsItsAspectInsideAWiderOutput) {
    SdlPlatformOptions options;
    options.headless = true;
    options.width = 700;
    options.height = 960;
    options.audio = false;
    SdlPlatform platform(options);
    ASSERT_TRUE(platform.Ok());
    Viewport view = platform.CurrentViewport();
    EXPECT_EQ(view.game_rect, (Rect{80, 0, 540, 960}));
    EXPECT_FLOAT_EQ(view.ScaleFactor(), 0.5f);
    // A press at output pixel (80, 960) is the game's bottom-left corner.
    EXPECT_EQ(view.OutputToScreen({80, 960}), (Vec2{0, 0}));
    EXPECT_EQ(view.ScreenToCanvas(view.OutputToScreen({350, 480})), (Vec2{540, 960}));
    DrawList list;
    list.AddQuad({0, 0, 1080, 1920}, kNoTexture, Color::Hex(0xff0000));
    platform.Draw(list, view);
    FramePixels frame = platform.ReadFrame();
    EXPECT_TRUE(PixelIs(frame, 40, 480, Color::Black())) << "the bar";
    EXPECT_TRUE(PixelIs(frame, 100, 480, Color::Hex(0xff0000)));
    EXPECT_TRUE(PixelIs(frame, 660, 480, Color::Black()));
}

// The window reports the mouse in points; on a high-DPI display its drawable has twice as many
// pixels, and bars letterbox the game. Presses and fingers go through the UI's viewport alone.
TEST(Letterbox, PointerPositionsMapThroughHighDpiAndBarsToTheCanvas) {
    Harness harness(HarnessOptions{1080, 1920});
    SdlPlatformOptions options;
    options.headless = true;
    options.audio = false;
    SdlPlatform platform(options);
    ASSERT_TRUE(platform.Ok());
    // 700 x 960 points drawn as 1400 x 1920 pixels: a 160-pixel (80-point) bar on each side.
    Viewport view = Viewport::Letterbox({1400, 1920}, {1080, 1920}, {700, 960});
    ASSERT_EQ(view.game_rect, (Rect{160, 0, 1080, 1920}));
    harness.Ui().SetViewport(view);
    std::vector<std::string> log;
    MakeImageBox(MakeCanvas(), "corner", {0, 0, 200, 200})->AddComponent<EventLog>(&log);
    harness.Step();

    auto mouse = [&](Uint32 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
        platform.Translate(event, harness.Ui());
        harness.Step();
    };
    // 25 points in from the game's bottom-left corner: canvas (50, 50).
    mouse(SDL_MOUSEBUTTONDOWN, 80 + 25, 960 - 25);
    EXPECT_EQ(harness.Ui().Events().Data().position, (Vec2{50, 50}));
    mouse(SDL_MOUSEBUTTONUP, 80 + 25, 960 - 25);
    EXPECT_THAT(Only(log, "corner:click"), ::testing::ElementsAre("corner:click"));
    log.clear();
    mouse(SDL_MOUSEBUTTONDOWN, 40, 960 - 25);  // on the left bar
    EXPECT_FALSE(harness.Ui().Events().IsPressed()) << "a press on a bar is outside the game";

    auto finger = [&](Uint32 type, float x, float y) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.fingerId = 7;
        event.tfinger.x = x;
        event.tfinger.y = y;
        platform.Translate(event, harness.Ui());
        harness.Step();
    };
    finger(SDL_FINGERDOWN, 105.f / 700, 935.f / 960);
    finger(SDL_FINGERUP, 105.f / 700, 935.f / 960);
    EXPECT_THAT(Only(log, "corner:click"), ::testing::ElementsAre("corner:click"))
        << "a finger maps the same way";
}

// Leaving and coming back between two frames (a blocked frame, a phone that pauses the loop
// inside the event pump) must reach the game as both changes, in order: the loss is when
// progress is saved.
TEST(WindowEvents, FocusAndPauseChangesArriveInOrderOncePerChange) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SdlPlatformOptions options;
    options.audio = false;
    SdlPlatform platform(options);
    ASSERT_TRUE(platform.Ok());
    Harness harness;
    platform.PumpEvents(harness.Ui());  // whatever opening the window queued

    auto push = [](Uint32 type, Uint8 window_event = 0) {
        SDL_Event event{};
        event.type = type;
        event.window.event = window_event;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    };
    push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
    push(SDL_APP_WILLENTERBACKGROUND);
    push(SDL_APP_DIDENTERFOREGROUND);
    push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED);
    SdlPlatform::Pumped pumped = platform.PumpEvents(harness.Ui());
    using Change = SdlPlatform::AppChange;
    EXPECT_EQ(
        pumped.changes,
        (std::vector<Change>{
            {Change::Focus, false}, {Change::Pause, true}, {Change::Pause, false}, {Change::Focus, true}}));
    EXPECT_FALSE(pumped.quit);
    EXPECT_TRUE(platform.PumpEvents(harness.Ui()).changes.empty()) << "each change is told once";

    // A window brought back from maximised is "restored" too, yet it never went away; and a
    // phone reports leaving both as a minimised window and as the app entering the background.
    push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MAXIMIZED);
    push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED);
    EXPECT_TRUE(platform.PumpEvents(harness.Ui()).changes.empty()) << "no return without a leave";
    push(SDL_APP_WILLENTERBACKGROUND);
    push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_EQ(platform.PumpEvents(harness.Ui()).changes, (std::vector<Change>{{Change::Pause, true}}));
    push(SDL_APP_DIDENTERFOREGROUND);
    push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED);
    EXPECT_EQ(platform.PumpEvents(harness.Ui()).changes, (std::vector<Change>{{Change::Pause, false}}));
    push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED);
    push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MAXIMIZED);
    EXPECT_EQ(platform.PumpEvents(harness.Ui()).changes,
              (std::vector<Change>{{Change::Pause, true}, {Change::Pause, false}}))
        << "a minimised window that comes back maximised has returned";
}

}  // namespace
}  // namespace engine
