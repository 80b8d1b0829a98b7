// Pieces under a player's fingers: double taps that copy, refused pairs that step apart, and the
// earlier picture that floats up over the pieces. Every touch goes through the real pointer feed.
#include <gtest/gtest.h>

#include <string>

#include "emoji/Element.h"
#include "emoji/GameController.h"
#include "emoji/PrefabDatas.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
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

}  // namespace
