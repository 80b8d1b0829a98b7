// Levels, category pages and what a restart finds.
#include <gtest/gtest.h>

#include "emoji/Element.h"
#include "emoji/GameController.h"
#include "emoji/MadeEmojiRecords.h"
#include "emoji/PanelLibrary.h"
#include "emoji/PopoupCompleted.h"
#include "emoji/PopupNewCatergory.h"
#include "emoji/PrefabDatas.h"
#include "emoji/SuccessfulMergeElement.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/scroll_snap.h"
#include "platform/engine/ui/text.h"
#include "platform/services/save_store.h"
#include "platform/services/save_store_records.h"
#include "retention/PanelRating.h"
#include "shell/KeyES3Manager.h"
#include "tests/emoji/emoji_game.h"
#include "tests/support/temp_dir.h"

namespace {

using Emoji::TypeEmoji;
using emoji_test::EmojiGame;
using emoji_test::EmojiGameOptions;

// The rating prompt is finished, so nothing stands between a level-up and the category offer.
EmojiGameOptions RatedPlayer(std::filesystem::path dataDir = {}) {
    EmojiGameOptions options;
    options.data_dir = std::move(dataDir);
    options.before_start = [](services::SaveStore& store) { store.SaveBool(PanelRating::kKeyIsShowRate, true); };
    return options;
}

// Makes emojis until the level-completed popup shows, then continues.
void CompleteLevel(EmojiGame& emoji) {
    Emoji::PopoupCompleted* completed = emoji.Controller().PopoupCompleted.Get();
    for (int i = 0; i < 3 && !completed->Owner().ActiveSelf(); ++i) {
        auto [target, dragged] = emoji.NextListedPair();
        ASSERT_TRUE(emoji.MakeEmoji(target, dragged));
    }
    ASSERT_TRUE(completed->Owner().ActiveSelf()) << "three made emojis complete a level";
    completed->btnContinue.Get()->Press();
    emoji.Game().Wait(0.3);
}

bool PageHasLock(EmojiGame& emoji, int index, bool& locked) {
    engine::ScrollSnap* pages = emoji.Controller().ScrollSnap();
    if (pages->PageCount() <= index) return false;
    engine::GameObject* lock = pages->Page(index)->Find("Lock");
    locked = lock && lock->ActiveSelf();
    return lock != nullptr;
}

TEST(EmojiLevels, ThreeMadeEmojisRaiseTheLevelWhenTheThirdIconLands) {
    EmojiGame emoji(RatedPlayer());
    Emoji::SuccessfulMergeElement& bar = *emoji.Controller().SuccessfulMergeElement.Get();
    for (int i = 0; i < 2; ++i) {
        auto [target, dragged] = emoji.NextListedPair();
        ASSERT_TRUE(emoji.MakeEmoji(target, dragged));
    }
    EXPECT_EQ(bar.acountItemElement, 2);
    EXPECT_EQ(bar.Level, 1);
    EXPECT_EQ(emoji.Game().TextOf("EmojiCanvas/Gameplay/TopBar/LevelBar/TxtLevel"), "level 1");
    CompleteLevel(emoji);
    EXPECT_EQ(bar.Level, 2);
    EXPECT_EQ(bar.acountItemElement, 0);
    EXPECT_EQ(emoji.Game().TextOf("EmojiCanvas/Gameplay/TopBar/LevelBar/TxtLevel"), "level 2");
    EXPECT_EQ(emoji.Controller().PopoupCompleted.Get()->txtLevel.Get()->GetText(), "Level 1")
        << "the popup names the completed level";
    EXPECT_EQ(emoji.Datas().dataMergeSuccessfully.Level, 2);
    EXPECT_TRUE(emoji.Datas().dataMergeSuccessfully.Datas.empty());
    EXPECT_FALSE(emoji.Controller().PopoupCompleted.Get()->_popupNewCatergory.Get()->Owner().ActiveSelf())
        << "level 2 offers no category";
}

TEST(EmojiLevels, LevelThreeClosedLeavesPageFourLockedWithItsRedDot) {
    EmojiGame emoji(RatedPlayer());
    CompleteLevel(emoji);
    CompleteLevel(emoji);
    Emoji::PopupNewCatergory* offer = emoji.Controller().PopoupCompleted.Get()->_popupNewCatergory.Get();
    ASSERT_TRUE(emoji.Game().RunUntil([&] { return offer->Owner().ActiveSelf(); }, 2)) << "the offer comes 1 s after continue";
    EXPECT_EQ(offer->index, 4);
    offer->btnX.Get()->Press();
    emoji.Game().Wait(1.5);
    bool locked = false;
    ASSERT_TRUE(PageHasLock(emoji, 4, locked)) << "page 4 joins the menu";
    EXPECT_TRUE(locked);
    EXPECT_TRUE(emoji.Controller().ListTogges[4].Get()->Owner().ActiveSelf());
    EXPECT_TRUE(emoji.Controller().balloonReds[0].Get()->ActiveSelf()) << "its toggle shows the red dot";
    EXPECT_TRUE(emoji.Datas().dataUnLock.empty());
    emoji.GoToPage(4);
    EXPECT_FALSE(emoji.Controller().balloonReds[0].Get()->ActiveSelf()) << "turning to the page clears it";
    // The cover takes the touch: a piece of the locked page cannot be lifted.
    const TypeEmoji first = emoji.Datas().Catalogues.DataEmojiNew1.Datas.begin()->first;
    EXPECT_EQ(emoji.PlaceOnWorkspace(first, 540, 600), emoji.MenuPiece(first)) << "the piece stays in its slot";
    EXPECT_TRUE(emoji.Controller().ListElement.empty());
}

TEST(EmojiLevels, LevelThreeWithTheRewardUnlocksPageFourAndTheUnlockIsSavedWithTheProgress) {
    EmojiGame emoji(RatedPlayer());
    CompleteLevel(emoji);
    CompleteLevel(emoji);
    Emoji::PopupNewCatergory* offer = emoji.Controller().PopoupCompleted.Get()->_popupNewCatergory.Get();
    ASSERT_TRUE(emoji.Game().RunUntil([&] { return offer->Owner().ActiveSelf(); }, 3));
    // This run's stand-in has no rewarded ad to show: Okay earns nothing and the offer stays.
    offer->btnOkay.Get()->Press();
    emoji.Game().Wait(1.5);
    EXPECT_TRUE(offer->Owner().ActiveSelf());
    EXPECT_TRUE(emoji.Datas().dataUnLock.empty());
    EXPECT_EQ(emoji.Controller().ScrollSnap()->PageCount(), 4);

    // What the reward does once earned: the popup goes and the page arrives unlocked.
    offer->AnimIconCatergoryFly(true);
    emoji.Game().Wait(1.5);
    bool locked = true;
    ASSERT_TRUE(PageHasLock(emoji, 4, locked));
    EXPECT_FALSE(locked) << "page 4 arrives unlocked";
    EXPECT_EQ(emoji.Datas().dataUnLock, std::vector<std::int32_t>{4});
    EXPECT_TRUE(emoji.Game().Store().LoadIntList(KeyES3Manager::KeyDataUnLock, {}).empty())
        << "saved with the next save, not at once";
    emoji.Game().GetWorld().SendApplicationPause(true);
    EXPECT_EQ(emoji.Game().Store().LoadIntList(KeyES3Manager::KeyDataUnLock, {}), std::vector<std::int32_t>{4});
}

TEST(EmojiLevels, AClosedAppSilentlyRaisesALevelWhoseThirdEmojiWasNeverCounted) {
    test_support::TempDir dir;
    std::vector<std::pair<TypeEmoji, TypeEmoji>> made;
    {
        EmojiGame emoji(RatedPlayer(dir.path()));
        for (int i = 0; i < 2; ++i) {
            auto pair = emoji.NextListedPair();
            ASSERT_TRUE(emoji.MakeEmoji(pair.first, pair.second));
            made.push_back(pair);
        }
        // The third: its picture arrives, but the player leaves before pressing OK.
        auto [target, dragged] = emoji.NextListedPair();
        Emoji::Element* a = emoji.PlaceOnWorkspace(target, 380, 600);
        Emoji::Element* b = emoji.PlaceOnWorkspace(dragged, 700, 600);
        ASSERT_TRUE(a && b);
        emoji.DropOnto(*b, *a);
        ASSERT_TRUE(emoji.WaitForMerges());
        EXPECT_EQ(emoji.Datas().dataMergeSuccessfully.Datas.size(), 3u);
        emoji.Game().Wait(1.0);
    }
    EmojiGame again(RatedPlayer(dir.path()));
    EXPECT_EQ(again.Datas().dataUser.AllElementMerge.Size(), 3u) << "every made emoji is still there";
    EXPECT_EQ(again.Datas().dataMergeSuccessfully.Level, 2) << "the level rose without a popup";
    EXPECT_TRUE(again.Datas().dataMergeSuccessfully.Datas.empty());
    EXPECT_EQ(again.Controller().SuccessfulMergeElement.Get()->acountItemElement, 0);
    EXPECT_FALSE(again.Controller().PopoupCompleted.Get()->Owner().ActiveSelf());
    EXPECT_EQ(again.Controller().panelLibrary.Get()->acountElementInLibarry, 3);
}

}  // namespace
