// The shell's screens drawn with the real renderer at the phone's two reference sizes: the colours
// of the sheet where they belong, the texts the player reads, and PNGs of each screen (into
// $MIXMERGE_SCREENSHOT_DIR when it is set, for looking at them).
#include <gtest/gtest.h>

#include <string>

#include "alchemy/ElementDataMergeSuccessfully.h"
#include "emoji/ElementDataMergeSuccessfully.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/services/save_store.h"
#include "platform/services/save_store_records.h"
#include "shell/KeyES3Manager.h"
#include "shell/LooneyToonsScript.h"
#include "kit/Theme.h"
#include "tests/support/game_harness.h"
#include "tests/support/look_check.h"
#include "tests/support/screen_checks.h"

namespace {

using test_support::GameHarness;
using test_support::GameHarnessOptions;

using Size = test_support::ScreenSize;
using test_support::CanvasPixel;
using test_support::ExpectColor;
using test_support::ExpectLookPasses;
using test_support::ShotPath;

// Turns the screen on so that there are pixels to read, and seeds one record per mode. The levels
// differ, 7 and 3, so cards that read each other's record would be caught.
GameHarnessOptions ReturningPlayerOn(Size size) {
    GameHarnessOptions options;
    options.width = size.width;
    options.height = size.height;
    options.screen = true;
    options.before_start = [](services::SaveStore& store) {
        store.SaveBool(KeyES3Manager::KeyTuT, true);
        // Both modes have a record type of this name in their own namespace; each has to be saved
        // under its own mode's key.
        Little::ElementDataMergeSuccessfully little;
        little.Level = 7;
        Emoji::ElementDataMergeSuccessfully emoji;
        emoji.Level = 3;
        services::SaveRecord(store, KeyES3Manager::Little_KeyDataMergeSuccessfully, little);
        services::SaveRecord(store, KeyES3Manager::Emoiji_KeyDataMergeSuccessfully, emoji);
    };
    return options;
}

class ShellLook : public testing::TestWithParam<Size> {};

// A single run through four looks, each starting from the state the last one left, so the order of
// the stages matters.
TEST_P(ShellLook, LoadingHomeSettingsAndTheWipeHalfWay) {
    const Size size = GetParam();
    GameHarness game(ReturningPlayerOn(size));

    // Short enough to catch the bar part filled: its end has to lie between x 200 and x 880 for
    // the two colour checks below to hold.
    game.Wait(0.5);
    ASSERT_TRUE(game.Screenshot(ShotPath(game, "loading", size)));
    ExpectColor(CanvasPixel(game, size, 200, 1318), theme::kEmoji.accent, "the bar's filled part");
    // Points are given in canvas units and CanvasPixel() maps them using the size; x 880 would lie
    // outside a screen 540 pixels wide.
    ExpectColor(CanvasPixel(game, size, 880, 1318), theme::kEmoji.panel, "the bar's empty part");

    ASSERT_TRUE(game.WaitForObject("HomeCanvas/HomeScreen", 10));
    game.Wait(0.3);
    ASSERT_TRUE(game.Screenshot(ShotPath(game, "home", size)));
    EXPECT_EQ(game.TextOf("HomeCanvas/HomeScreen/AlchemyCard/Level"), "Your level: 7");
    EXPECT_EQ(game.TextOf("HomeCanvas/HomeScreen/EmojiCard/Level"), "Your level: 3");
    ExpectLookPasses(game, "home");
    // Each card in its own mode's colours, on the sky.
    ExpectColor(CanvasPixel(game, size, 800, 560), theme::kAlchemy.panel, "the Alchemy card");
    // The Emoji points lie 520 units below the Alchemy ones, 560 to 1080 for the card and 868 to
    // 1388 for the pill, so the same spot is sampled on both.
    ExpectColor(CanvasPixel(game, size, 800, 1080), theme::kEmoji.panel, "the Emoji card");
    ExpectColor(CanvasPixel(game, size, 600, 868), theme::kAlchemy.primary, "the Alchemy card's Play pill");
    ExpectColor(CanvasPixel(game, size, 600, 1388), theme::kEmoji.primary, "the Emoji card's Play pill");

    ASSERT_TRUE(game.Tap("HomeCanvas/HomeScreen/SettingButton"));
    game.Wait(0.5);
    ASSERT_TRUE(game.Screenshot(ShotPath(game, "settings", size)));
    EXPECT_EQ(game.TextOf("HomeCanvas/HomeScreen/SettingPanel/Music/Switch/Track/State"), "On");
    ExpectColor(CanvasPixel(game, size, 520, 300), theme::kEmoji.panel, "the settings panel");
    ExpectLookPasses(game, "settings");

    // Tap the gear again: the panel folds away and the wipe runs over the home screen.
    ASSERT_TRUE(game.Tap("HomeCanvas/HomeScreen/SettingButton"));
    game.Wait(0.5);
    // The test makes its own wipe over the home screen instead of changing scene, so the screen
    // behind it stays known and the wipe can be looked at midway.
    LooneyToonsScript* wipe = MakeCircleWipe(game.Find("HomeCanvas"));
    bool covered = false;
    wipe->Show([&covered] { covered = true; });
    // Has to end before the cover closes. A longer wait would run the callback, set `covered` and
    // hide the middle of the screen too.
    game.Wait(0.5);
    ASSERT_TRUE(game.Screenshot(ShotPath(game, "wipe-half", size)));
    EXPECT_FALSE(covered);
    ExpectColor(CanvasPixel(game, size, 20, 20), theme::kWipeCover, "a corner under the closing iris");
    // The same point showed this colour before the wipe began, so together with the covered corner
    // it proves that the iris is partly closed.
    ExpectColor(CanvasPixel(game, size, 800, 1080), theme::kEmoji.panel, "the middle, still seen through the hole");
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, ShellLook, testing::Values(Size{540, 960}, Size{1080, 1920}),
                         [](const testing::TestParamInfo<Size>& param) {
                             // GoogleTest accepts letters, digits and underscores in these names,
                             // so the size is joined with a plain "x", as in 540x960.
                             return std::to_string(param.param.width) + "x" + std::to_string(param.param.height);
                         });

}  // namespace
