#pragma once

#include <cstdint>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "emoji/Recipe.h"

namespace Emoji {

// One made emoji: the complete PNG file of its mixed picture and the pair that made it.
struct EmojiMergeData {
    std::vector<std::uint8_t> ByteIcon;
    Emoji::Recipe recipes;

    friend bool operator==(const EmojiMergeData&, const EmojiMergeData&) = default;
};

// ByteIcon is written as a JSON binary value, which the save store keeps apart from the text.
void to_json(nlohmann::ordered_json& j, const EmojiMergeData& data);
void from_json(const nlohmann::ordered_json& j, EmojiMergeData& data);

}  // namespace Emoji
