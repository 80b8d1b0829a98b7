#pragma once

#include <cstdint>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace services {
class MemberDamage;
}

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
// Member by member: a member of the wrong type is reported to `damage` and read as its default,
// the rest kept; throws only when `j` is not an object.
void from_json(const nlohmann::ordered_json& j, ElementDataMergeSuccessfully& data, services::MemberDamage& damage);

}  // namespace Little
