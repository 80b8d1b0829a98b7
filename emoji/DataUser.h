#pragma once

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace services {
class MemberDamage;
}

#include "emoji/EmojiMergeData.h"
#include "platform/engine/ordered_map.h"

namespace Emoji {

// Every emoji the player has made, under its key (target name then dragged name), in the order made.
// Entries are only ever added. A record is shared with the level record while its level lasts, hence
// the shared pointers; entries are never null.
struct DataUser {
    engine::OrderedMap<std::string, std::shared_ptr<EmojiMergeData>> AllElementMerge;

    DataUser() = default;

    // Equal when the same keys hold equal records in the same order.
    friend bool operator==(const DataUser& a, const DataUser& b);
};

void to_json(nlohmann::ordered_json& j, const DataUser& data);
void from_json(const nlohmann::ordered_json& j, DataUser& data);
// Member by member: a member of the wrong type is reported to `damage` and read as its default,
// the rest kept; throws only when `j` is not an object.
void from_json(const nlohmann::ordered_json& j, DataUser& data, services::MemberDamage& damage);

}  // namespace Emoji
