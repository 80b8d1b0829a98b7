// The explore page, the library's way into it and the surprise pair, drawn by the real renderer at
// the phone sizes the look is checked at. The screenshots go with the run (or into
// $MIXMERGE_SCREENSHOT_DIR for looking at them).
#include <gtest/gtest.h>

#include "emoji/Element.h"
#include "emoji/GameController.h"
#include "emoji/PanelExplore.h"
#include "emoji/PrefabDatas.h"
#include "platform/engine/game_object.h"
#include "tests/emoji/emoji_game.h"
#include "tests/support/screen_checks.h"

namespace {

using emoji_test::EmojiGame;
using emoji_test::EmojiGameOptions;
using test_support::ScreenSize;
using test_support::ShotPath;

class ExploreScreens : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(ExploreScreens, MadeMixesShowTheirPicturesAndEveryScreenIsDrawn) {
    const ScreenSize size = GetParam();
    EmojiGameOptions options;
    options.screen = true;
    options.width = size.width;
    options.height = size.height;
    EmojiGame emoji(options);
    auto& game = emoji.Game();
    const auto shoot = [&](const std::string& name) {
        ASSERT_TRUE(game.Screenshot(ShotPath(game, name, size).string()));
    };
    const auto [target, dragged] = emoji.NextListedPair();
    ASSERT_TRUE(emoji.MakeEmoji(target, dragged));
    emoji.Controller().ClearAllElementClone();
    game.Wait(0.5);

    ASSERT_TRUE(game.Engine().LongPress(EmojiGame::SlotPath(target), 0.8));
    engine::GameObject* root = game.Find("EmojiCanvas/LibraryLayer/PanelExplore");
    ASSERT_NE(root, nullptr);
    Emoji::PanelExplore& explore = *root->GetComponent<Emoji::PanelExplore>();
    const std::size_t made = explore.MadeCount();
    ASSERT_GE(made, 1u);
    // The made mixes' pictures are decoded off the frame and come within a moment.
    EXPECT_TRUE(emoji.RunPaced([&] { return explore.PicturesShown() == made; }, 5)) << explore.PicturesShown() << " of " << made;
    game.Wait(0.3);
    shoot("explore-mixes");

    explore.Close();
    ASSERT_TRUE(game.Tap("ButtonRow/BtnMenu"));
    game.Wait(0.5);
    shoot("explore-library");
    ASSERT_TRUE(game.Tap("PanelLibrary/BtnExplore"));
    game.Wait(0.3);
    ASSERT_TRUE(explore.ShowingPicker());
    shoot("explore-picker");
    ASSERT_TRUE(game.Tap("PanelExplore/BtnBack"));
    ASSERT_TRUE(game.Tap("PanelLibrary/BtnBack"));
    game.Wait(0.5);

    ASSERT_TRUE(game.Tap("ButtonRow/BtnSurprise"));
    game.Wait(0.5);
    ASSERT_EQ(emoji.Controller().ListElement.size(), 2u);
    shoot("explore-surprise");
}

INSTANTIATE_TEST_SUITE_P(Explore, ExploreScreens, ::testing::Values(ScreenSize{540, 960}, ScreenSize{1080, 1920}),
                         [](const auto& param) {
                             return std::to_string(param.param.width) + "x" + std::to_string(param.param.height);
                         });

}  // namespace
