// The Emoji play screen as a player meets it: the menu pages and pieces lifted onto the workspace.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "emoji/Element.h"
#include "emoji/GameController.h"
#include "emoji/PrefabDatas.h"
#include "platform/engine/game_object.h"
#include "tests/emoji/emoji_game.h"

namespace {

using Emoji::Element;
using Emoji::TypeEmoji;
using emoji_test::EmojiGame;
using emoji_test::EmojiGameOptions;

// Screenshots for looking at the screens go to $MIXMERGE_SCREENSHOT_DIR when it is set.
void Shoot(EmojiGame& emoji, const std::string& name) {
    const char* dir = std::getenv("MIXMERGE_SCREENSHOT_DIR");
    if (dir && *dir) emoji.Game().Screenshot(std::string(dir) + "/" + name + ".png");
}

TEST(EmojiScreen, PiecesLiftedFromTheMenuStayOnTheWorkspaceAndTheSlotRefills) {
    EmojiGameOptions options;
    options.screen = true;
    EmojiGame emoji(options);
    auto [a, b] = emoji.NextListedPair();
    const Element* firstPiece = emoji.MenuPiece(a);
    Element* lifted = emoji.PlaceOnWorkspace(a, 380, 600);
    ASSERT_EQ(lifted, firstPiece);
    ASSERT_NE(emoji.PlaceOnWorkspace(b, 700, 500), nullptr);
    ASSERT_EQ(emoji.Controller().ListElement.size(), 2u);
    EXPECT_EQ(lifted->Owner().Parent(), emoji.Controller().transformParentElementMerge.Get());
    EXPECT_TRUE(lifted->Owner().CompareTag(Element::kTagWorkspace));
    EXPECT_TRUE(lifted->isDrangUp);
    Element* refill = emoji.MenuPiece(a);
    ASSERT_NE(refill, nullptr);
    EXPECT_NE(refill, lifted) << "the slot makes a new piece when its piece leaves";
    EXPECT_TRUE(refill->Owner().CompareTag(Element::kTagMenu));
    emoji.Game().Wait(0.5);
    Shoot(emoji, "emoji_first_page");
}

}  // namespace
