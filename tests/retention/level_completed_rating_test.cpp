// The rating prompt as the Alchemy mode opens it: continuing from the level-completed popup after
// level 2 opens it, after level 1 it stays closed.

#include "alchemy/ElementDataMergeSuccessfully.h"
#include "alchemy/Popups.h"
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

// A player back in the Alchemy mode at `level`: the level before it has just been completed.
GameHarnessOptions PlayerAtLevel(int level) {
    GameHarnessOptions options;
    options.before_start = [level](services::SaveStore& store) {
        store.SaveBool(KeyES3Manager::KeyTuT, true);
        store.SaveBool(KeyES3Manager::KeyFistOpenGame, false);
        Little::ElementDataMergeSuccessfully little;
        little.Level = level;
        services::SaveRecord(store, KeyES3Manager::Little_KeyDataMergeSuccessfully, little);
    };
    return options;
}

// Opens the level-completed popup for `level` and presses its continue button.
void ContinueFromLevelCompleted(GameHarness& game, int level) {
    auto* completed = game.GetWorld().FindObjectOfType<Little::PopoupCompleted>(true);
    ASSERT_NE(completed, nullptr);
    completed->Show({}, {}, {}, level);
    game.Wait(0.4);
    completed->OnClickBtnContinue();
    game.Wait(0.5);
}

PanelRating* Prompt(GameHarness& game) {
    return game.GetWorld().FindObjectOfType<PanelRating>(true);
}

TEST(LevelCompletedRating, FinishingLevelTwoOpensThePromptAndLevelOneDoesNot) {
    for (int reached : {2, 3}) {
        GameHarness game(PlayerAtLevel(reached));
        game.GetWorld().LoadSceneAsync(kAlchemySceneIndex);
        ASSERT_TRUE(game.WaitForScene(kAlchemySceneIndex));
        game.Wait(1.0);
        ASSERT_NE(Prompt(game), nullptr);
        EXPECT_FALSE(PanelRating::IsShow);
        ContinueFromLevelCompleted(game, reached);
        EXPECT_EQ(PanelRating::IsShow, reached - 1 == 2) << "level " << reached - 1;
    }
}

}  // namespace
