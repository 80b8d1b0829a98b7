// The Alchemy screens a player meets, measured by the look check at both phone sizes: a returning
// player's session (play, a refusal, the new-element and level popups, the library, the
// information popup on both pages, favourites, settings, the hint and its strip) and a new
// player's intro and every tutorial step.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "alchemy/GameController.h"
#include "alchemy/Tutorial.h"
#include "kit/Accessibility.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/scroll_rect.h"
#include "tests/alchemy/alchemy_fixture.h"
#include "tests/support/look_check.h"
#include "tests/support/screen_checks.h"

namespace {

using alchemy_test::AlchemyScene;
using Little::TypeElement;
using Size = std::pair<int, int>;

// Takes the options by value and changes only the screen fields, so whatever else the caller set,
// such as the new player's start, carries through.
AlchemyScene::Options OnScreen(AlchemyScene::Options options, Size size) {
    options.screen = true;
    options.width = size.first;
    options.height = size.second;
    return options;
}

// A phone size and the player's text size step.
class AlchemyLookCheck : public testing::TestWithParam<std::tuple<Size, kit::TextStep>> {};

// One scene runs through the whole session, so each look depends on the state the steps before it
// left. Steps that later ones cannot do without are asserted and stop the test, while a failed
// look or one of the two drops onto the bench is reported and the session goes on.
TEST_P(AlchemyLookCheck, AReturningPlayersSession) {
    AlchemyScene scene(OnScreen({}, std::get<0>(GetParam())));
    kit::SetTextStep(std::get<1>(GetParam()));
    // Lets two frames pass before measuring, so a change made just before is drawn, and puts the
    // screen and text step into the message to tell the parameter runs apart.
    auto look = [&](const std::string& screen) {
        scene.H().Frames(2);
        test_support::ExpectLookPasses(scene.H(),
                                       screen + " at text step " + kit::TextStepName(std::get<1>(GetParam())));
    };
    using T = TypeElement;
    // Pairs of the four basics that give the player a stock of finds. Fire with Water is left out
    // on purpose: it has to be new when it is dropped below. Earth with Earth yields the Land that
    // the later merges use.
    const std::pair<T, T> finds[] = {
        {T::Tier00_T01_Air, T::Tier00_T02_Earth},  {T::Tier00_T03_Fire, T::Tier00_T03_Fire},
        {T::Tier00_T02_Earth, T::Tier00_T02_Earth}, {T::Tier00_T01_Air, T::Tier00_T04_Water},
        {T::Tier00_T02_Earth, T::Tier00_T04_Water}, {T::Tier00_T01_Air, T::Tier00_T01_Air},
        {T::Tier00_T04_Water, T::Tier00_T04_Water}, {T::Tier00_T01_Air, T::Tier00_T03_Fire},
    };
    for (const auto& [a, b] : finds) ASSERT_TRUE(scene.MergeFromMenu(a, b));
    // These two stay on the bench as targets: Air for the refused drop, Water for the one that
    // finds something.
    ASSERT_TRUE(scene.DragOut(T::Tier00_T01_Air, {260, 1500}));
    ASSERT_TRUE(scene.DragOut(T::Tier00_T04_Water, {560, 1380}));
    scene.H().Wait(0.5);
    look("play");
    // The menu's first row, whose touch squares reach above the slots, whole inside its view.
    const Size size = std::get<0>(GetParam());
    EXPECT_TRUE(scene.H().Screenshot(
        test_support::ShotPath(scene.Game2(),
                               std::string("alchemy-play-menu-") + kit::TextStepName(std::get<1>(GetParam())),
                               {size.first, size.second})
            .string()));

    // Air with Earth was the first pair merged above, so this drop has no new element to show.
    EXPECT_TRUE(scene.DragOnto(T::Tier00_T02_Earth, T::Tier00_T01_Air));
    scene.H().Wait(1.2);
    look("after a refusal");

    // The first time this pair meets, so the new-element popup opens. Its Okay brings up the level
    // popup, and both have to be closed before the Library button is tapped.
    EXPECT_TRUE(scene.DragOnto(T::Tier00_T03_Fire, T::Tier00_T04_Water));
    scene.H().Wait(1.2);
    look("new element");
    ASSERT_TRUE(scene.H().Tap("AlchemyCanvas/PopupNewElement/Card/Okay"));
    scene.H().Wait(0.9);
    look("level completed");
    ASSERT_TRUE(scene.H().Tap("AlchemyCanvas/PopoupCompleted/Card/Continue"));
    scene.H().Wait(0.5);

    // Two different pairs, so that the Continent card opened below has a second recipe for Next to
    // turn to.
    ASSERT_TRUE(scene.MergeFromMenu(T::Tier01_T03_Land, T::Tier01_T03_Land));
    ASSERT_TRUE(scene.MergeFromMenu(T::Tier01_T03_Land, T::Tier00_T02_Earth));
    ASSERT_TRUE(scene.H().Tap("AlchemyCanvas/Game/GamePlay/Library"));
    scene.H().Wait(0.5);
    look("library");
    engine::GameObject* grid = scene.H().Find("AlchemyCanvas/Game/PanelHome/AllPage");
    ASSERT_NE(grid, nullptr);
    // The position is a fraction of the scroll range, so the same value reaches the same end
    // however long the grid is at this size and text step.
    grid->GetComponent<engine::ScrollRect>()->SetNormalizedPosition({0, 0});
    scene.H().Frames(3);
    look("library scrolled");
    ASSERT_TRUE(scene.H().Tap("AlchemyCanvas/Game/PanelHome/AllPage/Grid/Continent/Back"));
    scene.H().Wait(0.5);
    look("information");
    ASSERT_TRUE(scene.H().Tap("AlchemyCanvas/PopupInfomationElement/Card/Paging/Next"));
    scene.H().Wait(0.6);
    look("information, second recipe");
    // Marked while Continent's popup is still open, so the favourites tab has a card to show when
    // it is looked at.
    ASSERT_TRUE(scene.H().Tap("AlchemyCanvas/PopupInfomationElement/Card/Favorite"));
    ASSERT_TRUE(scene.H().Tap("AlchemyCanvas/PopupInfomationElement/Card/Close"));
    scene.H().Wait(0.5);
    ASSERT_TRUE(scene.H().Tap("AlchemyCanvas/Game/PanelHome/TabFavorites"));
    scene.H().Wait(0.3);
    look("favourites");
    ASSERT_TRUE(scene.H().Tap("AlchemyCanvas/Game/PanelHome/Settings"));
    scene.H().Wait(0.5);
    look("settings");
    ASSERT_TRUE(scene.H().Tap("AlchemyCanvas/PopupSetting/Card/Close"));
    scene.H().Wait(0.4);
    // The Hint button belongs to the play screen, so the session leaves the library before asking
    // for one.
    ASSERT_TRUE(scene.H().Tap("AlchemyCanvas/Game/PanelHome/Play"));
    scene.H().Wait(0.4);

    ASSERT_TRUE(scene.H().Tap("AlchemyCanvas/Game/GamePlay/Hint/HintReady"));
    scene.H().Wait(0.6);
    look("hint");
    // Closing the popup leaves the hint's strip on the play screen, which is the last thing looked
    // at.
    ASSERT_TRUE(scene.H().Tap("AlchemyCanvas/PopupHint/Card/Okay"));
    scene.H().Wait(0.5);
    look("hint strip");
}

TEST_P(AlchemyLookCheck, ANewPlayersIntroAndEveryTutorialStep) {
    AlchemyScene::Options options = OnScreen(AlchemyScene::NewPlayer(), std::get<0>(GetParam()));
    // Without settling, the scene is handed over while the intro is still running, so it can be
    // looked at and its Skip tapped.
    options.settle = false;
    AlchemyScene scene(options);
    kit::SetTextStep(std::get<1>(GetParam()));
    auto look = [&](const std::string& screen) {
        scene.H().Frames(2);
        test_support::ExpectLookPasses(scene.H(),
                                       screen + " at text step " + kit::TextStepName(std::get<1>(GetParam())));
    };
    scene.H().Wait(2);
    look("intro");
    ASSERT_TRUE(scene.H().Tap("AlchemyCanvas/History/Skip"));
    // Counted from the loading panel's own duration, so the look still comes 1.5 seconds after it
    // if that constant changes.
    scene.H().Wait(Little::PanelLoading::kSeconds + 1.5);
    look("tutorial step 1");
    ASSERT_TRUE(scene.H().Tap("AlchemyCanvas/Game/GamePlay/Tutorial/God/Next"));
    scene.H().Wait(1.5);
    look("tutorial step 2");
    ASSERT_TRUE(scene.DragOut(TypeElement::Tier00_T01_Air, {540, 1500}));
    scene.H().Wait(1.2);
    look("tutorial step 3");
    // The drop lands on the Air dragged out in the step before. The popups it opens are confirmed
    // first, since the tutorial's next step is to be seen without them.
    EXPECT_TRUE(scene.DragOnto(TypeElement::Tier00_T02_Earth, TypeElement::Tier00_T01_Air));
    scene.ConfirmPopups();
    scene.H().Wait(1.2);
    look("tutorial step 5");
    // The double tap puts a copy of Fire on the bench, which the next drag needs as its target:
    // DragOnto brings the second Fire to it.
    scene.H().Auto().DoubleTap(scene.SlotElement(TypeElement::Tier00_T03_Fire), 0.05);
    scene.H().Wait(1.2);
    look("tutorial step 6");
    EXPECT_TRUE(scene.DragOnto(TypeElement::Tier00_T03_Fire, TypeElement::Tier00_T03_Fire));
    scene.ConfirmPopups();
    // The hand starts each pass on Energy, its palm over all but a sliver of the name, and the check
    // would take that sliver's soft edge for the name's ink: the screen is looked at half a pass on.
    scene.H().Wait(1.7);
    look("tutorial step 8");
}

// Two sizes with three text steps make six runs of each test.
INSTANTIATE_TEST_SUITE_P(PhoneSizes, AlchemyLookCheck,
                         testing::Combine(testing::Values(Size{540, 960}, Size{1080, 1920}),
                                          testing::Values(kit::TextStep::AsNow, kit::TextStep::Larger, kit::TextStep::Largest)),
                         [](const auto& param) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and each must be unique, so the size is joined with an x, as
                             // in 540x960, and an underscore comes before the step's name.
                             const Size size = std::get<0>(param.param);
                             return std::to_string(size.first) + "x" + std::to_string(size.second) + "_" +
                                    kit::TextStepName(std::get<1>(param.param));
                         });

}  // namespace
