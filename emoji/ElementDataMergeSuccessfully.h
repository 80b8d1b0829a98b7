#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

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

}  // namespace Emoji
