#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "emoji/Recipe.h"
#include "emoji/TypeEmoji.h"

namespace Emoji {

// The hint search: it walks the menu's slots pair by pair from where the last hint stopped, and
// proposes the first pair that has a picture, was not made and was not proposed in this pass. The
// remembered column restarts every row at the remembered column, not at 0, so a pass moves forward
// through the slots. When nothing new is left, the first proposal of the pass comes again and a new
// pass begins. `u1f9d0` is never proposed.
class HintSearch {
  public:
    struct Hint {
        Recipe pair;
        std::string url;
    };
    using Made = std::function<bool(TypeEmoji, TypeEmoji)>;
    using Picture = std::function<bool(TypeEmoji, TypeEmoji, std::string& url)>;
    // Whether the pair has a picture, asked of every pair the search passes; `picture` gives the
    // address of the one it takes.
    using HasPicture = std::function<bool(TypeEmoji, TypeEmoji)>;

    // The next hint for the slots' emojis (menu order), or nothing when no pair ever had a picture.
    std::optional<Hint> Next(const std::vector<TypeEmoji>& slots, const Made& made, const HasPicture& hasPicture,
                             const Picture& picture);

    // `CheckEmojisHadSuggested`: the pair was proposed in this pass, in either order.
    bool CheckEmojisHadSuggested(const Recipe& recipeNew) const;

    int indexEmojiI = 0;
    int indexEmojiJ = 0;
    std::vector<Recipe> listRecipeEmojiHint;
};

}  // namespace Emoji
