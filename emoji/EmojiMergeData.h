#pragma once

#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace services {
class MemberDamage;
}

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
// Member by member: a member of the wrong type is reported to `damage` and read as its default,
// the rest kept; throws only when `j` is not an object.
void from_json(const nlohmann::ordered_json& j, EmojiMergeData& data, services::MemberDamage& damage);

// One entry of a list of made emojis: false (reported as `where`, "has no picture") for an entry
// that is not an object or whose ByteIcon is no picture, which no screen could show; otherwise
// read member by member into `data`.
bool ReadAlbumEntry(const nlohmann::ordered_json& entry, std::string_view where, EmojiMergeData& data,
                    services::MemberDamage& damage);

}  // namespace Emoji
