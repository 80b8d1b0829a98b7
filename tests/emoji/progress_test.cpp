// Levels, category pages and what a restart finds.
#include <gtest/gtest.h>

#include "ads/AdOverlays.h"
#include "ads/AdUnitIds.h"
#include "platform/engine/ui/automation.h"
#include "platform/engine/ui/ui_system.h"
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
#include "platform/services/vendors/vendor_services.h"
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
    // Written before the game starts, so that the game finds the flag already in its store.
    options.before_start = [](services::SaveStore& store) { store.SaveBool(PanelRating::kKeyIsShowRate, true); };
    return options;
}

// Makes emojis until the level-completed popup shows, then continues.
void CompleteLevel(EmojiGame& emoji) {
    Emoji::PopoupCompleted* completed = emoji.Controller().PopoupCompleted.Get();
    // The bound of 3 keeps a popup that does not come from looping for ever. Fewer turns are
    // enough when the bar already holds some: after two made emojis the popup shows after one
    // turn.
    for (int i = 0; i < 3 && !completed->Owner().ActiveSelf(); ++i) {
        auto [target, dragged] = emoji.NextListedPair();
        // ASSERT needs a void function and leaves only this helper; the calling test continues,
        // and its own checks then run on an unfinished level.
        ASSERT_TRUE(emoji.MakeEmoji(target, dragged));
    }
    ASSERT_TRUE(completed->Owner().ActiveSelf()) << "three made emojis complete a level";
    completed->btnContinue.Get()->Press();
    emoji.Game().Wait(0.3);
}

// False means there is no such page or the page has no "Lock" child; only then is the lock's state
// unknown. With 4 pages, index 4 is refused, as the last one is 3. On a missing page locked keeps
// the caller's value, so callers start it at the opposite of what they expect.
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
    // Two of the three a level takes, so the bar can be checked part-way; CompleteLevel then makes
    // the last one.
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
    // The popup still names level 1 while the bar already says 2, so the two labels differ on
    // purpose.
    EXPECT_EQ(emoji.Controller().PopoupCompleted.Get()->txtLevel.Get()->GetText(), "Level 1")
        << "the popup names the completed level";
    EXPECT_EQ(emoji.Datas().dataMergeSuccessfully.Level, 2);
    EXPECT_TRUE(emoji.Datas().dataMergeSuccessfully.Datas.empty());
    EXPECT_FALSE(emoji.Controller().PopoupCompleted.Get()->_popupNewCatergory.Get()->Owner().ActiveSelf())
        << "level 2 offers no category";
}

TEST(EmojiLevels, LevelThreeClosedLeavesPageFourLockedWithItsRedDot) {
    EmojiGame emoji(RatedPlayer());
    // Each call starts from an empty bar and raises the level by one: 1 to 2, then 2 to 3, the
    // level that brings the offer.
    CompleteLevel(emoji);
    CompleteLevel(emoji);
    Emoji::PopupNewCatergory* offer = emoji.Controller().PopoupCompleted.Get()->_popupNewCatergory.Get();
    ASSERT_TRUE(emoji.Game().RunUntil([&] { return offer->Owner().ActiveSelf(); }, 2)) << "the offer comes 1 s after continue";
    // Page indices start at 0 and the menu has pages 0 to 3 before the offer, so 4 is the page to
    // be added.
    EXPECT_EQ(offer->index, 4);
    offer->btnX.Get()->Press();
    emoji.Game().Wait(1.5);
    bool locked = false;
    ASSERT_TRUE(PageHasLock(emoji, 4, locked)) << "page 4 joins the menu";
    EXPECT_TRUE(locked);
    // The two lists are indexed differently: toggles by page number, red dots from the first
    // offered category, so page 4 has toggle 4 but dot 0.
    EXPECT_TRUE(emoji.Controller().ListTogges[4].Get()->Owner().ActiveSelf());
    EXPECT_TRUE(emoji.Controller().balloonReds[0].Get()->ActiveSelf()) << "its toggle shows the red dot";
    // This list holds unlocked pages, so a page that joined the menu locked is not in it.
    EXPECT_TRUE(emoji.Datas().dataUnLock.empty());
    emoji.GoToPage(4);
    EXPECT_FALSE(emoji.Controller().balloonReds[0].Get()->ActiveSelf()) << "turning to the page clears it";
    // The cover takes the touch: a piece of the locked page cannot be lifted.
    const TypeEmoji first = emoji.Datas().Catalogues.DataEmojiNew1.Datas.begin()->first;
    // PlaceOnWorkspace hands back the menu's own piece when the drag lifted nothing, so equality
    // here means that the drag had no effect.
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
    // Still pages 0 to 3: the page is added once the offer is closed or rewarded, not when it is
    // shown.
    EXPECT_EQ(emoji.Controller().ScrollSnap()->PageCount(), 4);

    // What the reward does once earned: the popup goes and the page arrives unlocked.
    offer->AnimIconCatergoryFly(true);
    emoji.Game().Wait(1.5);
    // Starts as true, so the expectation below holds only if the page's own lock was read and
    // found off.
    bool locked = true;
    ASSERT_TRUE(PageHasLock(emoji, 4, locked));
    EXPECT_FALSE(locked) << "page 4 arrives unlocked";
    EXPECT_EQ(emoji.Datas().dataUnLock, std::vector<std::int32_t>{4});
    // The default is an empty list, so a key not yet written reads as empty. The unlock is in
    // memory by now but not in the store.
    EXPECT_TRUE(emoji.Game().Store().LoadIntList(KeyES3Manager::KeyDataUnLock, {}).empty())
        << "saved with the next save, not at once";
    // Pausing the application makes the game save, and the next line reads the list back from the
    // store.
    emoji.Game().GetWorld().SendApplicationPause(true);
    EXPECT_EQ(emoji.Game().Store().LoadIntList(KeyES3Manager::KeyDataUnLock, {}), std::vector<std::int32_t>{4});
}

