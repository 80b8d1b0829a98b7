#pragma once

#include <functional>
#include <optional>
#include <random>
#include <vector>

#include "emoji/EmojiCatalogues.h"
#include "emoji/PairData.h"
#include "emoji/Recipe.h"
#include "emoji/TypeEmoji.h"

namespace Emoji {

// What the explore page and the surprise pair read of the game: the pair data, the menu pages,
// which pairs the player made (either order) and which pages the player can take pieces from.
struct MixWorld {
    const PairData& pairs;
    const EmojiCatalogues& pages;
    std::function<bool(TypeEmoji, TypeEmoji)> made;
    std::function<bool(int page)> pageOpen;
};

// One listed mix of a base emoji.
struct Mix {
    TypeEmoji partner = TypeEmoji::none;
    int page = -1;      // the partner's menu page
    bool made = false;  // the player made this pair (either order)
    bool open = false;  // both pieces can be taken from open pages
};

// The menu page (0 to 7) whose catalogue lists the emoji, or -1.
int PageOfEmoji(const EmojiCatalogues& pages, TypeEmoji emoji);
// Every base emoji of the menu, page after page, in menu order.
std::vector<TypeEmoji> MenuOrder(const EmojiCatalogues& pages);

// A pair is listed when either emoji's entry lists the other: a drop one way or the other makes it.
bool IsListedPair(const PairData& pairs, TypeEmoji a, TypeEmoji b);
// The pair in the order whose drop makes it: the emoji whose entry lists it first (the target).
Recipe MergeOrder(const PairData& pairs, TypeEmoji a, TypeEmoji b);

// Every listed mix of `base`, its partners in menu order (the base itself too when it mixes with
// itself).
std::vector<Mix> MixesOf(const MixWorld& world, TypeEmoji base);

// A pair from an extra page the player unlocked weighs this much, against 1 for one of the four
// first pages: a player who unlocked a page gets to use it more.
inline constexpr double kUnlockedPageWeight = 3;

// A random listed pair, not made, both pieces on open pages, in merge order; nothing when every
// such pair is made.
std::optional<Recipe> PickSurprisePair(const MixWorld& world, std::mt19937& random);

}  // namespace Emoji
