/*
 * Builds one fixed play screen and times it two ways: stepping the world and rebuilding the draw
 * list, and the same followed by a platform draw. Both benchmarks construct a Bench, whose
 * constructor builds the screen, applies the environment switches and runs warm-up frames before
 * timing starts. The world, cover and draw list are shared between frames, so each Frame call
 * continues from the state the last one left.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/ui/draw_list.h"
#include "platform/engine/ui/hole_cover.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/ui_system.h"
#include "platform/engine/ui/utf8.h"
#include "platform/engine/world.h"
#include "platform/sdl/sdl_platform.h"
#include "kit/Theme.h"
#include "kit/LookKit.h"
#include "kit/PageDots.h"
#include "kit/PopupPanel.h"

namespace kit {
namespace {

// A play screen as the kit builds it: background, top bar, workspace, a button row, a page of
// 4 x 3 slots with icons and captions, page dots, an open popup and a wipe cover in motion.
void BuildPlayScreen() {
    const theme::Palette& look = theme::kAlchemy;
    GameObject* screen = MakeScreen("Screen");
    MakeBackground(screen, look);
    MakeIconButton(screen, "Home", {120, 110}, Glyph::Home, look);
    MakeLabel(screen, "Level", {240, 40, 600, 140}, "Level 3", theme::kHeading, look.panel_text, true);
    MakeIconButton(screen, "Settings", {960, 110}, Glyph::Gear, look);
    MakePanel(screen, "Workspace", {48, 220, 984, 960}, look.workspace);
    const char* labels[] = {"Library", "Clear", "Hint"};
    // Buttons are 312 wide on a 336 step, leaving gaps of 24; the third starts at 720 and ends at
    // 1032, level with the workspace's right edge (48 + 984).
    for (int i = 0; i < 3; ++i) {
        MakeButton(screen, labels[i], {48 + static_cast<float>(i) * 336, 1183, 312, 144}, labels[i], look,
                   i == 2 ? ButtonStyle::Primary : ButtonStyle::Secondary);
    }
    engine::Image* menu = MakePanel(screen, "Menu", {48, 1340, 984, 420}, look.panel);
    // Column is i % 4 and row is i / 4: slot 7 lands in column 3, row 1, at x 744, y 142.
    // Positions are relative to the menu panel, and the last row ends at 372 of its 420.
    for (int i = 0; i < 12; ++i) {
        float x = 24 + static_cast<float>(i % 4) * 240;
        float y = 12 + static_cast<float>(i / 4) * 130;
        std::string id = std::to_string(i);
        MakeSlot(&menu->Owner(), "Slot" + id, {x, y, 216, 100}, look);
        MakeIcon(&menu->Owner(), "Icon" + id, {x, y, 100, 100}, engine::EmojiFromCodePoints("1f525"), 70);
        MakeCaption(&menu->Owner(), "Caption" + id, {x + 100, y + 26, 116, 48}, "Philosopher's stone",
                    look.panel_text);
    }
    MakePageDots(screen, "Dots", {0, 1765, 1080, 40}, look)->SetCount(5);
    PopupPanel* popup = MakePopup(screen, "Popup", 700, look);
    MakeLabel(popup->Card(), "Title", {24, 40, 852, 90}, "Fire", theme::kHeading, look.panel_text, true);
    popup->Open();
    // Bench finds this object by its name, so a rename here must be matched there.
    auto* cover = GameObject::Create("Wipe", screen)->AddComponent<engine::HoleCover>();
    cover->Transform().Stretch();
    cover->SetColor(engine::Color::Black());
}

struct Bench {
    explicit Bench(int width, int height) : platform(Options(width, height)), ui(world) {
        // BuildPlayScreen takes no world, so this one has to be current before the screen is
        // built.
        world.MakeCurrent();
        ui.SetViewport(engine::Viewport::Letterbox({static_cast<float>(width), static_cast<float>(height)}));
        BuildPlayScreen();
        cover = world.Roots().front()->Find("Wipe")->GetComponent<engine::HoleCover>();
        // Only the variable's presence counts: setting it to 0 still hides the cover. Frame keeps
        // moving the hole either way.
        if (std::getenv("KIT_BENCH_NO_COVER")) cover->Owner().SetActive(false);
        if (std::getenv("KIT_BENCH_NO_POPUP")) world.Roots().front()->Find("Popup")->SetActive(false);
        // Thirty untimed frames, half a second of game time, leave the radius at 600.
        for (int i = 0; i < 30; ++i) Frame();
    }
    static engine::SdlPlatformOptions Options(int width, int height) {
        engine::SdlPlatformOptions options;
        options.headless = true;
        options.audio = false;
        options.width = width;
        options.height = height;
        return options;
    }
    void Frame() {
        world.Step(1.0 / 60);
        // The wipe's hole changes every frame, as it does while it runs.
        radius = radius > 1100 ? 0 : radius + 20;
        // The radius climbs by 20 to 1120, then restarts at 0, a cycle of 57 frames.
        cover->SetCircle({0, 0}, radius);
        ui.BuildDrawList(list);
    }

    // Members are built in this order, so the world exists before the UI system that takes it and
    // outlives it on destruction.
    engine::World world;
    engine::SdlPlatform platform;
    engine::UiSystem ui;
    engine::DrawList list;
    engine::HoleCover* cover = nullptr;
    float radius = 0;
};

// Game frame and draw list of the kit's play screen (no pixels).
void BM_KitPlayScreenFrame(benchmark::State& state) {
    Bench bench(540, 960);
    for (auto _ : state) {
        bench.Frame();
        benchmark::DoNotOptimize(bench.list.Commands().data());
    }
    // Counts the last frame's commands, not a sum over the run.
    state.counters["commands"] = static_cast<double>(bench.list.Commands().size());
}
BENCHMARK(BM_KitPlayScreenFrame)->Unit(benchmark::kMicrosecond);

// The same with the software renderer drawing every frame, as headless screenshots do.
void BM_KitPlayScreenSoftwareDraw(benchmark::State& state) {
    // Multiplying before dividing keeps the integer height exact: 540 gives 960 and 1080 gives
    // 1920.
    Bench bench(static_cast<int>(state.range(0)), static_cast<int>(state.range(0)) * 16 / 9);
    for (auto _ : state) {
        bench.Frame();
        bench.platform.Draw(bench.list, bench.ui.GetViewport());
    }
}
BENCHMARK(BM_KitPlayScreenSoftwareDraw)->Arg(540)->Arg(1080)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kit
