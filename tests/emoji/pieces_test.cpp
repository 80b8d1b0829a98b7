// Pieces under a player's fingers: double taps that copy, refused pairs that step apart, and the
// earlier picture that floats up over the pieces. Every touch goes through the real pointer feed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "emoji/Element.h"
#include "emoji/ElementMergeFail.h"
#include "emoji/FreeSpot.h"
#include "emoji/GameController.h"
#include "emoji/PrefabDatas.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/world.h"
#include "tests/emoji/emoji_game.h"

namespace {

using Emoji::Element;
using Emoji::TypeEmoji;
using emoji_test::EmojiGame;

struct DoubleTapCase {
    const char* name;
    bool onWorkspace;  // the piece tapped lies on the workspace (else it sits in its menu slot)
    double gap;        // seconds from the first release to the second
    bool copies;
};

class EmojiDoubleTap : public ::testing::TestWithParam<DoubleTapCase> {};

TEST_P(EmojiDoubleTap, TwoQuickTapsCopyThePieceAndSlowOnesDoNot) {
    const DoubleTapCase& tap = GetParam();
    EmojiGame emoji;
    Emoji::GameController& game = emoji.Controller();
    const TypeEmoji emoji1 = TypeEmoji::u1f600;
    std::string path = EmojiGame::SlotPath(emoji1);
    Element* original = emoji.MenuPiece(emoji1);
    if (tap.onWorkspace) {
        original = emoji.PlaceOnWorkspace(emoji1, 300, 500);
        path = "Workspace/Pieces/" + path;
    }
    ASSERT_NE(original, nullptr);
    const std::size_t before = game.ListElement.size();
    const engine::Vec3 originalPlace = original->Transform().LocalPosition();

    ASSERT_TRUE(emoji.Game().Engine().DoubleTap(path, tap.gap));
    emoji.Game().Wait(0.3);

    ASSERT_EQ(game.ListElement.size(), before + (tap.copies ? 1 : 0));
    if (!tap.copies) return;
    Element* copy = game.ListElement.back().Get();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, original);
    EXPECT_EQ(copy->TypeEmoji, emoji1);
    EXPECT_EQ(copy->Owner().Parent(), game.transformParentElementMerge.Get()) << "the copy is a workspace piece";
    EXPECT_TRUE(copy->Owner().CompareTag(Element::kTagWorkspace));
    EXPECT_TRUE(copy->isDrangUp);
    EXPECT_FLOAT_EQ(copy->Transform().LocalScale().x, 1) << "the copy has popped in";
    const engine::Vec3 place = copy->Transform().LocalPosition();
    if (tap.onWorkspace) {
        // Beside the original, 50 to the right while that stays left of the middle.
        EXPECT_FLOAT_EQ(place.x, originalPlace.x + 50);
        EXPECT_FLOAT_EQ(place.y, originalPlace.y);
    } else {
        EXPECT_FLOAT_EQ(place.x, -15);
        EXPECT_FLOAT_EQ(place.y, 437);
        EXPECT_EQ(emoji.MenuPiece(emoji1), original) << "a menu piece stays in its slot";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, EmojiDoubleTap,
    ::testing::Values(DoubleTapCase{"MenuQuick", false, 0.12, true}, DoubleTapCase{"MenuSlow", false, 0.35, false},
                      DoubleTapCase{"WorkspaceQuick", true, 0.12, true},
                      DoubleTapCase{"WorkspaceSlow", true, 0.35, false}),
    [](const auto& param) { return std::string(param.param.name); });

// Two first-page emojis that the pair data does not list together: a drop of one onto the other is
// refused without a picture.
std::pair<TypeEmoji, TypeEmoji> UnlistedPair(EmojiGame& emoji) {
    std::vector<TypeEmoji> page;
    for (const auto& [type, glyph] : emoji.Datas().Catalogues.DataEmoji.Datas) page.push_back(type);
    for (TypeEmoji first : page) {
        for (TypeEmoji second : page) {
            std::string url;
            if (first != second && !emoji.Controller().CanLoadEmojiTexture(first, second, url)) return {first, second};
        }
    }
    return {TypeEmoji::none, TypeEmoji::none};
}

struct Point {
    float x, y;  // canvas units, from the top-left
};

struct RefusalCase {
    const char* name;
    Point target;
    std::vector<Point> others;  // pieces already lying around the target
};

class EmojiRefusal : public ::testing::TestWithParam<RefusalCase> {};

// Whatever lies around it, the refused piece ends beside its target: on the workspace, covering no
// piece, and the target stays where it was.
TEST_P(EmojiRefusal, TheRefusedPieceStepsOffItsTargetToAFreePlaceOnTheWorkspace) {
    const RefusalCase& refusal = GetParam();
    EmojiGame emoji;
    Emoji::GameController& game = emoji.Controller();
    const auto [targetType, draggedType] = UnlistedPair(emoji);
    if (targetType == TypeEmoji::none) GTEST_SKIP() << "every first-page pair has a picture";
    // The pieces around are all one first-page emoji that is neither of the pair.
    TypeEmoji around = TypeEmoji::none;
    for (const auto& [type, glyph] : emoji.Datas().Catalogues.DataEmoji.Datas) {
        if (type != targetType && type != draggedType) around = type;
    }
    std::vector<Element*> others;
    for (const Point& at : refusal.others) {
        Element* other = emoji.PlaceOnWorkspace(around, at.x, at.y);
        ASSERT_NE(other, nullptr);
        others.push_back(other);
    }
    Element* target = emoji.PlaceOnWorkspace(targetType, refusal.target.x, refusal.target.y);
    Element* dragged = emoji.PlaceOnWorkspace(draggedType, 540, 300);
    ASSERT_TRUE(target && dragged);
    const std::size_t pieces = game.ListElement.size();
    ASSERT_EQ(pieces, refusal.others.size() + 2) << "a piece was dropped onto another while setting up";
    const engine::Vec2 targetAt = target->Transform().WorldRect().Center();

    emoji.DropOnto(*dragged, *target);
    EXPECT_EQ(game.numberOfFailedMerges, 1) << "the pair is refused";
    emoji.Game().Wait(1.0);

    ASSERT_EQ(game.ListElement.size(), pieces);
    EXPECT_EQ(dragged->Owner().Parent(), game.transformParentElementMerge.Get());
    const engine::Rect area = game.transformParentElementMerge.Get()->Parent()->Transform().WorldRect();
    const engine::Rect mine = dragged->Transform().WorldRect();
    EXPECT_TRUE(mine.x >= area.x - 0.5f && mine.y >= area.y - 0.5f && mine.x + mine.w <= area.x + area.w + 0.5f &&
                mine.y + mine.h <= area.y + area.h + 0.5f)
        << "the refused piece left the workspace";
    const engine::Vec2 targetNow = target->Transform().WorldRect().Center();
    EXPECT_NEAR(targetNow.x, targetAt.x, 0.5f) << "the target stays put";
    EXPECT_NEAR(targetNow.y, targetAt.y, 0.5f);
    for (const auto& entry : game.ListElement) {
        const Element* piece = entry.Get();
        ASSERT_NE(piece, nullptr);
        if (piece == dragged) continue;
        const engine::Rect theirs = piece->Transform().WorldRect();
        const engine::Rect overlap = mine.Intersect(theirs);
        EXPECT_LE(overlap.w * overlap.h, 1.0f) << "the refused piece covers " << GetName(piece->TypeEmoji);
    }
}

std::vector<Point> RingAround(Point centre, float distance) {
    std::vector<Point> ring;
    for (int i = -1; i <= 1; ++i) {
        for (int j = -1; j <= 1; ++j) {
            if (i != 0 || j != 0) ring.push_back({centre.x + distance * static_cast<float>(i), centre.y + distance * static_cast<float>(j)});
        }
    }
    return ring;
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, EmojiRefusal,
    ::testing::Values(RefusalCase{"Alone", {540, 560}, {}},
                      RefusalCase{"RingedByPieces", {540, 560}, RingAround({540, 560}, 150)},
                      RefusalCase{"AtTheLeftEdge", {110, 560}, {}},
                      RefusalCase{"InTheTopCornerWithNeighbours", {110, 310}, {{260, 310}, {110, 460}}}),
    [](const auto& param) { return std::string(param.param.name); });

struct SpotCase {
    const char* name;
    engine::Vec2 wanted;
    std::vector<engine::Rect> taken;
    // Where the spot must be: free of every rect (else the least covered), inside the bounds, and no
    // farther from `wanted` than this.
    float farthest;
};

class EmojiFreeSpot : public ::testing::TestWithParam<SpotCase> {};

TEST_P(EmojiFreeSpot, TheSpotIsInsideFreeAndNear) {
    const SpotCase& spot = GetParam();
    const engine::Rect bounds{0, 0, 1000, 600};
    const engine::Vec2 size{140, 140};
    const engine::Vec2 at = Emoji::FreeSpotNear(spot.wanted, size, bounds, spot.taken, 35);
    const engine::Rect rect{at.x - 70, at.y - 70, 140, 140};
    EXPECT_GE(rect.x, bounds.x);
    EXPECT_GE(rect.y, bounds.y);
    EXPECT_LE(rect.x + rect.w, bounds.x + bounds.w);
    EXPECT_LE(rect.y + rect.h, bounds.y + bounds.h);
    float cover = 0;
    for (const engine::Rect& other : spot.taken) {
        const engine::Rect overlap = rect.Intersect(other);
        cover += overlap.w * overlap.h;
    }
    float leastPossible = 0;
    if (std::string(spot.name) == "FullWorkspace") leastPossible = 140 * 140;  // every place is covered whole
    EXPECT_LE(cover, leastPossible) << "at (" << at.x << ", " << at.y << ")";
    EXPECT_LE((at - spot.wanted).Length(), spot.farthest) << "at (" << at.x << ", " << at.y << ")";
}

std::vector<engine::Rect> Tiles(const engine::Rect& bounds, float side) {
    std::vector<engine::Rect> tiles;
    for (float x = bounds.x; x < bounds.x + bounds.w; x += side) {
        for (float y = bounds.y; y < bounds.y + bounds.h; y += side) tiles.push_back({x, y, side, side});
    }
    return tiles;
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, EmojiFreeSpot,
    ::testing::Values(SpotCase{"NothingAroundStays", {500, 300}, {}, 0},
                      SpotCase{"BesideTheOneUnder", {500, 300}, {{430, 230, 140, 140}}, 141},
                      SpotCase{"OutsideIsPulledIn", {-50, 650}, {}, 171},
                      SpotCase{"PastAWall", {500, 300}, {{300, 0, 60, 600}, {430, 230, 140, 140}}, 141},
                      SpotCase{"FullWorkspace", {500, 300}, Tiles({0, 0, 1000, 600}, 50), 1200}),
    [](const auto& param) { return std::string(param.param.name); });

// The picture a refused made pair shows floats over both pieces, the one just dropped included.
TEST(EmojiRefusalPicture, TheEarlierPictureIsDrawnAboveTheDroppedPiece) {
    emoji_test::EmojiGameOptions options;
    options.screen = true;  // the picture needs textures
    EmojiGame emoji(options);
    auto [target, dragged] = emoji.NextListedPair();
    ASSERT_TRUE(emoji.MakeEmoji(target, dragged));
    Element* a = emoji.PlaceOnWorkspace(target, 380, 500);
    Element* b = emoji.PlaceOnWorkspace(dragged, 700, 500);
    ASSERT_TRUE(a && b);
    emoji.DropOnto(*b, *a);
    // Draw order is the order of a walk down the tree: later is drawn over earlier.
    int order = 0, pictureAt = -1, droppedAt = -1, targetAt = -1;
    const std::function<void(const engine::GameObject&)> walk = [&](const engine::GameObject& object) {
        if (object.ActiveInHierarchy() && object.GetComponent<Emoji::ElementMergeFail>()) pictureAt = order;
        if (&object == &b->Owner()) droppedAt = order;
        if (&object == &a->Owner()) targetAt = order;
        ++order;
        for (const auto& child : object.Children()) walk(*child);
    };
    for (const auto& root : emoji.Game().GetWorld().Roots()) walk(*root);
    ASSERT_GE(pictureAt, 0) << "no picture floats up";
    EXPECT_GT(pictureAt, droppedAt) << "the dropped piece hides the picture";
    EXPECT_GT(pictureAt, targetAt) << "the target hides the picture";
}

}  // namespace
