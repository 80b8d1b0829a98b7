/*
 * Walks the grid of slot pairs from a remembered position and returns the next pair worth hinting,
 * together with its picture address. The position and the list of earlier proposals live on
 * between calls, so successive calls continue one pass until it runs dry.
 */
#include "emoji/HintSearch.h"

namespace Emoji {

bool HintSearch::CheckEmojisHadSuggested(const Recipe& recipeNew) const {
    for (const Recipe& recipe : listRecipeEmojiHint) {
        if (recipe.Same(recipeNew)) return true;
    }
    return false;
}

std::optional<HintSearch::Hint> HintSearch::Next(const std::vector<TypeEmoji>& slots, const Made& made,
                                                 const HasPicture& hasPicture, const Picture& picture) {
    const int n = static_cast<int>(slots.size());
    std::string url;
    for (int i = indexEmojiI; i < n; ++i) {
        for (int j = indexEmojiJ; j < n; ++j) {
            const TypeEmoji a = slots[static_cast<std::size_t>(i)];
            const TypeEmoji b = slots[static_cast<std::size_t>(j)];
            if (a == TypeEmoji::u1f9d0 || b == TypeEmoji::u1f9d0) continue;
            if (made(a, b) || CheckEmojisHadSuggested(Recipe(a, b))) continue;
            // The yes/no test comes first, so `picture` is asked here only about pairs that passed
            // it.
            if (!hasPicture(a, b) || !picture(a, b, url)) continue;
            // The position stays on the accepted pair; its entry in the list makes the next call
            // step past it.
            indexEmojiI = i;
            indexEmojiJ = j;
            listRecipeEmojiHint.emplace_back(a, b);
            return Hint{Recipe(a, b), url};
        }
    }
    // Nothing new: the pass starts again with its first proposal that still has a picture.
    for (const Recipe& recipe : listRecipeEmojiHint) {
        if (!picture(recipe.id1, recipe.id2, url)) continue;
        // Copied before the clear below, which destroys the element `recipe` refers to.
        Hint again{recipe, url};
        indexEmojiI = 0;
        indexEmojiJ = 0;
        listRecipeEmojiHint.clear();
        return again;
    }
    return std::nullopt;
}

}  // namespace Emoji
