// The rating prompt as each mode opens it: continuing from the level-completed popup after level 2
// opens it, after level 1 it stays closed; in the Emoji mode the category offer of level 3 waits
// for it.

#include "alchemy/ElementDataMergeSuccessfully.h"
#include "alchemy/Popups.h"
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

// What differs between the modes here: the scene, how the stored level record is made, and the
// mode's level-completed popup.
struct Mode {
    const char* name;
    int scene;
    void (*store_level)(services::SaveStore& store, int level);
    void (*continue_from_level_completed)(GameHarness& game, int level);
};

void StoreAlchemyLevel(services::SaveStore& store, int level) {
    store.SaveBool(KeyES3Manager::KeyFistOpenGame, false);
    Little::ElementDataMergeSuccessfully little;
    little.Level = level;
    services::SaveRecord(store, KeyES3Manager::Little_KeyDataMergeSuccessfully, little);
}

void StoreEmojiLevel(services::SaveStore& store, int level) {
    Emoji::ElementDataMergeSuccessfully emoji;
    emoji.Level = level;
    services::SaveRecord(store, KeyES3Manager::Emoiji_KeyDataMergeSuccessfully, emoji);
}

// Opens the mode's level-completed popup for `level` and presses its continue button.
template <class Popup>
void ContinueFromLevelCompleted(GameHarness& game, int level) {
    auto* completed = game.GetWorld().FindObjectOfType<Popup>(true);
    ASSERT_NE(completed, nullptr);
    completed->Show({}, {}, {}, level);
    game.Wait(0.4);
    completed->OnClickBtnContinue();
    game.Wait(0.5);
}

const Mode kAlchemy{"Alchemy", kAlchemySceneIndex, StoreAlchemyLevel,
                    ContinueFromLevelCompleted<Little::PopoupCompleted>};
const Mode kEmoji{"Emoji", kEmojiSceneIndex, StoreEmojiLevel,
                  ContinueFromLevelCompleted<Emoji::PopoupCompleted>};

// A player back in `mode` at `level`, its tutorial done: the level before it has just been
// completed.
GameHarnessOptions PlayerAtLevel(const Mode& mode, int level) {
    GameHarnessOptions options;
    options.before_start = [&mode, level](services::SaveStore& store) {
        store.SaveBool(KeyES3Manager::KeyTuT, true);
        mode.store_level(store, level);
    };
    return options;
}

void EnterMode(GameHarness& game, const Mode& mode) {
    game.GetWorld().LoadSceneAsync(mode.scene);
    ASSERT_TRUE(game.WaitForScene(mode.scene));
    game.Wait(1.0);
}

PanelRating* Prompt(GameHarness& game) {
    return game.GetWorld().FindObjectOfType<PanelRating>(true);
}

class LevelCompletedRating : public ::testing::TestWithParam<Mode> {};

TEST_P(LevelCompletedRating, FinishingLevelTwoOpensThePromptAndLevelOneDoesNot) {
    const Mode& mode = GetParam();
    for (int reached : {2, 3}) {
        GameHarness game(PlayerAtLevel(mode, reached));
        ASSERT_NO_FATAL_FAILURE(EnterMode(game, mode));
        ASSERT_NE(Prompt(game), nullptr);
        EXPECT_FALSE(PanelRating::IsShow);
        mode.continue_from_level_completed(game, reached);
        EXPECT_EQ(PanelRating::IsShow, reached - 1 == 2) << "level " << reached - 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, LevelCompletedRating, ::testing::Values(kAlchemy, kEmoji),
                         [](const auto& mode) { return std::string(mode.param.name); });

TEST(EmojiLevelCompletedRating, TheCategoryOfferWaitsForThePromptToClose) {
    GameHarness game(PlayerAtLevel(kEmoji, 3));
    ASSERT_NO_FATAL_FAILURE(EnterMode(game, kEmoji));
    kEmoji.continue_from_level_completed(game, 3);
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
