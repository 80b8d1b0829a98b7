// Every mix of one emoji and the surprise pair: the index that lists them, and the pages and pieces
// the player reaches through the real pointer feed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "emoji/Element.h"
#include "emoji/ElementHolder.h"
#include "emoji/GameController.h"
#include "emoji/MixIndex.h"
#include "emoji/PanelExplore.h"
#include "emoji/PanelLibrary.h"
#include "emoji/PrefabDatas.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/image.h"
#include "tests/emoji/emoji_game.h"

namespace {

using Emoji::Element;
using Emoji::Mix;
using Emoji::MixWorld;
using Emoji::TypeEmoji;
using emoji_test::EmojiGame;

// A small world: page 0 holds A B C, page 1 holds D, page 4 (an extra page) holds E.
constexpr TypeEmoji A = TypeEmoji::u1f600;
constexpr TypeEmoji B = TypeEmoji::u1f601;
constexpr TypeEmoji C = TypeEmoji::u1f602;
constexpr TypeEmoji D = TypeEmoji::u1f436;
constexpr TypeEmoji E = TypeEmoji::u1f525;

// The same code point form is used for an entry's property name and for both emoji fields of a
// pair, so a pair is found again under the name it was written with.
std::string Code(TypeEmoji emoji) {
    return Emoji::ToCodePointForm(Emoji::GetName(emoji));
}

// A pair data document where each listed pair sits under its first emoji's entry.
Emoji::PairData Pairs(const std::vector<std::pair<TypeEmoji, TypeEmoji>>& listed) {
    // The map groups the pairs by their left emoji and sorts the entries by code. The document's
    // entry order therefore doesn't follow `listed`, but pairs that share a left emoji keep their
    // order.
    std::map<std::string, std::vector<std::string>> entries;
    for (const auto& [left, right] : listed) {
        // A pair goes under its left emoji alone: {C, A} makes an entry for C and adds nothing to
        // A's. The tests rely on this to tell a pair's two directions apart.
        entries[Code(left)].push_back(R"({"leftEmoji":")" + Code(left) + R"(","rightEmoji":")" + Code(right) + R"("})");
    }
    std::string text = "{";
    for (const auto& [property, list] : entries) {
        // While the text is still just the opening brace its size is 1, so the first entry gets no
        // comma in front and the later ones do.
        if (text.size() > 1) text += ",";
        text += "\"" + property + "\":[";
        for (std::size_t i = 0; i < list.size(); ++i) text += (i ? "," : "") + list[i];
        text += "]";
    }
    // The closing brace is added here, so an empty `listed` still gives a valid document, "{}".
    return Emoji::PairData::Parse(text + "}");
}

// The catalogues filled here are pages 0, 1 and 4, and the others stay empty. Page 4 matters
// because World() treats the pages from 4 on as locked unless told otherwise.
Emoji::EmojiCatalogues Pages() {
    Emoji::EmojiCatalogues pages;
    for (TypeEmoji emoji : {A, B, C}) pages.DataEmoji.Datas.Insert(emoji, Emoji::ToUtf8(emoji));
    pages.DataAnimal.Datas.Insert(D, Emoji::ToUtf8(D));
    pages.DataEmojiNew1.Datas.Insert(E, Emoji::ToUtf8(E));
    return pages;
}

using PairSet = std::set<std::pair<TypeEmoji, TypeEmoji>>;

// Builds the world the index functions ask, with both answers faked by lambdas. They capture by
// value, so they don't depend on the arguments living on. The callers keep `pairs` and `pages` in
// locals for as long as they use the world.
MixWorld World(const Emoji::PairData& pairs, const Emoji::EmojiCatalogues& pages, const PairSet& made,
               bool extraPageOpen) {
    // A made pair counts in both orders: with {B, A} in `made`, asking for (A, B) says yes as
    // well. Pages 0 to 3 are open whatever the flag says, and page 4 follows `extraPageOpen`.
    return MixWorld{pairs, pages,
                    [made](TypeEmoji a, TypeEmoji b) { return made.count({a, b}) > 0 || made.count({b, a}) > 0; },
                    [extraPageOpen](int page) { return page < 4 || extraPageOpen; }};
}

// One question to the index: the emoji asked about, what the player has made, whether the extra
// page is open, and the answer. The order of `expected` counts, since the test compares it
// position by position.
struct MixesCase {
    const char* name;
    TypeEmoji base;
    PairSet made;
    bool extraPageOpen;
    std::vector<Mix> expected;  // partner, page, made, open
};

class ExploreMixes : public ::testing::TestWithParam<MixesCase> {};

// The listed mixes of A: A+B listed under A, C+A listed under C only, A with itself, A+E on the extra
// page. B+C and D are listed with nothing of A, so they are no mix of A.
TEST_P(ExploreMixes, EveryListedPartnerInMenuOrderWithWhatWasMadeAndWhatCanBeReached) {
    const MixesCase& test = GetParam();
    const Emoji::PairData pairs = Pairs({{A, B}, {C, A}, {A, A}, {A, E}, {B, C}, {D, B}});
    const Emoji::EmojiCatalogues pages = Pages();
    // In the document A's partners come up as B, C, A, E, while the expected list runs A, B, C, E,
    // as the pages hold them. A result in document order would fail here.
    const std::vector<Mix> mixes = Emoji::MixesOf(World(pairs, pages, test.made, test.extraPageOpen), test.base);
    // An assertion, because the loop below indexes both lists by the same number.
    ASSERT_EQ(mixes.size(), test.expected.size());
    for (std::size_t i = 0; i < mixes.size(); ++i) {
        EXPECT_EQ(mixes[i].partner, test.expected[i].partner) << i;
        EXPECT_EQ(mixes[i].page, test.expected[i].page) << i;
        EXPECT_EQ(mixes[i].made, test.expected[i].made) << i;
        EXPECT_EQ(mixes[i].open, test.expected[i].open) << i;
    }
}

// MadeEitherWayRound names its made pairs the opposite way from the listing, {B, A} for the listed
// {A, B}. In the locked page case the partner A is on open page 0, yet the mix is not open because
// E itself is on page 4: both pieces must be reachable. The last emoji is on no page and in no
// pair, so its list is empty.
INSTANTIATE_TEST_SUITE_P(
    Explore, ExploreMixes,
    ::testing::Values(
        MixesCase{"NothingMade", A, {}, false,
                  {{A, 0, false, true}, {B, 0, false, true}, {C, 0, false, true}, {E, 4, false, false}}},
        MixesCase{"MadeEitherWayRound", A, {{B, A}, {A, C}}, true,
                  {{A, 0, false, true}, {B, 0, true, true}, {C, 0, true, true}, {E, 4, false, true}}},
        MixesCase{"FromTheOtherEntry", C, {}, false, {{A, 0, false, true}, {B, 0, false, true}}},
        MixesCase{"OnALockedPageEveryMixIsOutOfReach", E, {}, false, {{A, 0, false, false}}},
        MixesCase{"AnEmojiWithoutMixes", TypeEmoji::u1f410, {}, true, {}}),
    [](const auto& param) { return std::string(param.param.name); });

// Each row draws many pairs from one world and compares the set of pairs seen with the set
// allowed, so both a forbidden pair and a missing one fail.
TEST(ExploreSurprise, OnlyListedUnmadeReachablePairsComeAndInTheOrderThatMergesThem) {
    const Emoji::PairData pairs = Pairs({{A, B}, {C, A}, {A, E}, {D, B}});
    const Emoji::EmojiCatalogues pages = Pages();
    // `made` may name a pair either way round, but `allowed` must use the listed order. In
    // SomeMade, {B, A} rules out the listed {A, B}, which leaves {C, A} and {A, E}. In
    // EveryReachableMade, A+E is still unmade, but its page is locked, so nothing may come.
    const struct {
        const char* name;
        PairSet made;
        bool extraPageOpen;
        PairSet allowed;  // in merge order
    } cases[] = {
        {"AllOpen", {}, true, {{A, B}, {C, A}, {A, E}, {D, B}}},
        {"ExtraPageLocked", {}, false, {{A, B}, {C, A}, {D, B}}},
        {"SomeMade", {{B, A}, {D, B}}, true, {{C, A}, {A, E}}},
        {"EveryReachableMade", {{A, B}, {A, C}, {B, D}}, false, {}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const MixWorld world = World(pairs, pages, test.made, test.extraPageOpen);
        // The generator has a fixed seed, so a failing run can be repeated.
        std::mt19937 random(7);
        PairSet seen;
        // 300 draws make a missed pair practically impossible. Even a pair with a one in six share
        // would be missed with a chance of (5/6)^300, about 2 in 10^24.
        for (int i = 0; i < 300; ++i) {
            const auto pair = Emoji::PickSurprisePair(world, random);
            // With nothing allowed the pick must come back empty. One draw settles it, and `seen`
            // stays empty, so the comparison after the loop holds too.
            if (test.allowed.empty()) {
                EXPECT_FALSE(pair.has_value());
                break;
            }
            ASSERT_TRUE(pair.has_value());
            // The lookup is ordered: {A, C} would fail where {C, A} is allowed, because just C's
            // entry lists that pair.
            EXPECT_TRUE(test.allowed.count({pair->id1, pair->id2})) << GetName(pair->id1) << " + " << GetName(pair->id2);
            EXPECT_TRUE(pairs.HasPicture(pair->id1, pair->id2)) << "the target's entry lists the pair";
            seen.insert({pair->id1, pair->id2});
        }
        EXPECT_EQ(seen, test.allowed) << "every allowed pair comes up";
    }
}

TEST(ExploreSurprise, PairsFromAnUnlockedPageComeAboutThreeTimesAsOften) {
    // One pair of the first pages, one with a piece of the unlocked extra page.
    const Emoji::PairData pairs = Pairs({{A, B}, {A, E}});
    const Emoji::EmojiCatalogues pages = Pages();
    const MixWorld world = World(pairs, pages, {}, true);
    // At three to one, 4000 draws give about 3000 unlocked and 1000 first-page pairs, with a
    // standard deviation near 27. A ratio of 2.5 needs about 2857 unlocked draws and 3.5 about
    // 3111, so both limits lie at least four deviations off. Fewer draws would call for wider
    // limits.
    std::mt19937 random(2027);
    int unlocked = 0;
    int first = 0;
    for (int i = 0; i < 4000; ++i) {
        const auto pair = Emoji::PickSurprisePair(world, random);
        ASSERT_TRUE(pair.has_value());
        (pair->id2 == E ? unlocked : first) += 1;
    }
    const double ratio = static_cast<double>(unlocked) / first;
    EXPECT_GT(ratio, 2.5);
    EXPECT_LT(ratio, 3.5);
}

// --- On the play screen -----------------------------------------------------------------------

Emoji::PanelExplore& Explore(EmojiGame& emoji) {
    // The page's object is found while the page is closed too, which lets the tests read
    // ActiveSelf() as false through this helper.
    engine::GameObject* root = emoji.Game().Find("EmojiCanvas/LibraryLayer/PanelExplore");
    // EXPECT instead of ASSERT, since gtest's ASSERT macros can't be used in a function that
    // returns a value.
    EXPECT_NE(root, nullptr);
    return *root->GetComponent<Emoji::PanelExplore>();
}

// The listed partners of `base` as the shipped pair data says, either way round, over every base
// emoji of the menu's catalogues.
std::vector<TypeEmoji> ListedPartners(EmojiGame& emoji, TypeEmoji base) {
    std::vector<TypeEmoji> partners;
    for (int page = 0; page < Emoji::kMenuPageCount; ++page) {
        for (const auto& [other, glyph] : emoji.Datas().Catalogues.Page(page)->Datas) {
            // Joining both directions with "or" counts a partner once even if both entries list
            // the pair. The base itself is among the partners when it is listed with itself, and
            // partners on locked pages are included, as in the page's own count.
            if (emoji.Controller().HasPicture(base, other) || emoji.Controller().HasPicture(other, base)) {
                partners.push_back(other);
            }
        }
    }
    return partners;
}

std::string CellPath(TypeEmoji emoji) {
    // Cells carry the emoji's name both in the list of all emojis and in the list of one emoji's
    // mixes, so the same path serves both views.
    return "PanelExplore/Scroll/Content/" + std::string(Emoji::GetName(emoji));
}

bool Shown(EmojiGame& emoji, const std::string& path) {
    const engine::GameObject* object = emoji.Game().Find(path);
    // An object under a hidden parent counts as not shown, even if it is active itself. So does a
    // path that finds nothing.
    return object && object->ActiveInHierarchy();
}

// A gesture on a menu piece and what must follow. `pieces` tells apart a gesture that did nothing
// from one that put a piece on the workspace.
struct GestureCase {
    const char* name;
    enum { kLongPress, kTap, kDoubleTap, kDrag } gesture;
    bool opens;          // the explore page opens
    std::size_t pieces;  // workspace pieces after
};

class ExploreMenuGesture : public ::testing::TestWithParam<GestureCase> {};

// Only a press held still opens the mixes; taps, double taps and drags do what they did.
TEST_P(ExploreMenuGesture, OnlyAHeldPressOpensTheMixesOfTheMenuEmoji) {
    const GestureCase& test = GetParam();
    EmojiGame emoji;
    const TypeEmoji base = TypeEmoji::u1f600;
    // Kept from before the gesture, so that the long press can be shown to leave this very piece
    // in the slot and not a refill that looks the same.
    Element* original = emoji.MenuPiece(base);
    ASSERT_NE(original, nullptr);
    const std::string slot = EmojiGame::SlotPath(base);
    switch (test.gesture) {
        case GestureCase::kLongPress: ASSERT_TRUE(emoji.Game().Engine().LongPress(slot, 0.8)); break;
        case GestureCase::kTap: ASSERT_TRUE(emoji.Game().Tap(slot)); break;
        case GestureCase::kDoubleTap: ASSERT_TRUE(emoji.Game().Engine().DoubleTap(slot, 0.12)); break;
        case GestureCase::kDrag: ASSERT_NE(emoji.PlaceOnWorkspace(base, 540, 500), nullptr); break;
    }
    emoji.Game().Wait(0.3);
    Emoji::PanelExplore& explore = Explore(emoji);
    EXPECT_EQ(explore.Owner().ActiveSelf(), test.opens);
    EXPECT_EQ(emoji.Controller().ListElement.size(), test.pieces);
    if (test.gesture == GestureCase::kLongPress) {
        EXPECT_EQ(explore.Base(), base);
        EXPECT_EQ(emoji.MenuPiece(base), original) << "the held piece stays in its slot";
        // The parent is compared with the slot's holder because a piece that was lifted and
        // dropped back elsewhere could still have the right emoji.
        EXPECT_EQ(original->Owner().Parent(), &emoji.Controller().DictElementHolder[base].Get()->Owner());
        EXPECT_TRUE(original->Owner().CompareTag(Element::kTagMenu));
    }
}

// A double tap puts one piece on the workspace, just as a drag does, while a single tap places
// nothing.
INSTANTIATE_TEST_SUITE_P(Explore, ExploreMenuGesture,
                         ::testing::Values(GestureCase{"LongPress", GestureCase::kLongPress, true, 0},
                                           GestureCase{"Tap", GestureCase::kTap, false, 0},
                                           GestureCase{"DoubleTap", GestureCase::kDoubleTap, false, 1},
                                           GestureCase{"Drag", GestureCase::kDrag, false, 1}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(ExploreMenu, ATapRightAfterALongPressIsNoDoubleTap) {
    EmojiGame emoji;
    const TypeEmoji base = TypeEmoji::u1f600;
    ASSERT_TRUE(emoji.Game().Engine().LongPress(EmojiGame::SlotPath(base), 0.8));
    ASSERT_TRUE(Explore(emoji).Owner().ActiveSelf());
    // Closed at once and the piece tapped within the double tap's time of the long press's release.
    Explore(emoji).Close();
    // If the long press's release had been stored as a first tap, this one would complete a double
    // tap, and a piece would come out as in the DoubleTap case above.
    ASSERT_TRUE(emoji.Game().Tap(EmojiGame::SlotPath(base)));
    emoji.Game().Wait(0.3);
    EXPECT_TRUE(emoji.Controller().ListElement.empty()) << "the long press's release counted as a tap";
    // A drag after a long press moves nothing out of the menu.
    ASSERT_TRUE(emoji.Game().Engine().LongPress(EmojiGame::SlotPath(base), 0.8));
    Explore(emoji).Close();
    // The held press must not leave the piece stuck: once the page is closed, a new drag takes it
    // out, and the workspace goes from no pieces to one.
    EXPECT_NE(emoji.PlaceOnWorkspace(base, 540, 500), nullptr);
    EXPECT_EQ(emoji.Controller().ListElement.size(), 1u) << "a fresh press drags again";
}

TEST(ExploreMenu, ThePageCountsTheMadeMixesAndMarksTheUnmadeOnes) {
    EmojiGame emoji;
    const auto [target, dragged] = emoji.NextListedPair();
    ASSERT_NE(target, TypeEmoji::none);
    ASSERT_TRUE(emoji.MakeEmoji(target, dragged));
    const std::vector<TypeEmoji> partners = ListedPartners(emoji, target);
    // With two partners or more there is at least one unmade mix beside the made one, so the loop
    // below meets both kinds of card.
    ASSERT_GE(partners.size(), 2u);

    ASSERT_TRUE(emoji.Game().Engine().LongPress(EmojiGame::SlotPath(target), 0.8));
    emoji.Game().Frames(2);
    Emoji::PanelExplore& explore = Explore(emoji);
    ASSERT_TRUE(explore.Owner().ActiveSelf());
    // The total covers every listed partner, those on locked pages included, which is why it is
    // compared with ListedPartners() and not with the reachable mixes.
    EXPECT_EQ(emoji.Game().TextOf("PanelExplore/TxtCount"), "1 of " + std::to_string(partners.size()) + " made");
    ASSERT_EQ(explore.Mixes().size(), partners.size());
    // A made mix's card takes the tap and does nothing with it.
    const std::size_t pieces = emoji.Controller().ListElement.size();
    ASSERT_TRUE(emoji.Game().Tap(CellPath(dragged)));
    emoji.Game().Wait(0.3);
    EXPECT_TRUE(explore.Owner().ActiveSelf());
    EXPECT_EQ(emoji.Controller().ListElement.size(), pieces) << "a made mix laid its pieces out";
    for (TypeEmoji partner : partners) {
        SCOPED_TRACE(std::string(Emoji::GetName(partner)));
        const std::string cell = CellPath(partner);
        ASSERT_TRUE(Shown(emoji, cell));
        // On this fresh save the pair made above is the one made mix of `target`, so its card
        // belongs to `dragged` and the rest are unmade.
        const bool made = partner == dragged;
        // The ask sign needs a mix that is both unmade and reachable. An unmade mix on an extra
        // page still has its silhouette, but no ask sign.
        EXPECT_EQ(Shown(emoji, cell + "/Ask"), !made && Emoji::PageOfEmoji(emoji.Datas().Catalogues, partner) < 4);
        EXPECT_EQ(Shown(emoji, cell + "/Silhouette"), !made);
        EXPECT_TRUE(Shown(emoji, cell + "/Badge"));
    }
}

TEST(ExploreMenu, AMixWithAPieceOnALockedPageShowsAPadlockAndLaysNothingOut) {
    EmojiGame emoji;
    const TypeEmoji base = TypeEmoji::u1f600;
    ASSERT_TRUE(emoji.Game().Engine().LongPress(EmojiGame::SlotPath(base), 0.8));
    emoji.Game().Frames(2);
    Emoji::PanelExplore& explore = Explore(emoji);
    // A first launch has none of the extra pages: their emojis' mixes wait behind a padlock.
    const auto locked = std::find_if(explore.Mixes().begin(), explore.Mixes().end(), [](const Mix& mix) { return mix.page >= 4; });
    ASSERT_NE(locked, explore.Mixes().end());
    EXPECT_FALSE(locked->open);
    const std::string cell = CellPath(locked->partner);
    EXPECT_TRUE(Shown(emoji, cell + "/Padlock"));
    EXPECT_FALSE(Shown(emoji, cell + "/Ask"));
    // Scrolled to its row, and tapped.
    const auto index = static_cast<float>(locked - explore.Mixes().begin());
    // The cells fill row by row, so the index divided by the column count, rounded down, is the
    // row: with 4 columns, index 9 would lie in row 2. Moving the content up by that many cell
    // heights and gaps brings the row to the top of the view, where a tap can reach it.
    const float row = std::floor(index / static_cast<float>(explore.columns));
    explore.content.Get()->Transform().SetAnchoredPosition({0, row * (explore.cellSize.y + explore.spacing.y)});
    emoji.Game().Frames(2);
    ASSERT_TRUE(emoji.Game().Tap(cell));
    emoji.Game().Wait(0.3);
    EXPECT_TRUE(explore.Owner().ActiveSelf());
    EXPECT_TRUE(emoji.Controller().ListElement.empty()) << "a piece of a locked page came out";
}

TEST(ExploreMenu, DuringTheTutorialAHeldPieceOpensNothing) {
    emoji_test::EmojiGameOptions options;
    // Without the finished tutorial's flag in the save, the game starts with the tutorial running.
    options.tutorialDone = false;
    EmojiGame emoji(options);
    emoji.Game().Wait(0.5);
    // The emoji the tutorial's first step has the player drag: the guide's hole lets it be pressed.
    ASSERT_TRUE(emoji.Game().Engine().LongPress(EmojiGame::SlotPath(TypeEmoji::u1f9d0), 0.8));
    emoji.Game().Wait(0.3);
    EXPECT_FALSE(Explore(emoji).Owner().ActiveSelf());
}

TEST(ExploreMenu, TappingAnUnmadeMixLaysBothPiecesOutAndTheyMerge) {
    EmojiGame emoji;
    const TypeEmoji base = TypeEmoji::u1f600;
    const std::vector<TypeEmoji> partners = ListedPartners(emoji, base);
    // An unmade partner of the first pages, another emoji than the base.
    const auto partner = std::find_if(partners.begin(), partners.end(), [&](TypeEmoji other) {
        // The base is left out so that two different emojis are laid out, and the extra pages
        // because a tap on a locked mix lays nothing out.
        return other != base && Emoji::PageOfEmoji(emoji.Datas().Catalogues, other) < 4;
    });
    ASSERT_NE(partner, partners.end());
    ASSERT_TRUE(emoji.Game().Engine().LongPress(EmojiGame::SlotPath(base), 0.8));
    emoji.Game().Frames(2);
    ASSERT_TRUE(emoji.Game().Tap(CellPath(*partner)));
    emoji.Game().Wait(0.3);

    EXPECT_FALSE(Explore(emoji).Owner().ActiveSelf()) << "the page closes on the workspace";
    Emoji::GameController& game = emoji.Controller();
    ASSERT_EQ(game.ListElement.size(), 2u);
    Element* first = game.ListElement[0].Get();
    Element* second = game.ListElement[1].Get();
    ASSERT_TRUE(first && second);
    // Compared as multisets, because which of the two comes first depends on the listed order of
    // the pair, not on which one was the base.
    EXPECT_EQ((std::multiset<TypeEmoji>{first->TypeEmoji, second->TypeEmoji}), (std::multiset<TypeEmoji>{base, *partner}));
    const engine::Rect area = game.transformParentElementMerge.Get()->Parent()->Transform().WorldRect();
    for (Element* piece : {first, second}) {
        EXPECT_EQ(piece->Owner().Parent(), game.transformParentElementMerge.Get());
        EXPECT_TRUE(piece->Owner().CompareTag(Element::kTagWorkspace));
        const engine::Rect rect = piece->Transform().WorldRect();
        // A piece lies inside when its overlap with the area is as large as the piece itself, give
        // or take half a unit. A piece 200 wide that sticks out by 10 overlaps by 190, less than
        // 199.5, and fails.
        EXPECT_TRUE(area.Intersect(rect).w >= rect.w - 0.5f && area.Intersect(rect).h >= rect.h - 0.5f)
            << GetName(piece->TypeEmoji) << " lies off the workspace";
    }
    const engine::Rect overlap = first->Transform().WorldRect().Intersect(second->Transform().WorldRect());
    // Up to one square unit of overlap is let through, so that rounding at touching edges doesn't
    // fail the test.
    EXPECT_LE(overlap.w * overlap.h, 1.0f) << "the two pieces lie apart";
    EXPECT_TRUE(emoji.MenuPiece(base)->Owner().CompareTag(Element::kTagMenu)) << "the menu keeps its piece";

    // The player makes it: the second laid out is the target, the first is dropped on it.
    emoji.DropOnto(*first, *second);
    // Checked straight after the drop, while the merge is still waiting for its picture; after
    // WaitForMerges() there would be nothing left to count.
    ASSERT_EQ(game.MergesInFlight(), 1) << "the laid-out pair did not start a merge";
    ASSERT_TRUE(emoji.WaitForMerges());
    EXPECT_TRUE(emoji.Datas().CheckEmojisAlreadyExist(base, *partner));
}

TEST(ExploreLibrary, TheLibraryButtonOpensEveryEmojiThenOneEmojisMixesAndBackLeadsOut) {
    EmojiGame emoji;
    ASSERT_TRUE(emoji.Game().Tap("ButtonRow/BtnMenu"));
    emoji.Game().Wait(0.5);
    ASSERT_TRUE(Shown(emoji, "PanelLibrary/BtnExplore"));
    ASSERT_TRUE(emoji.Game().Tap("PanelLibrary/BtnExplore"));
    emoji.Game().Frames(2);
    Emoji::PanelExplore& explore = Explore(emoji);
    ASSERT_TRUE(explore.Owner().ActiveSelf());
    EXPECT_TRUE(explore.ShowingPicker());
    // Every emoji of the four first pages is there (no extra page is open yet).
    for (int page = 0; page < 4; ++page) {
        for (const auto& [type, glyph] : emoji.Datas().Catalogues.Page(page)->Datas) {
            // CellOf() is asked instead of the screen, since most of a long list may be scrolled
            // out of view.
            EXPECT_NE(explore.CellOf(type), nullptr) << GetName(type);
        }
    }
    // The total counts each pair of the open pages once.
    std::vector<TypeEmoji> open;
    for (int page = 0; page < 4; ++page) {
        for (const auto& [type, glyph] : emoji.Datas().Catalogues.Page(page)->Datas) open.push_back(type);
    }
    std::size_t pairs = 0;
    for (std::size_t i = 0; i < open.size(); ++i) {
        // Starting at `i` takes each unordered pair once and keeps an emoji's mix with itself:
        // three open emojis give 6 checks, not 9.
        for (std::size_t j = i; j < open.size(); ++j) {
            // The "or" yields true or false, which adds 1 or 0, so a pair listed in both
            // directions still counts once.
            pairs += emoji.Controller().HasPicture(open[i], open[j]) || emoji.Controller().HasPicture(open[j], open[i]);
        }
    }
    EXPECT_EQ(emoji.Game().TextOf("PanelExplore/TxtCount"), "Pick an emoji: 0 of " + std::to_string(pairs) + " mixes made");
    // An emoji of the first row, in view as the page opens.
    const TypeEmoji base = Emoji::MenuOrder(emoji.Datas().Catalogues)[2];
    // This total differs in scope from the one above: it takes in partners on locked pages, while
    // the picker's total counts pairs whose two emojis are both on open pages.
    const std::size_t listed = ListedPartners(emoji, base).size();
    EXPECT_EQ(emoji.Game().TextOf(CellPath(base) + "/Caption"), "0/" + std::to_string(listed));

    ASSERT_TRUE(emoji.Game().Tap(CellPath(base)));
    emoji.Game().Frames(2);
    EXPECT_FALSE(explore.ShowingPicker());
    EXPECT_EQ(explore.Base(), base);
    EXPECT_EQ(emoji.Game().TextOf("PanelExplore/TxtCount"), "0 of " + std::to_string(listed) + " made");

    // Back goes one step at a time: from the mixes to the list of emojis, then out to the library.
    // Opened by a long press, the page has no such list to return to.
    ASSERT_TRUE(emoji.Game().Tap("PanelExplore/BtnBack"));
    emoji.Game().Frames(2);
    EXPECT_TRUE(explore.ShowingPicker()) << "back leads to the emoji it was picked on";
    ASSERT_TRUE(emoji.Game().Tap("PanelExplore/BtnBack"));
    emoji.Game().Frames(2);
    EXPECT_FALSE(explore.Owner().ActiveSelf());
    EXPECT_TRUE(emoji.Controller().panelLibrary.Get()->Owner().ActiveSelf()) << "the library stays open under it";

    // A mix taken from the library closes the library too.
    ASSERT_TRUE(emoji.Game().Tap("PanelLibrary/BtnExplore"));
    emoji.Game().Frames(2);
    ASSERT_TRUE(emoji.Game().Tap(CellPath(base)));
    emoji.Game().Frames(2);
    ASSERT_FALSE(explore.Mixes().empty());
    // The first mix in menu order has to be unmade and on an open page, or the tap would lay
    // nothing out. Nothing has been made in this game, and the first pages come first in the
    // order.
    ASSERT_TRUE(emoji.Game().Tap(CellPath(explore.Mixes().front().partner)));
    emoji.Game().Wait(0.3);
    EXPECT_FALSE(explore.Owner().ActiveSelf());
    EXPECT_FALSE(emoji.Controller().panelLibrary.Get()->Owner().ActiveSelf());
    EXPECT_EQ(emoji.Controller().ListElement.size(), 2u);
}

TEST(ExploreSurpriseButton, EachTapLaysOutAListedUnmadePairThatMerges) {
    EmojiGame emoji;
    Emoji::GameController& game = emoji.Controller();
    // One made pair: the surprise never offers it again.
    const auto [madeTarget, madeDragged] = emoji.NextListedPair();
    ASSERT_TRUE(emoji.MakeEmoji(madeTarget, madeDragged));
    // The workspace is emptied so that the two pieces counted in each round are the surprise's
    // own.
    game.ClearAllElementClone();
    // The pair is random, so several rounds are drawn to give a made or locked pair a chance to
    // show up.
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(emoji.Game().Tap("ButtonRow/BtnSurprise"));
        emoji.Game().Wait(0.3);
        ASSERT_EQ(game.ListElement.size(), 2u);
        // The first piece laid out is the one to drag and the second is the target. The order
        // matters, because HasPicture() is asked with the target first, the direction in which the
        // merge looks the pair up.
        const TypeEmoji dragged = game.ListElement[0].Get()->TypeEmoji;
        const TypeEmoji target = game.ListElement[1].Get()->TypeEmoji;
        EXPECT_TRUE(game.HasPicture(target, dragged)) << GetName(target) << " + " << GetName(dragged);
        EXPECT_FALSE(emoji.Datas().CheckEmojisAlreadyExist(target, dragged));
        EXPECT_LT(Emoji::PageOfEmoji(emoji.Datas().Catalogues, target), 4) << "no extra page is open";
        EXPECT_LT(Emoji::PageOfEmoji(emoji.Datas().Catalogues, dragged), 4);
        game.ClearAllElementClone();
        emoji.Game().Frames(2);
    }
    // This last pair is left on the workspace and merged, to show that a surprise pair works in
    // play and not just in the pair data.
    ASSERT_TRUE(emoji.Game().Tap("ButtonRow/BtnSurprise"));
    emoji.Game().Wait(0.3);
    ASSERT_EQ(game.ListElement.size(), 2u);
    emoji.DropOnto(*game.ListElement[0].Get(), *game.ListElement[1].Get());
    EXPECT_EQ(game.MergesInFlight(), 1) << "the surprise pair merges";
    EXPECT_TRUE(emoji.WaitForMerges());
}

}  // namespace
