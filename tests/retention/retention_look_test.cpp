// The rating prompt and the connectivity gate as the player sees them over the real scenes, drawn
// with the real renderer at the phone's two reference sizes (PNGs go to $MIXMERGE_SCREENSHOT_DIR
// when it is set, for looking at them).

#include "retention/PanelNoInternet.h"
#include "retention/PanelRating.h"
#include "retention/PanelRatingView.h"

#include "kit/Accessibility.h"
#include "kit/LookKit.h"
#include "kit/Theme.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/world.h"
#include "platform/services/device_services.h"
#include "platform/services/reachability.h"
#include "platform/services/save_store.h"
#include "shell/SceneIndex.h"
#include "tests/support/game_harness.h"
#include "tests/support/look_check.h"
#include "tests/support/screen_checks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using services::NetworkReachability;
using test_support::CanvasPixel;
using test_support::ExpectColor;
using test_support::GameHarness;
using test_support::GameHarnessOptions;
using test_support::ShotPath;
using Size = test_support::ScreenSize;

struct Mode {
    const char* name;
    int scene;
    const theme::Palette* palette;
};

const Mode kModes[] = {{"alchemy", kAlchemySceneIndex, &theme::kAlchemy},
                       {"emoji", kEmojiSceneIndex, &theme::kEmoji}};

// Online with the gate switched on, so the game can be taken offline at will.
GameHarnessOptions OnlineOn(Size size) {
    GameHarnessOptions options;
    options.width = size.width;
    options.height = size.height;
    options.screen = true;
    options.offline_gate = true;
    options.configure = [](ServiceOptions& service_options) {
        service_options.network = NetworkReachability::ReachableViaLocalAreaNetwork;
    };
    return options;
}

void SetNetwork(NetworkReachability state) {
    auto* reachability = dynamic_cast<services::InterfaceReachability*>(services::Devices().reachability);
    ASSERT_NE(reachability, nullptr);
    reachability->SetOverride(state);
}

void EnterMode(GameHarness& game, const Mode& mode) {
    game.GetWorld().LoadSceneAsync(mode.scene);
    ASSERT_TRUE(game.WaitForScene(mode.scene));
    game.Wait(0.3);
}

class RetentionLook : public testing::TestWithParam<Size> {};

TEST_P(RetentionLook, TheGateCoversEachModeAndLiftsWhenOnlineAgain) {
    const Size size = GetParam();
    GameHarness game(OnlineOn(size));
    for (const Mode& mode : kModes) {
        ASSERT_NO_FATAL_FAILURE(EnterMode(game, mode));
        SetNetwork(NetworkReachability::NotReachable);
        game.Wait(0.1);
        ASSERT_TRUE(game.Screenshot(ShotPath(game, std::string("offline-") + mode.name, size)));
        test_support::ExpectLookPasses(game, std::string("offline gate over ") + mode.name);
        EXPECT_EQ(game.TextOf("PanelNoInternet/Content/Card/Title"), "No Internet Connection");
        // The card spans y 550 to 1370; its button 1150 to 1294.
        ExpectColor(CanvasPixel(game, size, 110, 1000), mode.palette->panel,
                    std::string(mode.name) + " card");
        ExpectColor(CanvasPixel(game, size, 200, 1222), mode.palette->primary,
                    std::string(mode.name) + " button");
        EXPECT_EQ(game.GetWorld().GetTime().TimeScale(), 0);

        SetNetwork(NetworkReachability::ReachableViaLocalAreaNetwork);
        game.Step();
        EXPECT_FALSE(game.Find("PanelNoInternet/Content")->ActiveSelf()) << mode.name;
        EXPECT_EQ(game.GetWorld().GetTime().TimeScale(), 1);
    }
}

