#pragma once

#include <nlohmann/json_fwd.hpp>

#include "emoji/Recipe.h"
#include "platform/services/stored_binary.h"

namespace Emoji {

// One made emoji: the complete PNG file of its mixed picture and the pair that made it. The picture
// of an emoji made in this run is held here; one loaded from the save store stays there until a
// screen reads it (ByteIcon.Read), so a library of thousands opens without its pictures in memory.
struct EmojiMergeData {
    services::StoredBinary ByteIcon;
    Emoji::Recipe recipes;

    friend bool operator==(const EmojiMergeData&, const EmojiMergeData&) = default;
};

// ByteIcon is written as a JSON binary value, which the save store keeps apart from the text.
void to_json(nlohmann::ordered_json& j, const EmojiMergeData& data);
void from_json(const nlohmann::ordered_json& j, EmojiMergeData& data);

}  // namespace Emoji