TEST(EmojiLevels, AClosedAppSilentlyRaisesALevelWhoseThirdEmojiWasNeverCounted) {
    // Declared outside the inner block, so the folder outlives the first game and the second one
    // starts from the same saved data.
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
        // All three are in the level's list before OK is pressed, while the level itself has not
        // risen; the restart has to settle that state.
        EXPECT_EQ(emoji.Datas().dataMergeSuccessfully.Datas.size(), 3u);
        emoji.Game().Wait(1.0);
    }
    EmojiGame again(RatedPlayer(dir.path()));
    EXPECT_EQ(again.Datas().dataUser.AllElementMerge.Size(), 3u) << "every made emoji is still there";
    // The saved list of three is a full level, so the start raises 1 to 2 and empties the list,
    // leaving the bar at 0.
    EXPECT_EQ(again.Datas().dataMergeSuccessfully.Level, 2) << "the level rose without a popup";
    EXPECT_TRUE(again.Datas().dataMergeSuccessfully.Datas.empty());
    EXPECT_EQ(again.Controller().SuccessfulMergeElement.Get()->acountItemElement, 0);
    EXPECT_FALSE(again.Controller().PopoupCompleted.Get()->Owner().ActiveSelf());
    // Emptying the level's list does not touch the library, which still counts all three.
    EXPECT_EQ(again.Controller().panelLibrary.Get()->acountElementInLibarry, 3);
}

}  // namespace

