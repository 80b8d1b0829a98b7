// The first launch: the Emoji tutorial from the loading bar to the saved flag, by drags and taps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <tuple>

#include "emoji/Element.h"
#include "emoji/ElementHolder.h"
#include "emoji/GameController.h"
#include "emoji/ItemElement.h"
#include "emoji/MadeEmojiRecords.h"
#include "emoji/PanelLibrary.h"
#include "emoji/PopupInfomationElement.h"
#include "emoji/PopupNewElement.h"
#include "emoji/PopupSetting.h"
#include "emoji/PrefabDatas.h"
#include "emoji/Tutorial.h"
#include "emoji/Utilities.h"
#include "kit/Theme.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/hole_cover.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/ui_system.h"
#include "platform/services/save_store.h"
#include "shell/KeyES3Manager.h"
#include "shell/SceneIndex.h"
#include "tests/emoji/emoji_game.h"
#include "tests/support/look_check.h"
#include "tests/support/loopback_server.h"
#include "tests/support/screen_checks.h"
#include "tests/support/temp_dir.h"

namespace {

using Emoji::Element;
using Emoji::TypeEmoji;
using emoji_test::EmojiGame;
using emoji_test::EmojiGameOptions;

using Size = test_support::ScreenSize;

EmojiGameOptions FirstLaunch(const std::filesystem::path& dir, Size size = {540, 960}) {
    EmojiGameOptions options;
    options.screen = true;
    options.width = size.width;
    options.height = size.height;
    options.tutorialDone = false;
    options.throughLoading = true;
    options.data_dir = dir;
    return options;
}

// Each step passes the look check; with $MIXMERGE_SCREENSHOT_DIR set, it is also photographed (the
// players' view of it).
void Shoot(EmojiGame& emoji, const std::string& name) {
    const engine::Vec2 screen = emoji.Game().Engine().Ui().GetViewport().ScreenSize();
    const std::string size = std::to_string(static_cast<int>(screen.x)) + "x" + std::to_string(static_cast<int>(screen.y));
    test_support::ExpectLookPasses(emoji.Game(), "tutorial " + name + " at " + size);
    const char* dir = std::getenv("MIXMERGE_SCREENSHOT_DIR");
    if (dir && *dir) emoji.Game().Screenshot(std::string(dir) + "/tutorial_" + name + "-" + size + ".png");
}

bool Active(EmojiGame& emoji, const std::string& path) {
    engine::GameObject* object = emoji.Game().Find(path);
    return object && object->ActiveInHierarchy();
}

// The hand's fingertip (its position) rests well inside the thing to tap: in the middle half of
// its rect, not on an edge or a corner.
void ExpectHandOn(Emoji::TuTController& tutorial, const engine::GameObject& target, const std::string& what) {
    const engine::Vec3 tip = tutorial.gameMouse.Get()->Transform().Position();
    const engine::Rect rect = target.Transform().WorldRect();
    EXPECT_NEAR(tip.x, rect.x + rect.w / 2, rect.w / 4) << what;
    EXPECT_NEAR(tip.y, rect.y + rect.h / 2, rect.h / 4) << what;
}

// Draw order: a walk down the tree, later drawn over earlier.
int DrawOrderOf(EmojiGame& emoji, const engine::GameObject& target) {
    int order = 0, found = -1;
    const std::function<void(const engine::GameObject&)> walk = [&](const engine::GameObject& object) {
        if (&object == &target) found = order;
        ++order;
        for (const auto& child : object.Children()) walk(*child);
    };
    for (const auto& root : emoji.Game().GetWorld().Roots()) walk(*root);
    return found;
}

// The bubble near the top says the step's own line, typed in within a second, in the body size,
// over the mask and whatever the step shows.
void ExpectSpeech(EmojiGame& emoji, int step, std::string& previous) {
    Emoji::TuTController& tutorial = *emoji.Controller().TuTController.Get();
    engine::GameObject* bubble = tutorial.speechBubble.Get();
    ASSERT_TRUE(bubble && bubble->ActiveInHierarchy()) << "step " << step << " has no words";
    engine::Text* text = tutorial.txtSpeech.Get();
    ASSERT_NE(text, nullptr);
    const std::string line = Emoji::TuTController::LineOf(step);
    ASSERT_FALSE(line.empty());
    EXPECT_TRUE(emoji.Game().RunUntil([&] { return text->GetText() == line; }, 1.0))
        << "step " << step << " says \"" << text->GetText() << "\"";
    EXPECT_NE(line, previous) << "step " << step << " repeats the line before";
    previous = line;
    EXPECT_FLOAT_EQ(text->FontSize(), theme::kBody);
    const engine::Rect rect = bubble->Transform().WorldRect();  // canvas units, y up
    EXPECT_GE(rect.y, 1920 - 300) << "the bubble sits near the top";
    EXPECT_LE(rect.y + rect.h, 1920);
    EXPECT_GE(rect.x, 0);
    EXPECT_LE(rect.x + rect.w, 1080);
    const engine::GameObject* mask = tutorial.guideMaskController.Get() ? &tutorial.guideMaskController.Get()->Owner() : nullptr;
    ASSERT_NE(mask, nullptr);
    EXPECT_GT(DrawOrderOf(emoji, *bubble), DrawOrderOf(emoji, *mask)) << "step " << step << ": the mask dims the words";
    EXPECT_GT(DrawOrderOf(emoji, *bubble), DrawOrderOf(emoji, emoji.Controller().panelLibrary.Get()->Owner()))
        << "the library would hide the words";
}

// Steps 1 and 2: both tutorial emojis, placed by real drags; a drag outside the hole does nothing.
void PlayFirstTwoSteps(EmojiGame& emoji) {
    Emoji::GameController& game = emoji.Controller();
    Emoji::TuTController& tutorial = *game.TuTController.Get();
    ASSERT_TRUE(emoji.Game().RunUntil([&] { return tutorial.isStep1Tut; }, 2));
    EXPECT_TRUE(tutorial.Owner().ActiveSelf());
    EXPECT_FALSE(game.btnHome.Get()->Owner().ActiveSelf()) << "the six buttons hide";
    EXPECT_TRUE(tutorial.gameMouse.Get()->ActiveSelf()) << "the hand shows what to do";
    ASSERT_EQ(game.ListElementHolder[0].Get()->TypeEmoji, TypeEmoji::u1f9d0);
    ASSERT_EQ(game.ListElementHolder[1].Get()->TypeEmoji, TypeEmoji::u1f60a);
    emoji.Game().Wait(0.5);
    std::string said;
    ExpectSpeech(emoji, 1, said);
    Shoot(emoji, "step1");

    // Outside the hole nothing takes the touch: the third slot's emoji stays in the menu.
    const TypeEmoji third = game.ListElementHolder[2].Get()->TypeEmoji;
    EXPECT_EQ(emoji.PlaceOnWorkspace(third, 540, 600), emoji.MenuPiece(third));
    EXPECT_TRUE(game.ListElement.empty());
    // A double tap on the first slot makes no copy.
    emoji.Game().Auto().DoubleTap("u1f9d0", 0.1);
    EXPECT_TRUE(game.ListElement.empty());

    Element* first = emoji.PlaceOnWorkspace(TypeEmoji::u1f9d0, 700, 350);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(game.ListElement.size(), 1u);
    EXPECT_TRUE(tutorial.isStep2Tut);
    EXPECT_TRUE(first->isLockDrang && first->isLockClick);
    const engine::Vec3 spot = tutorial.Target2.Get()->Transform().Position();
    EXPECT_NEAR(first->Transform().Position().x, spot.x, 1) << "the first emoji snaps to its spot";
    EXPECT_NEAR(first->Transform().Position().y, spot.y, 1);

    EXPECT_EQ(emoji.PlaceOnWorkspace(third, 540, 600), emoji.MenuPiece(third))
        << "step 2: only slot 1 takes a touch";
    EXPECT_EQ(game.ListElement.size(), 1u);
    emoji.Game().Wait(0.5);
    ExpectSpeech(emoji, 2, said);
    Shoot(emoji, "step2");
    Element* second = emoji.PlaceOnWorkspace(TypeEmoji::u1f60a, 600, 500);
    ASSERT_NE(second, nullptr);
    emoji.DropOnto(*second, *first);
    EXPECT_EQ(game.MergesInFlight(), 1) << "the tutorial pair merges";
}

// Steps 3 to 5, then save or share ends the tutorial.
void FinishWith(EmojiGame& emoji, const char* action) {
    Emoji::GameController& game = emoji.Controller();
    Emoji::TuTController& tutorial = *game.TuTController.Get();
    Emoji::PopupNewElement* popup = game.popupNewElement.Get();
    ASSERT_TRUE(emoji.RunPaced([&] { return popup->btnOkay.Get()->IsInteractable(); }, 15));
    emoji.Game().Frames(2);
    ASSERT_TRUE(emoji.Game().Tap("PopupNewElement/Card/BtnOkay"));
    emoji.Game().Wait(0.8);
    ASSERT_TRUE(tutorial.isStep3Tut);
    std::string said = Emoji::TuTController::LineOf(2);
    ExpectSpeech(emoji, 3, said);
    Shoot(emoji, "step3");
    ExpectHandOn(tutorial, game.btnMenu.Get()->Owner(), "step 3: the library button");
    // The only thing to press now is the library button.
    ASSERT_TRUE(emoji.Game().Tap("BtnClearWorkspace"));
    emoji.Game().Wait(1.5);
    EXPECT_EQ(game.ListElement.size(), 0u);  // nothing on the workspace to clear anyway
    EXPECT_FALSE(game.BgClearWorkSpace.Get()->ActiveSelf()) << "a tap outside the hole does nothing";
    ASSERT_TRUE(emoji.Game().Tap("BtnMenu"));
    emoji.Game().Wait(0.5);
    ASSERT_TRUE(tutorial.isStep4Tut);
    ExpectSpeech(emoji, 4, said);
    Shoot(emoji, "step4");
    Emoji::PanelLibrary& library = *game.panelLibrary.Get();
    ASSERT_TRUE(library.Owner().ActiveSelf());
    ASSERT_EQ(library.ItemCount(), 1u);
    ExpectHandOn(tutorial, library.ItemShowing(library.KeyAt(0))->Owner(), "step 4: the made emoji's card");
    emoji.Game().Tap("PanelLibrary/BtnBack");
    emoji.Game().Wait(0.3);
    EXPECT_TRUE(library.Owner().ActiveSelf()) << "step 4: the library's back button is under the mask";
    ASSERT_TRUE(emoji.Game().Tap("PanelLibrary/Scroll/Content/" + library.KeyAt(0)));
    emoji.Game().Wait(0.5);
    ASSERT_TRUE(tutorial.isStep5Tut);
    ExpectSpeech(emoji, 5, said);
    EXPECT_GT(DrawOrderOf(emoji, *tutorial.speechBubble.Get()), DrawOrderOf(emoji, library._popupInfomation.Get()->Owner()))
        << "the information popup would hide the words";
    Shoot(emoji, "step5");
    Emoji::PopupInfomationElement& info = *library._popupInfomation.Get();
    ASSERT_TRUE(info.Owner().ActiveSelf());
    ExpectHandOn(tutorial, info.btnSave.Get()->Owner(), "step 5: the Save button");
    EXPECT_FALSE(info.btnBack.Get()->Owner().ActiveSelf()) << "the popup cannot be closed before the end";
    emoji.Game().Tap("PanelLibrary/BtnSetting");
    emoji.Game().Wait(0.3);
    EXPECT_FALSE(game.settingPopup.Get()->Owner().ActiveSelf())
        << "step 5: nothing but save and share takes a tap";
    ASSERT_TRUE(emoji.Game().Tap(std::string("PopupInfomationElement/Card/Actions/") + action));
    emoji.Game().Frames(2);
    EXPECT_TRUE(emoji.Game().Store().LoadBool(KeyES3Manager::KeyTuT, false)) << "the flag is stored";
    EXPECT_FALSE(tutorial.Owner().ActiveSelf());
    EXPECT_FALSE(tutorial.speechBubble.Get()->ActiveSelf()) << "the words go with the tutorial";
    EXPECT_TRUE(game.btnHome.Get()->Owner().ActiveSelf());
    // The wipe: a second later it closes, the library goes, and it opens on the play screen.
    emoji.Game().Wait(1.6);
    Shoot(emoji, "wipe_half_way");
    emoji.Game().Wait(0.6);
    EXPECT_TRUE(Active(emoji, "CircleWipe")) << "the circle wipe runs";
    emoji.Game().Wait(2.0);
    EXPECT_FALSE(library.Owner().ActiveSelf());
    EXPECT_FALSE(info.Owner().ActiveSelf());
    EXPECT_FALSE(Active(emoji, "CircleWipe"));
    // The end of the tutorial asks for the save; the writer thread commits it moments later (longer
    // on a loaded machine).
    EXPECT_TRUE(
        emoji.RunPaced([&] { return emoji.Game().Store().KeyExists(KeyES3Manager::Emoiji_KeyDataUser); }, 10))
        << "what the tutorial made is saved now";
}

// How the tutorial ends (the button of its last step) and the screen it is played on.
class EmojiTutorial : public ::testing::TestWithParam<std::tuple<const char*, Size>> {};

TEST_P(EmojiTutorial, AFirstLaunchIsLedFromTheLoadingBarToTheSavedFlagAndTheNextStartGoesHome) {
    const auto [ending, size] = GetParam();
    test_support::TempDir dir;
    {
        EmojiGame emoji(FirstLaunch(dir.path(), size));
        PlayFirstTwoSteps(emoji);
        FinishWith(emoji, ending);
    }
    // The next start: the home screen, no tutorial.
    test_support::GameHarnessOptions again;
    again.data_dir = dir.path();
    test_support::GameHarness next(again);
    EXPECT_FALSE(next.WaitForScene(kEmojiSceneIndex, 12)) << "a player who finished it goes home";
    EXPECT_TRUE(next.Find("HomeCanvas/HomeScreen") &&
                next.Find("HomeCanvas/HomeScreen")->ActiveInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(EndedBy, EmojiTutorial,
                         ::testing::Combine(::testing::Values("BtnSave", "BtnShare"),
                                            ::testing::Values(Size{540, 960}, Size{1080, 1920})),
                         [](const auto& param) {
                             const Size size = std::get<1>(param.param);
                             return std::string(std::get<0>(param.param) + 3) + "_" + std::to_string(size.width) +
                                    "x" + std::to_string(size.height);
                         });

TEST(EmojiTutorialPicture, AFailedDownloadKeepsThePlayerInStepTwoAndRetryGoesOn) {
    test_support::TempDir dir;
    EmojiGame emoji(FirstLaunch(dir.path()));
    Emoji::Utilities::SetRootUrl("http://127.0.0.1:" + std::to_string(test_support::ClosedPort()) + "/");
    PlayFirstTwoSteps(emoji);
    Emoji::PopupNewElement* popup = emoji.Controller().popupNewElement.Get();
    ASSERT_TRUE(emoji.RunPaced([&] { return popup->IsFailed(); }, 15));
    Emoji::TuTController& tutorial = *emoji.Controller().TuTController.Get();
    EXPECT_TRUE(tutorial.gameMouse.Get()->ActiveSelf()) << "the hand still shows what to do";
    EXPECT_FALSE(tutorial.isStep3Tut);
    Emoji::Utilities::SetRootUrl(emoji.Server().RootUrl());
    ASSERT_TRUE(emoji.Game().Tap("PopupNewElement/Card/Failed/BtnRetry"));
    FinishWith(emoji, "BtnSave");
}

// Each move of the mask takes effect on its hole at once: step 1 begins from a sequence, after the
// frame's updates, and the next frame's touches come before the mask's first late update.
TEST(EmojiTutorial, EachMoveOfTheMaskTakesEffectOnItsHoleAtOnce) {
    test_support::TempDir dir;
    EmojiGame emoji(FirstLaunch(dir.path()));
    Emoji::GameController& game = emoji.Controller();
    Emoji::TuTController& tutorial = *game.TuTController.Get();
    ASSERT_TRUE(emoji.Game().RunUntil([&] { return tutorial.isStep1Tut; }, 2));
    Emoji::GuideMaskController& controller = *tutorial.guideMaskController.Get();
    Emoji::GuideMask& mask = *controller.guideMask.Get();
    auto& cover = *mask.GetComponent<engine::HoleCover>();
    auto inHole = [&](const engine::GameObject& object) {
        const engine::Vec2 centre = object.Transform().WorldRect().Center();
        return cover.InHole(cover.Transform().InverseTransformPoint(centre));
    };
    engine::GameObject& slot1 = game.ListElementHolder[1].Get()->Owner();
    engine::GameObject& slot2 = game.ListElementHolder[2].Get()->Owner();
    ASSERT_FALSE(inHole(slot1));
    // No frame runs between the move and the questions.
    controller.SetParentTagetAre(slot1);
    controller.SetImageTagetAreFullScreen();
    EXPECT_TRUE(inHole(slot1)) << "the hole is over its new target before the next frame";
    EXPECT_FALSE(inHole(slot2));
    controller.SetParentTagetAre(slot2);
    controller.SetImageTagetAreFullScreen();
    EXPECT_TRUE(inHole(slot2));
    EXPECT_FALSE(inHole(slot1));
}

TEST(EmojiTutorialPicture, APlayerWhoFinishedTheAlchemyTutorialGetsNone) {
    EmojiGame emoji;  // the shared flag is set
    emoji.Game().Wait(0.5);
    Emoji::TuTController& tutorial = *emoji.Controller().TuTController.Get();
    EXPECT_FALSE(tutorial.isStep1Tut);
    EXPECT_FALSE(tutorial.Owner().ActiveSelf());
    EXPECT_TRUE(emoji.Controller().btnHome.Get()->Owner().ActiveSelf());
}

}  // namespace
