#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace services {
class MemberDamage;
}

#include "emoji/EmojiMergeData.h"

namespace Emoji {

// The level record: the current level and the emojis made since the last level-up, oldest first.
// Entries are never null.
struct ElementDataMergeSuccessfully {
    std::int32_t Level = 1;
    std::vector<std::shared_ptr<EmojiMergeData>> Datas;

    ElementDataMergeSuccessfully() = default;

    // Equal when the levels match and the lists hold equal records in the same order.
    friend bool operator==(const ElementDataMergeSuccessfully& a, const ElementDataMergeSuccessfully& b);
};

void to_json(nlohmann::ordered_json& j, const ElementDataMergeSuccessfully& data);
void from_json(const nlohmann::ordered_json& j, ElementDataMergeSuccessfully& data);
// Member by member: a member of the wrong type is reported to `damage` and read as its default,
// the rest kept; throws only when `j` is not an object.
void from_json(const nlohmann::ordered_json& j, ElementDataMergeSuccessfully& data, services::MemberDamage& damage);

}  // namespace Emoji
