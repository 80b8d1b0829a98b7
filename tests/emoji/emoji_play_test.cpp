// The Emoji play screen as a player meets it: pieces, merges with real pictures from the server.
#include <gtest/gtest.h>

#include "emoji/Element.h"
#include "emoji/GameController.h"
#include "emoji/PrefabDatas.h"
#include "platform/engine/game_object.h"
#include "tests/emoji/emoji_game.h"

namespace {

using Emoji::TypeEmoji;
using emoji_test::EmojiGame;
using emoji_test::EmojiGameOptions;

TEST(EmojiScreen, FirstPageWithPiecesOnTheWorkspace) {
    EmojiGameOptions options;
    options.screen = true;
    EmojiGame emoji(options);
    auto [a, b] = emoji.NextListedPair();
    ASSERT_NE(emoji.PlaceOnWorkspace(a, 380, 600), nullptr);
    ASSERT_NE(emoji.PlaceOnWorkspace(b, 700, 500), nullptr);
    EXPECT_EQ(emoji.Controller().ListElement.size(), 2u);
    emoji.Game().Wait(0.5);
    emoji.Game().Screenshot("/tmp/emoji_first_page.png");
}

}  // namespace
