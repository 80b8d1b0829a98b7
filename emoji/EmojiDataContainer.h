#pragma once

#include <string>

#include "emoji/TypeEmoji.h"
#include "platform/engine/ordered_map.h"

namespace Emoji {

// One menu category: its base emojis in menu order, each with its picture. The picture is the emoji's
// UTF-8 text, which the renderer draws with the colour-emoji font.
struct EmojiDataContainer {
    engine::OrderedMap<TypeEmoji, std::string> Datas;

    friend bool operator==(const EmojiDataContainer&, const EmojiDataContainer&) = default;
};

}  // namespace Emoji
