/*
 * Measures two halves of drawing an interface apart from each other: turning a tree of widgets
 * into a draw list, and drawing a hand-made list of quads and texts with the software renderer.
 * The first needs a world but no SDL platform, the second a platform but no world. Both do their
 * work once before the timed loop, which keeps first-time costs out of the figures.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/draw_list.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/textures.h"
#include "platform/engine/ui/ui_system.h"
#include "platform/engine/world.h"
#include "platform/sdl/font_library.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/sdl_textures.h"
#include "tests/support/ui_builder.h"

namespace engine {
namespace {

// A busy screen: 50 panels, each with a background, 14 icons, 4 labels and a nested holder:
// 1,000 widgets in all, three levels deep, the way a menu of element slots is built.
void BuildThousandWidgets(std::size_t& widgets) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    // Each panel adds 20 to the count (itself, its holder, 14 icons and 4 labels), and 50 panels
    // make 1,000. The canvas is not counted.
    widgets = 0;
    for (int p = 0; p < 50; ++p) {
        // Five panels to a row: panel 7 sits in column 2 of row 1, at (432, 192). The last one
        // ends at (1074, 1914), inside a 1080 x 1920 layout.
        float x = static_cast<float>(p % 5) * 216;
        float y = static_cast<float>(p / 5) * 192;
        GameObject* panel = MakeBox(canvas, "Panel", {x, y, 210, 186});
        panel->AddComponent<Image>()->SetColor(Color::Hex(0xe0d2bc));
        ++widgets;
        GameObject* holder = MakeBox(panel, "Holder", {5, 5, 200, 176});
        ++widgets;
        holder->AddComponent<Image>()->SetColor(Color::Hex(0xfaecd6));
        for (int i = 0; i < 14; ++i) {
            // Two rows of seven icons end at y = 54, so the labels, which start at y = 60, do not
            // overlap them.
            GameObject* icon = MakeBox(
                holder, "Icon", {static_cast<float>(i % 7) * 28, static_cast<float>(i / 7) * 28, 26, 26});
            icon->AddComponent<Image>()->SetColor(Color::Hex(0x2a9d8f));
            ++widgets;
        }
        for (int i = 0; i < 4; ++i) {
            GameObject* label = MakeBox(holder, "Label", {0, 60 + static_cast<float>(i) * 28, 200, 26});
            auto* text = label->AddComponent<Text>();
            text->SetText("Label " + std::to_string(i));
            text->SetFontSize(20);
            ++widgets;
        }
    }
}

void BM_BuildDrawList1000Widgets(benchmark::State& state) {
    World world;
    world.MakeCurrent();
    UiSystem ui(world);
    ui.SetViewport(Viewport::Letterbox({540, 960}));
    std::size_t widgets = 0;
    BuildThousandWidgets(widgets);
    DrawList list;
    ui.BuildDrawList(list);
    for (auto _ : state) {
        ui.BuildDrawList(list);
        benchmark::DoNotOptimize(list.Commands().data());
    }
    state.counters["widgets"] = static_cast<double>(widgets);
    state.counters["commands"] = static_cast<double>(list.Commands().size());
    // The world is emptied while ui still exists; at the end of the function ui is destroyed
    // before world.
    world.Clear();
}
BENCHMARK(BM_BuildDrawList1000Widgets)->Unit(benchmark::kMicrosecond);

// 200 textured images and 50 text runs over a full-screen background, drawn by the software
// renderer into a 540 x 960 surface (the headless screenshot path).
void BM_SoftwareRender540x960(benchmark::State& state) {
    SdlPlatformOptions options;
    options.headless = true;
    options.width = 540;
    options.height = 960;
    options.audio = false;
    SdlPlatform platform(options);
    // Checked before fonts and textures are asked of the platform. Returning here leaves the timed
    // loop unentered.
    if (!platform.Ok()) {
        state.SkipWithError("no SDL renderer");
        return;
    }
    // Without a font the texts would draw nothing and the figure would mean little.
    if (!platform.Fonts().HasUiFont()) {
        state.SkipWithError("no UI font installed");
        return;
    }
    std::vector<std::uint8_t> rgba(64 * 64 * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = static_cast<std::uint8_t>(i % 251);
        rgba[i + 1] = 120;
        rgba[i + 2] = 200;
        // The first 8 of the 64 columns are half transparent and the rest opaque, so the texture
        // holds both kinds of pixel: pixel 70 is column 6 and gets 128.
        rgba[i + 3] = (i / 4) % 64 < 8 ? 128 : 255;
    }
    TextureId texture = platform.Textures().CreateRgba(64, 64, rgba.data());
    DrawList list;
    // Positions are in 1080 x 1920 units although the surface is 540 x 960; the viewport passed to
    // Draw relates the two.
    list.AddQuad({0, 0, 1080, 1920}, kNoTexture, Color::Hex(0xfaecd6));
    for (int i = 0; i < 200; ++i) {
        // Ten images to a row and 20 rows: the last one ends at (1076, 1916), just inside the
        // background.
        float x = static_cast<float>(i % 10) * 108;
        float y = static_cast<float>(i / 10) * 96;
        list.AddQuad({x + 4, y + 4, 100, 88}, texture, Color::White());
    }
    for (int i = 0; i < 50; ++i) {
        float y = static_cast<float>(i) * 38;
        // The number makes each text different, so one cached text cannot serve for all 50.
        list.AddText("Element " + std::to_string(i) + " found", "", 30, Color::Hex(0x3b2f2f),
                     {20, y, 600, 38}, HorizontalAlign::Left, VerticalAlign::Middle, false, false);
    }
    Viewport view = platform.CurrentViewport();
    platform.Draw(list, view);  // the first frame rasterises and caches the texts
    for (auto _ : state) {
        platform.Draw(list, view);
        benchmark::DoNotOptimize(platform.Headless());
    }
    // These two figures are written by hand and have to follow the bounds of the loops above.
    state.counters["images"] = 200;
    state.counters["texts"] = 50;
}
BENCHMARK(BM_SoftwareRender540x960)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace engine
