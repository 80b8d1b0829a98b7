#pragma once

#include <cstdint>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "alchemy/TypeElement.h"

namespace Little {

// The level record: the current level and the results that count toward the next one, in merge order.
struct ElementDataMergeSuccessfully {
    std::int32_t Level = 1;
    std::vector<TypeElement> typeElements;

    ElementDataMergeSuccessfully() = default;

    friend bool operator==(const ElementDataMergeSuccessfully&,
                           const ElementDataMergeSuccessfully&) = default;
};

void to_json(nlohmann::ordered_json& j, const ElementDataMergeSuccessfully& data);
void from_json(const nlohmann::ordered_json& j, ElementDataMergeSuccessfully& data);

}  // namespace Little
