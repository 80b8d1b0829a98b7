// The two reading settings as a player uses them: text size and less motion on the home screen's
// settings panel and both modes' settings popups, kept across a restart; every kit text of the
// home screen and both play screens whole at the largest step; and with less motion, popups and
// the circle wipe fade where they used to move, on the same timings.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/Accessibility.h"
#include "kit/ReaderText.h"
#include "kit/Theme.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/hole_cover.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/world.h"
#include "platform/services/save_store.h"
#include "shell/KeyES3Manager.h"
#include "shell/LooneyToonsScript.h"
#include "shell/SceneIndex.h"
#include "tests/support/game_harness.h"
#include "tests/support/look_check.h"
#include "tests/support/screen_checks.h"
#include "tests/support/temp_dir.h"

namespace {

using test_support::GameHarness;
using test_support::GameHarnessOptions;
using Size = test_support::ScreenSize;

const std::string kHome = "HomeCanvas/HomeScreen";

GameHarnessOptions ReturningPlayer(const std::filesystem::path& dir, bool less_motion = false,
                                   Size size = {540, 960}) {
    GameHarnessOptions options;
    options.screen = true;  // the renderer measures the texts
    options.width = size.width;
    options.height = size.height;
    options.data_dir = dir;
    options.before_start = [less_motion](services::SaveStore& store) {
        store.SaveBool(KeyES3Manager::KeyTuT, true);
        // The rating prompt is another screen's business.
        store.SaveBool("IS_SHOW_RATE", true);
        if (less_motion) store.SaveBool(kit::kLessMotionKey, true);
    };
    return options;
}

// A settings screen: how to get there from the home screen and where its two rows are.
struct SettingsScreen {
    const char* name;
    int scene;         // to wait for after `play`, or the home scene
    const char* play;  // tapped on the home screen first ("" for none)
    const char* gear;  // opens the settings
    const char* rows;  // the object holding the rows
};

const SettingsScreen kScreens[] = {
    {"home panel", kHomeSceneIndex, "", "HomeCanvas/HomeScreen/SettingButton",
     "HomeCanvas/HomeScreen/SettingPanel"},
    {"Emoji popup", kEmojiSceneIndex, "HomeCanvas/HomeScreen/EmojiCard/Play",
     "EmojiCanvas/Gameplay/TopBar/BtnSetting", "EmojiCanvas/SettingLayer/PopupSetting/Card"},
    {"Alchemy popup", kAlchemySceneIndex, "HomeCanvas/HomeScreen/AlchemyCard/Play",
     "AlchemyCanvas/Game/GamePlay/TopBar/Settings", "AlchemyCanvas/PopupSetting/Card"},
};

// The Alchemy mode opens on its story (for a new player), a loading cover and its own home
// panel: past all three.
void IntoAlchemyPlay(GameHarness& game) {
    if (engine::GameObject* intro = game.Find("AlchemyCanvas/History"); intro && intro->ActiveInHierarchy()) {
        ASSERT_TRUE(game.Tap("AlchemyCanvas/History/Skip"));
    }
    ASSERT_TRUE(game.RunUntil(
        [&game] {
            engine::GameObject* cover = game.Find("AlchemyCanvas/Game/PanelLoading");
            return cover && !cover->ActiveInHierarchy();
        },
        10));
    game.Frames(2);
    ASSERT_TRUE(game.Tap("AlchemyCanvas/Game/PanelHome/Play"));
    game.Wait(1);
}

void OpenSettings(GameHarness& game, const SettingsScreen& screen) {
    ASSERT_TRUE(game.WaitForObject(kHome, 10));
    if (*screen.play) {
        ASSERT_TRUE(game.Tap(screen.play)) << screen.name;
        ASSERT_TRUE(game.WaitForScene(screen.scene, 10)) << screen.name;
        game.Wait(0.5);
        if (screen.scene == kAlchemySceneIndex) {
            ASSERT_NO_FATAL_FAILURE(IntoAlchemyPlay(game));
        }
    }
    ASSERT_TRUE(game.Tap(screen.gear)) << screen.name;
    game.Wait(0.6);
    ASSERT_TRUE(game.WaitForObject(std::string(screen.rows) + "/TextSize", 2)) << screen.name;
}

TEST(ReadingSettings, EachSettingsScreenStepsBothAndTheyAreKeptAcrossARestart) {
    for (const SettingsScreen& screen : kScreens) {
        SCOPED_TRACE(screen.name);
        test_support::TempDir dir;
        const std::string rows = screen.rows;
        {
            GameHarness game(ReturningPlayer(dir.path()));
            ASSERT_NO_FATAL_FAILURE(OpenSettings(game, screen));
            EXPECT_EQ(game.TextOf(rows + "/TextSize/Label"), "Normal");
            EXPECT_EQ(game.TextOf(rows + "/LessMotion/Label"), "Off");
            // Through the three steps and round to the largest; less motion on.
            const char* steps[] = {"Larger", "Largest", "Normal", "Larger", "Largest"};
            for (const char* step : steps) {
                ASSERT_TRUE(game.Tap(rows + "/TextSize"));
                game.Step(0.1);
                EXPECT_EQ(game.TextOf(rows + "/TextSize/Label"), step);
            }
            ASSERT_TRUE(game.Tap(rows + "/LessMotion"));
            game.Step(0.1);
            EXPECT_EQ(game.TextOf(rows + "/LessMotion/Label"), "On");
            EXPECT_EQ(game.Store().LoadInt(kit::kTextSizeKey, -1), 2);
            EXPECT_TRUE(game.Store().LoadBool(kit::kLessMotionKey, false));
        }
        GameHarness again(ReturningPlayer(dir.path()));
        ASSERT_NO_FATAL_FAILURE(OpenSettings(again, screen));
        EXPECT_EQ(again.TextOf(rows + "/TextSize/Label"), "Largest");
        EXPECT_EQ(again.TextOf(rows + "/LessMotion/Label"), "On");
        // The screens are built at the kept step: the row's own label reads larger than made.
        engine::GameObject* label = again.Find(rows + "/TextSizeLabel");
        ASSERT_NE(label, nullptr);
        auto* reader = label->GetComponent<kit::ReaderText>();
        auto* text = label->GetComponent<engine::Text>();
        ASSERT_TRUE(reader && text);
        EXPECT_GT(text->FontSize(), reader->Base() * 1.1f);
    }
}

// Where a kit text stands against its rect at its present size.
struct TextFit {
    float size = 0;
    bool cut = false;       // an ellipsis took part of it
    bool too_tall = false;  // its lines reach past its rect's height
    bool too_wide = false;  // a line runs past its rect's width
};

TextFit FitOf(engine::Text& text) {
    TextFit fit;
    fit.size = text.ShownSize();
    const engine::Vec2 rect = text.Owner().Transform().Size();
    const bool fitted = text.GetOverflow() == engine::Text::Overflow::Ellipsis;
    fit.cut = fitted && text.ShownText() != text.GetText();
    const bool wraps = text.Wrap() && !fitted;
    const kit::ReaderText::Wrapped wrapped = kit::ReaderText::WrapLines(text, fit.size, rect.x);
    const int lines = fitted ? text.ShownLines() : wraps ? wrapped.lines : 1;
    fit.too_tall = static_cast<float>(lines) * fit.size * kit::ReaderText::kLineHeight > rect.y + 0.5f;
    fit.too_wide = fitted ? text.ShownWidth() > rect.x + 0.5f
                          : (wraps ? wrapped.word_too_wide : text.ShownWidth() > rect.x + 0.5f);
    return fit;
}

std::string PathOf(const engine::GameObject& object) {
    std::string path = object.Name();
    for (const engine::GameObject* up = object.Parent(); up; up = up->Parent())
        path = up->Name() + "/" + path;
    return path;
}

// Every shown kit text under the active scene's canvases, by path.
std::map<std::string, engine::Text*> ShownKitTexts(GameHarness& game, const std::vector<std::string>& roots) {
    std::map<std::string, engine::Text*> texts;
    for (const std::string& root : roots) {
        engine::GameObject* top = game.Find(root);
        if (!top) continue;
        for (engine::Text* text : top->GetComponentsInChildren<engine::Text>()) {
            if (!text->Owner().GetComponent<kit::ReaderText>() || text->GetText().empty()) continue;
            texts[PathOf(text->Owner())] = text;
        }
    }
    return texts;
}

// Each text at the largest step is at least as large as at the first, and whole where it was whole.
// Returns how many grew by more than 5 %, of how many.
std::pair<int, int> ExpectWholeAtLargest(GameHarness& game, const std::vector<std::string>& roots,
                                         const std::string& where) {
    kit::SetTextStep(kit::TextStep::AsNow);
    game.Frames(2);
    std::map<std::string, TextFit> before;
    for (auto& [path, text] : ShownKitTexts(game, roots)) before[path] = FitOf(*text);
    EXPECT_FALSE(before.empty()) << where;
    kit::SetTextStep(kit::TextStep::Largest);
    game.Frames(2);
    int grown = 0;
    for (auto& [path, text] : ShownKitTexts(game, roots)) {
        auto known = before.find(path);
        if (known == before.end()) continue;
        const TextFit was = known->second;
        const TextFit now = FitOf(*text);
        EXPECT_GE(now.size, was.size - 0.01f) << where << ": " << path;
        EXPECT_FALSE(now.cut && !was.cut) << where << ": " << path << " is cut at the largest step";
        EXPECT_FALSE(now.too_tall && !was.too_tall)
            << where << ": " << path << " runs past its rect's height";
        EXPECT_FALSE(now.too_wide && !was.too_wide) << where << ": " << path << " runs past its rect's width";
        if (now.size > was.size * 1.05f) ++grown;
    }
    return {grown, static_cast<int>(before.size())};
}

// The middle step, looked at after the largest: its sizes lie between, and so may its line breaks.
void ExpectLookPassesAtTheLargerStep(GameHarness& game, const std::string& where) {
    kit::SetTextStep(kit::TextStep::Larger);
    game.Frames(2);
    test_support::ExpectLookPasses(game, where + " at the larger text step");
    kit::SetTextStep(kit::TextStep::Largest);
    game.Frames(2);
}

class LargestStep : public testing::TestWithParam<Size> {};

TEST_P(LargestStep, NoTextOfTheHomeOrEitherPlayScreenIsCut) {
    const Size size = GetParam();
    {
        test_support::TempDir dir;
        GameHarness game(ReturningPlayer(dir.path(), false, size));
        ASSERT_TRUE(game.WaitForObject(kHome, 10));
        game.Wait(0.3);
        const auto [grown, of] = ExpectWholeAtLargest(game, {"HomeCanvas"}, "home");
        EXPECT_TRUE(game.Screenshot(test_support::ShotPath(game, "largest-home", size)));
        // Most texts have the room to grow; a step that grew nothing would pass the checks as well.
        EXPECT_GT(grown, of / 2);
        test_support::ExpectLookPasses(game, "home at the largest text step");
        ExpectLookPassesAtTheLargerStep(game, "home");
        ASSERT_TRUE(game.Tap(kHome + "/SettingButton"));
        game.Wait(0.5);
        ExpectWholeAtLargest(game, {"HomeCanvas"}, "home settings");
        test_support::ExpectLookPasses(game, "home settings at the largest text step");
        ExpectLookPassesAtTheLargerStep(game, "home settings");
        EXPECT_TRUE(game.Screenshot(test_support::ShotPath(game, "largest-home-settings", size)));
    }
    for (const SettingsScreen& screen : {kScreens[1], kScreens[2]}) {
        test_support::TempDir dir;
        GameHarness game(ReturningPlayer(dir.path(), false, size));
        ASSERT_TRUE(game.WaitForObject(kHome, 10));
        ASSERT_TRUE(game.Tap(screen.play));
        ASSERT_TRUE(game.WaitForScene(screen.scene, 10));
        game.Wait(0.5);
        if (screen.scene == kAlchemySceneIndex) {
            ASSERT_NO_FATAL_FAILURE(IntoAlchemyPlay(game));
        }
        const std::string canvas = screen.scene == kEmojiSceneIndex ? "EmojiCanvas" : "AlchemyCanvas";
        ExpectWholeAtLargest(game, {canvas}, canvas + " play screen");
        test_support::ExpectLookPasses(game, canvas + " play screen at the largest text step");
        ExpectLookPassesAtTheLargerStep(game, canvas + " play screen");
        EXPECT_TRUE(game.Screenshot(test_support::ShotPath(game, "largest-" + canvas, size)));
        ASSERT_TRUE(game.Tap(screen.gear));
        game.Wait(0.6);
        ExpectWholeAtLargest(game, {canvas}, screen.name);
        test_support::ExpectLookPasses(game, std::string(screen.name) + " at the largest text step");
        ExpectLookPassesAtTheLargerStep(game, screen.name);
        EXPECT_TRUE(game.Screenshot(test_support::ShotPath(game, "largest-" + canvas + "-settings", size)));
    }
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, LargestStep, testing::Values(Size{540, 960}, Size{1080, 1920}),
                         [](const testing::TestParamInfo<Size>& param) {
                             return std::to_string(param.param.width) + "x" +
                                    std::to_string(param.param.height);
                         });

// A settings screen opening, looked at every 20 ms from the tap on: the card's scale and place and
// the alpha it is faded to.
struct Sample {
    double at;
    float scale;
    engine::Vec2 place;
    float alpha;
};

// Where each settings screen's fade lives: the popup root's group, or the home panel's own.
const char* const kFaded[] = {"HomeCanvas/HomeScreen/SettingPanel", "EmojiCanvas/SettingLayer/PopupSetting",
                              "AlchemyCanvas/PopupSetting"};

std::vector<Sample> OpenAndWatch(GameHarness& game, int screen_index, const std::string& shot) {
    const SettingsScreen& screen = kScreens[screen_index];
    std::vector<Sample> samples;
    EXPECT_TRUE(game.WaitForObject(kHome, 10));
    if (*screen.play) {
        EXPECT_TRUE(game.Tap(screen.play));
        EXPECT_TRUE(game.WaitForScene(screen.scene, 10));
        game.Wait(0.5);
        if (screen.scene == kAlchemySceneIndex) IntoAlchemyPlay(game);
    }
    EXPECT_TRUE(game.Tap(screen.gear));
    engine::GameObject* faded = game.Find(kFaded[screen_index]);
    engine::GameObject* card = game.Find(screen.rows);
    if (!faded || !card) return samples;
    for (double at = 0.02; at < 0.4; at += 0.02) {
        game.Step(0.02);
        const auto* group = faded->GetComponent<engine::CanvasGroup>();
        const engine::Vec3 place = card->Transform().Position();
        samples.push_back(
            {at, card->Transform().LocalScale().x, {place.x, place.y}, group ? group->Alpha() : -1});
        if (std::abs(at - 0.06) < 1e-6) {
            EXPECT_TRUE(game.Screenshot(test_support::ShotPath(game, shot, {540, 960})));
        }
    }
    return samples;
}

TEST(ReadingSettings, WithLessMotionEachSettingsScreenFadesInWhereItStandsAtItsSize) {
    const char* shots[] = {"home-settings", "emoji-settings", "alchemy-settings"};
    for (int index = 0; index < 3; ++index) {
        for (const bool less : {false, true}) {
            SCOPED_TRACE(std::string(kScreens[index].name) + (less ? ", less motion" : ", as made"));
            test_support::TempDir dir;
            GameHarness game(ReturningPlayer(dir.path(), less));
            const std::vector<Sample> samples =
                OpenAndWatch(game, index, std::string(shots[index]) + (less ? "-fading-in" : "-moving-in"));
            ASSERT_FALSE(samples.empty());
            const Sample early = samples[1];
            const Sample last = samples.back();
            const float travelled =
                std::abs(early.place.x - last.place.x) + std::abs(early.place.y - last.place.y);
            if (less) {
                for (const Sample& sample : samples) {
                    EXPECT_FLOAT_EQ(sample.scale, last.scale)
                        << "at " << sample.at << " s the card changed size";
                    EXPECT_NEAR(sample.place.x, last.place.x, 0.01f)
                        << "at " << sample.at << " s the card moved";
                    EXPECT_NEAR(sample.place.y, last.place.y, 0.01f)
                        << "at " << sample.at << " s the card moved";
                    if (sample.at >= kit::kMotionFadeSeconds + 0.02) {
                        EXPECT_FLOAT_EQ(sample.alpha, 1.f) << sample.at;
                    }
                }
                // A few frames in it is part faded in.
                EXPECT_GT(early.alpha, 0.f);
                EXPECT_LT(early.alpha, 1.f);
            } else {
                EXPECT_TRUE(early.scale < last.scale * 0.97f || travelled > 10)
                    << "as made, the card grows or slides in (scale " << early.scale << ", " << travelled
                    << " units to go)";
            }
            EXPECT_FLOAT_EQ(last.alpha, 1.f);
        }
    }
}

TEST(ReadingSettings, WithLessMotionTheCircleWipeFadesAndItsActionRunsAtTheSameMoment) {
    struct Run {
        double covered_at = -1;
        double hidden_at = -1;
        float mid_alpha = -1;
        float mid_hole = -1;
    };
    auto run = [](bool less) {
        Run seen;
        test_support::TempDir dir;
        GameHarness game(ReturningPlayer(dir.path(), less));
        EXPECT_TRUE(game.WaitForObject(kHome, 10));
        game.Wait(0.3);
        LooneyToonsScript* wipe = MakeCircleWipe(game.Find("HomeCanvas"));
        const double start = game.Elapsed();
        wipe->Show([&seen, &game, start] { seen.covered_at = game.Elapsed() - start; });
        engine::GameObject* object = &wipe->Owner();
        auto* hole = object->GetComponent<engine::HoleCover>();
        while (game.Elapsed() - start < 3 && seen.hidden_at < 0) {
            game.Step(0.05);
            const double at = game.Elapsed() - start;
            if (seen.mid_alpha < 0 && at >= 0.5) {
                seen.mid_alpha = hole->GetColor().a;
                seen.mid_hole = hole->Hole().size.x;
                EXPECT_TRUE(game.Screenshot(
                    test_support::ShotPath(game, less ? "wipe-fade-half" : "wipe-iris-half", {540, 960})));
            }
            if (!object->ActiveSelf()) seen.hidden_at = at;
        }
        return seen;
    };
    const Run iris = run(false);
    const Run fade = run(true);
    // What happens behind the cover happens at the same moment either way, and the wipe ends together.
    ASSERT_GT(iris.covered_at, 0);
    EXPECT_NEAR(fade.covered_at, iris.covered_at, 0.051);
    ASSERT_GT(iris.hidden_at, 0);
    EXPECT_NEAR(fade.hidden_at, iris.hidden_at, 0.051);
    // Half-way, the iris is a hole in a solid cover; the fade is no hole in a part clear cover.
    EXPECT_FLOAT_EQ(iris.mid_alpha, 1.f);
    EXPECT_GT(iris.mid_hole, 0.f);
    EXPECT_FLOAT_EQ(fade.mid_hole, 0.f);
    EXPECT_GT(fade.mid_alpha, 0.1f);
    EXPECT_LT(fade.mid_alpha, 0.9f);
}

}  // namespace