namespace {

// The stand-in networks fill every load at once and their ads are short, as a player on a good
// connection meets them.
EmojiGameOptions RatedPlayerWithQuickAds() {
    EmojiGameOptions options = RatedPlayer();
    options.configure = [](ServiceOptions& service) {
        // Later waits lean on these numbers: a load takes 0.1 s against the 5 s allowed for a
        // rewarded ad, and the reward takes 1 s against the 1.5 s spent watching. Raising them
        // means raising the waits as well.
        service.vendors.ads.fill_rate = 1;
        service.vendors.ads.load_latency = 0.1;
        service.vendors.ads.close_delay = 0.5;
        service.vendors.ads.reward_seconds = 1;
    };
    return options;
}

// Closes whatever full-screen ad is up once its close button shows.
void CloseFullScreenAd(EmojiGame& emoji) {
    // Having no ad up is not a failure, so this can be called after each step that might bring
    // one.
    if (!AdOverlays::Default().FullScreenShowing()) return;
    // The first Find guards the second: the button does not exist until the overlay is built, and
    // && stops at null.
    ASSERT_TRUE(emoji.Game().RunUntil([&] { return emoji.Game().Find("AdOverlays/FullScreenAd/Close") &&
                                                   emoji.Game().Find("AdOverlays/FullScreenAd/Close")->ActiveInHierarchy(); },
                                      5));
    emoji.Game().Wait(1.5);
    ASSERT_TRUE(emoji.Game().Tap("AdOverlays/FullScreenAd/Close"));
    // One step lets the tap take effect before the overlay is asked whether it is gone.
    emoji.Game().Step();
    EXPECT_FALSE(AdOverlays::Default().FullScreenShowing());
}

// What takes a touch on the emoji's menu piece when something other than the piece does ("" when the
// piece itself does).
std::string TouchedAt(EmojiGame& emoji, TypeEmoji type) {
    Emoji::Element* piece = emoji.MenuPiece(type);
    if (!piece) return "no piece";
    engine::GameObject* hit = engine::UiSystem::Current()->Raycast(emoji.Game().Auto().ScreenPointOf(piece->Owner()));
    // Climbs from the object hit to its ancestors, so a touch on a child of the piece counts as
    // the piece's own.
    for (engine::GameObject* at = hit; at; at = at->Parent()) {
        if (at == &piece->Owner()) return "";
    }
    std::string path;
    // Each parent is put in front: C inside B inside A gives "C/", "B/C/", then "A/B/C/", so the
    // trailing slash is part of the result.
    for (engine::GameObject* at = hit; at; at = at->Parent()) path = at->Name() + "/" + path;
    // A ray that hits nothing must not return "", which means the piece can be touched, so it gets
    // a word of its own.
    return path.empty() ? "nothing" : path;
}

// A collapsible banner opens 600 units tall over the menu's lower rows; the player folds it as
// they would on a phone (it also folds by itself after a few seconds).
void FoldBanner(EmojiGame& emoji) {
    const std::string fold = "AdOverlays/NetworkBanner/Strip/Fold";
    emoji.Game().Wait(0.5);  // a banner asked for just now arrives
    engine::GameObject* button = emoji.Game().Find(fold);
    if (!button || !button->ActiveInHierarchy()) return;
    // Its tab takes taps once the banner has grown and half a second more has passed.
    emoji.Game().Wait(AdOverlays::kGuardSeconds + 0.3);
    ASSERT_TRUE(emoji.Game().Tap(fold));
    emoji.Game().Wait(0.5);
}

TEST(EmojiLevels, AfterTheCategoryRewardedAdPiecesLiftAndMergeAgain) {
    EmojiGame emoji(RatedPlayerWithQuickAds());
    // Two levels, closing each paced interstitial the made emojis and the continue bring.
    Emoji::PopoupCompleted* completed = emoji.Controller().PopoupCompleted.Get();
    // Written out instead of calling CompleteLevel, which neither folds banners nor closes ads;
    // either could cover the pieces of the next turn.
    for (int level = 0; level < 2; ++level) {
        for (int i = 0; i < 3 && !completed->Owner().ActiveSelf(); ++i) {
            FoldBanner(emoji);
            auto [target, dragged] = emoji.NextListedPair();
            // Asked before the drag, so that a covered piece fails with the path of what covers it
            // rather than with a merge that did not happen.
            ASSERT_EQ(TouchedAt(emoji, target), "") << "level " << level << " emoji " << i;
            ASSERT_EQ(TouchedAt(emoji, dragged), "") << "level " << level << " emoji " << i;
            ASSERT_TRUE(emoji.MakeEmoji(target, dragged));
            CloseFullScreenAd(emoji);
            emoji.Game().Wait(0.5);
        }
        ASSERT_TRUE(completed->Owner().ActiveSelf());
        completed->btnContinue.Get()->Press();
        emoji.Game().Wait(0.3);
        CloseFullScreenAd(emoji);
    }
    Emoji::PopupNewCatergory* offer = emoji.Controller().PopoupCompleted.Get()->_popupNewCatergory.Get();
    ASSERT_TRUE(emoji.Game().RunUntil([&] { return offer->Owner().ActiveSelf(); }, 3));
    // Okay is pressed once the ad is ready, because without a rewarded ad it earns nothing and the
    // offer stays, as the test with the direct reward shows.
    ASSERT_TRUE(emoji.Game().RunUntil(
        [&] { return emoji.Game().Vendors().Mediation().IsRewardedAdReady(AdUnitIds::RewardedAdUnitId); }, 5));
    offer->btnOkay.Get()->Press();
    ASSERT_TRUE(emoji.Game().RunUntil([] { return AdOverlays::Default().FullScreenShowing(); }, 2))
        << "a filled rewarded ad shows";
    emoji.Game().Wait(1.5);  // the ring empties: the reward is earned
    CloseFullScreenAd(emoji);
    emoji.Game().Wait(1.5);
    bool locked = true;
    ASSERT_TRUE(PageHasLock(emoji, 4, locked));
    EXPECT_FALSE(locked) << "the reward unlocked page 4";
    EXPECT_EQ(emoji.Datas().dataUnLock, std::vector<std::int32_t>{4});
    EXPECT_FALSE(offer->Owner().ActiveSelf());

    // Back to play: a piece is lifted onto the workspace and two of them still merge.
    emoji.GoToPage(0);
    // A banner may have arrived since the last fold, and it would take the touch meant for the
    // menu.
    FoldBanner(emoji);
    auto [target, dragged] = emoji.NextListedPair();
    ASSERT_EQ(TouchedAt(emoji, target), "") << "nothing the reward left takes the piece's touch";
    Emoji::Element* a = emoji.PlaceOnWorkspace(target, 380, 600);
    ASSERT_NE(a, nullptr);
    // The opposite of the locked page: a different object came back, so the drag really put a
    // piece on the workspace.
    EXPECT_NE(a, emoji.MenuPiece(target)) << "the piece left its slot";
    EXPECT_EQ(emoji.Controller().ListElement.size(), 1u);
    // Counted just before the merge, so the check below asks for exactly one more record.
    const std::size_t made = emoji.Datas().dataUser.AllElementMerge.Size();
    EXPECT_TRUE(emoji.MakeEmoji(target, dragged));
    EXPECT_EQ(emoji.Datas().dataUser.AllElementMerge.Size(), made + 1);
}

}  // namespace