TEST_P(RetentionLook, BothRatingStepsOverEachMode) {
    const Size size = GetParam();
    GameHarness game(OnlineOn(size));
    for (const Mode& mode : kModes) {
        ASSERT_NO_FATAL_FAILURE(EnterMode(game, mode));
        // The level-completed popup owns the prompt in play; here it stands on a screen of its own.
        PanelRating* panel = AddPanelRating(kit::MakeScreen("RatingScreen", 100), *mode.palette);
        ASSERT_TRUE(panel->ShowIfSatisfiedCondition(2, true, nullptr));
        game.Wait(0.4);
        panel->OnChooseStar(2);
        game.Wait(0.5);
        ASSERT_TRUE(game.Screenshot(ShotPath(game, std::string("rating-stars-") + mode.name, size)));
        test_support::ExpectLookPasses(game, std::string("rating stars over ") + mode.name);
        // Stars are 144-unit cells from x 180, their tops 280 below the card's top (520).
        ExpectColor(CanvasPixel(game, size, 252, 872), theme::kStarGold, "the first star");
        ExpectColor(CanvasPixel(game, size, 540, 872), theme::kStarGold, "the third star");
        ExpectColor(CanvasPixel(game, size, 828, 872), theme::kStarSilver, "the fifth star");

        panel->_btnRate.Get()->Press();
        game.Wait(0.2);
        ASSERT_TRUE(game.Screenshot(ShotPath(game, std::string("rating-thanks-") + mode.name, size)));
        test_support::ExpectLookPasses(game, std::string("rating thanks over ") + mode.name);
        EXPECT_EQ(game.TextOf("RatingScreen/PanelRating/Card/Step2/Title"), "Thank you!");
        ExpectColor(CanvasPixel(game, size, 200, 1076), mode.palette->primary, "the feedback button");
        panel->_btnNoThanks.Get()->Press();
        game.Wait(0.3);
        EXPECT_FALSE(PanelRating::IsShow);
        // The next mode asks again: this run's answer is on the store, so clear it for the look.
        game.Store().SaveBool(PanelRating::kKeyIsShowRate, false);
    }
}

// At the larger and the largest text step the gate's and the rating prompt's texts grow by their
// rules, and the screens still pass the look check.
TEST_P(RetentionLook, TheGateAndTheRatingPromptAtTheLargerTextSteps) {
    const Size size = GetParam();
    GameHarnessOptions options = OnlineOn(size);
    options.before_start = [](services::SaveStore& store) {
        store.SaveInt(kit::kTextSizeKey, static_cast<int>(kit::TextStep::Largest));
    };
    GameHarness game(options);
    ASSERT_EQ(kit::CurrentTextStep(), kit::TextStep::Largest);
    for (const Mode& mode : kModes) {
        for (const kit::TextStep step : {kit::TextStep::Larger, kit::TextStep::Largest}) {
            kit::SetTextStep(step);
            const std::string at = std::string(" at text step ") + kit::TextStepName(step);
            ASSERT_NO_FATAL_FAILURE(EnterMode(game, mode));
            SetNetwork(NetworkReachability::NotReachable);
            game.Wait(0.1);
            test_support::ExpectLookPasses(game, std::string("offline gate over ") + mode.name + at);
            SetNetwork(NetworkReachability::ReachableViaLocalAreaNetwork);
            game.Step();

            PanelRating* panel = AddPanelRating(kit::MakeScreen("RatingScreen", 100), *mode.palette);
            ASSERT_TRUE(panel->ShowIfSatisfiedCondition(2, true, nullptr));
            game.Wait(0.4);
            panel->OnChooseStar(2);
            game.Wait(0.5);
            test_support::ExpectLookPasses(game, std::string("rating stars over ") + mode.name + at);
            panel->_btnRate.Get()->Press();
            game.Wait(0.2);
            test_support::ExpectLookPasses(game, std::string("rating thanks over ") + mode.name + at);
            panel->_btnNoThanks.Get()->Press();
            game.Wait(0.3);
            game.Store().SaveBool(PanelRating::kKeyIsShowRate, false);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, RetentionLook, testing::Values(Size{540, 960}, Size{1080, 1920}),
                         [](const testing::TestParamInfo<Size>& param) {
                             return std::to_string(param.param.width) + "x" +
                                    std::to_string(param.param.height);
                         });

}  // namespace
