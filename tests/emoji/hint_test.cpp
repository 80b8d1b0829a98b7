// Hints: the search through the menu's slots, and the popup and strip on the play screen.
#include <gtest/gtest.h>

#include <set>

#include "emoji/GameController.h"
#include "emoji/HintSearch.h"
#include "emoji/PairData.h"
#include "platform/engine/log.h"
#include "emoji/PopupHint.h"
#include "emoji/PrefabDatas.h"
#include "emoji/SuccessfulMergeElement.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"
#include "platform/services/save_store.h"
#include "shell/KeyES3Manager.h"
#include "tests/emoji/emoji_game.h"

namespace {

using Emoji::HintSearch;
using Emoji::Recipe;
using Emoji::TypeEmoji;

constexpr TypeEmoji A = TypeEmoji::u1f410;
constexpr TypeEmoji B = TypeEmoji::u1f414;
constexpr TypeEmoji C = TypeEmoji::u1f419;
constexpr TypeEmoji Q = TypeEmoji::u1f9d0;

// A small menu whose listed pairs are given per test.
struct Menu {
    std::vector<TypeEmoji> slots{Q, A, B, C};
    std::set<std::pair<TypeEmoji, TypeEmoji>> listed;
    std::set<std::pair<TypeEmoji, TypeEmoji>> made;
    HintSearch search;

