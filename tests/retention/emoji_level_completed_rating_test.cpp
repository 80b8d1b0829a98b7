// The rating prompt as the Emoji mode opens it: continuing from the level-completed popup after
// level 2 opens it, after level 1 it stays closed, and the category offer of level 3 waits for it.

#include "emoji/ElementDataMergeSuccessfully.h"
#include "emoji/PopoupCompleted.h"
#include "emoji/PopupNewCatergory.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/world.h"
#include "platform/services/save_store.h"
#include "platform/services/save_store_records.h"
#include "retention/PanelRating.h"
#include "shell/KeyES3Manager.h"
#include "shell/SceneIndex.h"
#include "tests/support/game_harness.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using test_support::GameHarness;
using test_support::GameHarnessOptions;

// A player back in the Emoji mode at `level`: the level before it has just been completed.
GameHarnessOptions PlayerAtLevel(int level) {
    GameHarnessOptions options;
    options.before_start = [level](services::SaveStore& store) {
        store.SaveBool(KeyES3Manager::KeyTuT, true);
        Emoji::ElementDataMergeSuccessfully emoji;
        emoji.Level = level;
        services::SaveRecord(store, KeyES3Manager::Emoiji_KeyDataMergeSuccessfully, emoji);
    };
    return options;
}

// Opens the level-completed popup for `level` and presses its continue button.
void ContinueFromLevelCompleted(GameHarness& game, int level) {
    auto* completed = game.GetWorld().FindObjectOfType<Emoji::PopoupCompleted>(true);
    ASSERT_NE(completed, nullptr);
    completed->Show({}, {}, {}, level);
    game.Wait(0.4);
    completed->OnClickBtnContinue();
    game.Wait(0.5);
}

PanelRating* Prompt(GameHarness& game) {
    return game.GetWorld().FindObjectOfType<PanelRating>(true);
}

TEST(EmojiLevelCompletedRating, FinishingLevelTwoOpensThePromptAndLevelOneDoesNot) {
    for (int reached : {2, 3}) {
        GameHarness game(PlayerAtLevel(reached));
        game.GetWorld().LoadSceneAsync(kEmojiSceneIndex);
        ASSERT_TRUE(game.WaitForScene(kEmojiSceneIndex));
        game.Wait(1.0);
        ASSERT_NE(Prompt(game), nullptr);
        EXPECT_FALSE(PanelRating::IsShow);
        ContinueFromLevelCompleted(game, reached);
        EXPECT_EQ(PanelRating::IsShow, reached - 1 == 2) << "level " << reached - 1;
    }
}

TEST(EmojiLevelCompletedRating, TheCategoryOfferWaitsForThePromptToClose) {
    GameHarness game(PlayerAtLevel(3));
    game.GetWorld().LoadSceneAsync(kEmojiSceneIndex);
    ASSERT_TRUE(game.WaitForScene(kEmojiSceneIndex));
    game.Wait(1.0);
    ContinueFromLevelCompleted(game, 3);
    ASSERT_TRUE(PanelRating::IsShow);
    auto* completed = game.GetWorld().FindObjectOfType<Emoji::PopoupCompleted>(true);
    ASSERT_NE(completed, nullptr);
    auto* offer = completed->_popupNewCatergory.Get();
    ASSERT_NE(offer, nullptr);
    game.Wait(1.5);
    EXPECT_FALSE(offer->Owner().ActiveInHierarchy()) << "no offer while the prompt is up";

    Prompt(game)->_btnLater.Get()->Press();
    game.Wait(1.6);
    EXPECT_FALSE(PanelRating::IsShow);
    EXPECT_TRUE(offer->Owner().ActiveInHierarchy()) << "the offer follows once the prompt closed";
}

}  // namespace
