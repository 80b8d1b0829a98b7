// The look check itself, on the home screen of the real game: it passes the screen as it is and
// finds each fault put into it on purpose, with the object's path and the figure.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "kit/LookKit.h"
#include "kit/Theme.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/scroll_rect.h"
#include "platform/engine/ui/text.h"
#include "platform/services/save_store.h"
#include "shell/KeyES3Manager.h"
#include "tests/support/game_harness.h"
#include "tests/support/look_check.h"

namespace {

using test_support::CheckLook;
using test_support::Describe;
using test_support::GameHarness;
using test_support::GameHarnessOptions;
using test_support::LookFinding;
using Kind = LookFinding::Kind;

constexpr const char* kHome = "HomeCanvas/HomeScreen";

GameHarnessOptions HomeOn(int width, int height) {
    GameHarnessOptions options;
    options.width = width;
    options.height = height;
    options.screen = true;
    options.before_start = [](services::SaveStore& store) { store.SaveBool(KeyES3Manager::KeyTuT, true); };
    return options;
}

bool Has(const std::vector<LookFinding>& findings, Kind kind, const std::string& path) {
    for (const LookFinding& f : findings) {
        if (f.kind == kind && f.path == path) return true;
    }
    return false;
}

std::string All(const std::vector<LookFinding>& findings) {
    std::string out;
    for (const LookFinding& f : findings) out += "\n  " + Describe(f);
    return out;
}

engine::Text& TextAt(GameHarness& game, const std::string& path) {
    engine::GameObject* object = game.Find(path);
    EXPECT_NE(object, nullptr) << path;
    return *object->GetComponent<engine::Text>();
}

struct Fault {
    std::string name;
    std::function<void(GameHarness&)> make;
    Kind kind;
    std::string path;
};

class LookCheck : public testing::TestWithParam<Fault> {};

TEST_P(LookCheck, FindsTheFaultPutIntoTheHomeScreen) {
    const Fault& fault = GetParam();
    GameHarness game(HomeOn(540, 960));
    ASSERT_TRUE(game.WaitForObject(kHome, 10));
    game.Wait(0.5);
    const std::vector<LookFinding> before = CheckLook(game);
    EXPECT_FALSE(Has(before, fault.kind, fault.path)) << "before the fault:" << All(before);

    fault.make(game);
    game.Frames(2);
    const std::vector<LookFinding> after = CheckLook(game);
    EXPECT_TRUE(Has(after, fault.kind, fault.path)) << "after the fault:" << All(after);
    EXPECT_TRUE(before.empty()) << "the home screen passes as it is:" << All(before);
    for (const LookFinding& f : after) {
        EXPECT_EQ(f.path.rfind(fault.path, 0), 0u) << "only the fault is found: " << Describe(f);
    }
}

const std::string kLevel = std::string(kHome) + "/AlchemyCard/Level";
const std::string kGear = std::string(kHome) + "/SettingButton";

INSTANTIATE_TEST_SUITE_P(
    Faults, LookCheck,
    testing::Values(
        Fault{"ShrunkCaption", [](GameHarness& g) { TextAt(g, kLevel).SetFontSize(26); }, Kind::SmallText, kLevel},
        // The primary label as it was before the theme's mend: white on the orange, 2.35:1.
        Fault{"WhiteOnTheOrange",
              [](GameHarness& g) { TextAt(g, std::string(kHome) + "/EmojiCard/Play/Label").SetColor(engine::Color::White()); },
              Kind::LowContrast, std::string(kHome) + "/EmojiCard/Play/Label"},
        Fault{"PaleCaption",
              [](GameHarness& g) { TextAt(g, kLevel).SetColor(engine::Color::Hex(0x6A63A8)); }, Kind::LowContrast,
              kLevel},
        // A button laid over the left part of the settings gear takes the presses there.
        Fault{"OverlappedButton",
              [](GameHarness& g) {
                  kit::MakeButton(g.Find(kHome), "Intruder", {700, 40, 250, 150}, "X", theme::kEmoji);
              },
              Kind::OverlappedTarget, kGear},
        Fault{"SmallButton",
              [](GameHarness& g) {
                  kit::MakeButton(g.Find(kHome), "Tiny", {400, 250, 200, 100}, "OK", theme::kEmoji);
              },
              Kind::SmallTarget, std::string(kHome) + "/Tiny"},
        // Half of it lies outside a window that clips it and cannot scroll it into view.
        Fault{"ButtonCutByItsParent",
              [](GameHarness& g) {
                  engine::GameObject* window = kit::Box(g.Find(kHome), "Window", {300, 1500, 400, 200});
                  window->AddComponent<engine::RectMask>();
                  kit::MakeButton(window, "Peek", {250, 20, 300, 150}, "OK", theme::kEmoji);
              },
              Kind::Clipped, std::string(kHome) + "/Window/Peek"},
        // A caption whose lower half hangs below a window that clips it and does not scroll.
        Fault{"CaptionCutByItsParent",
              [](GameHarness& g) {
                  engine::GameObject* window = kit::Box(g.Find(kHome), "Window", {300, 1500, 480, 200});
                  window->AddComponent<engine::RectMask>();
                  kit::MakeLabel(window, "Note", {40, 150, 400, 100}, "Half gone", theme::kBody,
                                 theme::kEmoji.panel_text);
              },
              Kind::Clipped, std::string(kHome) + "/Window/Note"},
        Fault{"ButtonOffTheEdge",
              [](GameHarness& g) {
                  kit::MakeButton(g.Find(kHome), "Out", {-100, 250, 300, 150}, "OK", theme::kEmoji);
              },
              Kind::OffScreen, std::string(kHome) + "/Out"}),
    [](const testing::TestParamInfo<Fault>& param) { return param.param.name; });

// A scroll view as the engine makes it, with nothing of its own.
class PlainScroll final : public engine::Behaviour<PlainScroll, engine::ScrollRect> {};

// The same caption in a view that scrolls is not lost: the player brings the rest into view.
TEST(LookCheckClipping, ATextCutByAViewThatScrollsIsNoFinding) {
    GameHarness game(HomeOn(540, 960));
    ASSERT_TRUE(game.WaitForObject(kHome, 10));
    game.Wait(0.5);
    engine::GameObject* window = kit::Box(game.Find(kHome), "Window", {300, 1500, 480, 200});
    window->AddComponent<engine::RectMask>();
    engine::GameObject* content = kit::Box(window, "Content", {0, 0, 480, 400});
    auto* scroll = window->AddComponent<PlainScroll>();
    scroll->SetContent(content);
    scroll->SetViewport(window);
    kit::MakeLabel(content, "Note", {40, 150, 400, 100}, "Half shown", theme::kBody, theme::kEmoji.panel_text);
    game.Frames(2);
    const std::vector<LookFinding> findings = CheckLook(game);
    EXPECT_FALSE(Has(findings, Kind::Clipped, std::string(kHome) + "/Window/Content/Note")) << All(findings);
}

// Something drawn over part of a label (the tutorial's hand on the button it points at) blends
// into the ink there: those pixels are the cover's, not the text's, and the rest of the label is
// still measured.
TEST(LookCheckCovers, WhatIsDrawnOverALabelIsNotMeasuredAsItsInkButTheRestIs) {
    GameHarness game(HomeOn(540, 960));
    ASSERT_TRUE(game.WaitForObject(kHome, 10));
    game.Wait(0.5);
    engine::GameObject* level = game.Find(kLevel);
    ASSERT_NE(level, nullptr);
    const engine::Vec2 size = level->Transform().Size();
    // A veil of white at 40 % over the right half of the caption, drawn after it.
    engine::GameObject* veil = kit::Box(level, "Veil", {size.x / 2, 0, size.x / 2, size.y});
    auto* image = veil->AddComponent<engine::Image>();
    engine::Color white = engine::Color::White();
    white.a = 0.4f;
    image->SetColor(white);
    image->SetRaycastTarget(false);
    game.Frames(2);
    const std::vector<LookFinding> veiled = CheckLook(game);
    EXPECT_TRUE(veiled.empty()) << "the caption's own half reads as before:" << All(veiled);

    TextAt(game, kLevel).SetColor(engine::Color::Hex(0x6A63A8));
    game.Frames(2);
    const std::vector<LookFinding> pale = CheckLook(game);
    EXPECT_TRUE(Has(pale, Kind::LowContrast, kLevel)) << "the uncovered half is measured:" << All(pale);
}

}  // namespace