    std::optional<Recipe> Next() {
        const auto hint = search.Next(
            slots, [this](TypeEmoji a, TypeEmoji b) { return made.count({a, b}) || made.count({b, a}); },
            [this](TypeEmoji a, TypeEmoji b) { return listed.count({a, b}) > 0; },
            [this](TypeEmoji a, TypeEmoji b, std::string& url) {
                url = listed.count({a, b}) ? "listed" : "";
                return !url.empty();
            });
        if (!hint) return std::nullopt;
        return hint->pair;
    }
};

TEST(EmojiHintSearch, WalksTheSlotsFromWhereItStoppedAndNeverProposesTheTutorialEmoji) {
    Menu menu;
    menu.listed = {{Q, A}, {A, Q}, {A, A}, {A, C}, {B, A}, {C, C}};
    EXPECT_EQ(menu.Next(), Recipe(A, A)) << "an emoji with itself comes first in slot order; Q is skipped";
    EXPECT_EQ(menu.Next(), Recipe(A, C)) << "the second hint goes on from the first one's place";
    // (B, A) lies in a later row but an earlier column than (A, C): not in this pass.
    EXPECT_EQ(menu.Next(), Recipe(C, C));
    EXPECT_EQ(menu.Next(), Recipe(A, A)) << "nothing new: the pass starts again with its first proposal";
    EXPECT_EQ(menu.search.indexEmojiI, 0);
    EXPECT_TRUE(menu.search.listRecipeEmojiHint.empty());
    EXPECT_EQ(menu.Next(), Recipe(A, A)) << "a new pass begins at the first slot";
}

TEST(EmojiHintSearch, SkipsMadePairsInEitherOrderAndPairsProposedThisPass) {
    Menu menu;
    menu.listed = {{A, B}, {B, A}, {B, C}};
    menu.made = {{B, A}};
    EXPECT_EQ(menu.Next(), Recipe(B, C)) << "(A, B) was made as (B, A)";
    EXPECT_TRUE(menu.search.CheckEmojisHadSuggested(Recipe(C, B)));
    menu.made.insert({B, C});
    EXPECT_EQ(menu.Next(), Recipe(B, C)) << "the repeat of a pass does not look at made emojis again";
    EXPECT_EQ(menu.Next(), std::nullopt) << "every listed pair made: no hint";
}

TEST(EmojiHintSearch, NoPictureAnywhereGivesNoHint) {
    Menu menu;
    EXPECT_EQ(menu.Next(), std::nullopt);
    EXPECT_EQ(menu.Next(), std::nullopt);
}

TEST(EmojiHintSearch, TheSilentPictureProbeAgreesWithTheLookUpForEveryPair) {
    const Emoji::PairData pairs = Emoji::PairData::LoadShipped();
    engine::LogCapture log;  // the look-up logs every address it finds
    int listed = 0;
    for (int i = 0; i < Emoji::kTypeEmojiCount; ++i) {
        for (int j = 0; j < Emoji::kTypeEmojiCount; ++j) {
            const auto a = static_cast<TypeEmoji>(i), b = static_cast<TypeEmoji>(j);
            std::string url;
            const bool found = pairs.CanLoadEmojiTexture(a, b, url);
            ASSERT_EQ(pairs.HasPicture(a, b), found) << Emoji::GetName(a) << " " << Emoji::GetName(b);
            listed += found;
        }
    }
    EXPECT_GT(listed, 1000);
}

TEST(EmojiHint, TheHintButtonShowsAnUnmadePairWithItsPictureAndTheStripKeepsItUntilTheNextMerge) {
    emoji_test::EmojiGameOptions options;
    options.screen = true;
    // Ads on: the hint waits for an interstitial (none is ready in this run) up to its 8 s.
    options.before_start = [](services::SaveStore& store) { store.SaveBool(KeyES3Manager::KeyShowAds, true); };
    emoji_test::EmojiGame emoji(options);
    auto [madeTarget, madeDragged] = emoji.NextListedPair();
    ASSERT_TRUE(emoji.MakeEmoji(madeTarget, madeDragged));
    Emoji::GameController& game = emoji.Controller();
    // After the merge the hint counts down (no interstitial is ready in this run) for 8 s.
    engine::GameObject* counting = game.BtnHintOn.Get();
    engine::GameObject* ready = &game.btnHintOff.Get()->Owner();
    EXPECT_TRUE(counting->ActiveSelf());
    EXPECT_FALSE(ready->ActiveSelf()) << "one of the two hint buttons shows";
    // It began when the buttons came back, about 0.8 s before the popup's OK: 4.8 s gone, 3 left.
    emoji.Game().Wait(4);
    EXPECT_EQ(emoji.Game().TextOf("BtnHintOn/TxtCooldown"), "3");
    EXPECT_TRUE(counting->ActiveSelf());
    emoji.Game().Wait(3.5);
    EXPECT_FALSE(counting->ActiveSelf());
    EXPECT_TRUE(ready->ActiveSelf()) << "the hint is ready when the countdown ends";
    game.btnHintOff.Get()->Press();
    emoji.Game().Frames(2);
    Emoji::PopupHint* popup = game.popupHint.Get()->GetComponent<Emoji::PopupHint>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->Owner().ActiveSelf());
    const Recipe proposed = popup->Proposed();
    ASSERT_NE(proposed.id1, TypeEmoji::none) << "the button goes straight to the answer";
    EXPECT_NE(proposed.id1, TypeEmoji::u1f9d0);
    EXPECT_NE(proposed.id2, TypeEmoji::u1f9d0);
    EXPECT_FALSE(emoji.Datas().CheckEmojisAlreadyExist(proposed.id1, proposed.id2));
    EXPECT_FALSE(proposed.Same(Recipe(madeTarget, madeDragged)));
    EXPECT_EQ(popup->txtHint.Get()->GetText(), "HINT?");
    ASSERT_TRUE(emoji.RunPaced([&] { return !popup->IsLoading(); }, 5));
    engine::GameObject* strip = game.hintShowGamePlay.Get();
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->ActiveSelf()) << "the strip shows the hinted pair";
    EXPECT_FALSE(game.SuccessfulMergeElement.Get()->Owner().ActiveSelf()) << "in place of the level bar";

    popup->btnOkay.Get()->Press();
    emoji.Game().Wait(0.4);
    EXPECT_FALSE(popup->Owner().ActiveSelf());
    EXPECT_TRUE(strip->ActiveSelf()) << "OK leaves the strip";

    // The hinted pair, made: the strip goes and the level bar returns.
    ASSERT_TRUE(emoji.MakeEmoji(proposed.id1, proposed.id2));
    EXPECT_FALSE(strip->ActiveSelf());
    EXPECT_TRUE(game.SuccessfulMergeElement.Get()->Owner().ActiveSelf());

    // The next hint skips what was made and proposed.
    emoji.Game().Wait(8.5);
    game.btnHintOff.Get()->Press();
    emoji.Game().Frames(2);
    EXPECT_FALSE(popup->Proposed().Same(proposed));
    EXPECT_FALSE(emoji.Datas().CheckEmojisAlreadyExist(popup->Proposed().id1, popup->Proposed().id2));
}

}  // namespace
