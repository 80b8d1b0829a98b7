#pragma once

#include <array>
#include <string>

#include "emoji/EmojiDataContainer.h"
#include "emoji/TypeEmoji.h"
#include "emoji/TypeMenu.h"

namespace Emoji {

// The eight menu catalogues, in page order, as the data holder keeps them.
struct EmojiCatalogues {
    EmojiDataContainer DataEmoji;
    EmojiDataContainer DataAnimal;
    EmojiDataContainer DataFood;
    EmojiDataContainer DataSpecial;
    EmojiDataContainer DataEmojiNew1;
    EmojiDataContainer DataEmojiNew2;
    EmojiDataContainer DataEmojiNew3;
    EmojiDataContainer DataEmojiNew4;

    // Page 0 to 7 (TypeMenu value); null outside.
    const EmojiDataContainer* Page(int index) const;
    EmojiDataContainer* Page(int index);

    // The picture of a base emoji, looked up as the information popup does: DataAnimal, DataEmoji,
    // DataFood, DataSpecial, then the four extra pages. Null when no catalogue holds it.
    const std::string* FindPicture(TypeEmoji typeEmoji) const;
};

// Reads {"pages": [{"page": "Emoji", "emojis": ["u1f9d0", ...]}, ...]}: eight pages in TypeMenu order.
// An emoji may appear once in all pages together (the menu keeps one slot per emoji). Any fault gives
// empty catalogues and an error line.
EmojiCatalogues ParseEmojiCatalogues(const std::string& text);
EmojiCatalogues LoadEmojiCatalogues(const std::string& path);

// The shipped catalogues, emoji/catalogues.json in the content folder.
EmojiCatalogues LoadShippedEmojiCatalogues();

}  // namespace Emoji
