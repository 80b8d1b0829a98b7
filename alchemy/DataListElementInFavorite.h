#pragma once

#include <nlohmann/json_fwd.hpp>

namespace services {
class MemberDamage;
}

#include "alchemy/TypeElement.h"
#include "platform/engine/ordered_map.h"

namespace Little {

// The favourite elements, in the order they were marked (key equals value).
struct DataListElementInFavorite {
    engine::OrderedMap<TypeElement, TypeElement> Datas;

    DataListElementInFavorite() = default;

    friend bool operator==(const DataListElementInFavorite&, const DataListElementInFavorite&) = default;
};

void to_json(nlohmann::ordered_json& j, const DataListElementInFavorite& data);
void from_json(const nlohmann::ordered_json& j, DataListElementInFavorite& data);
// Member by member: a member of the wrong type is reported to `damage` and read as its default,
// the rest kept; throws only when `j` is not an object.
void from_json(const nlohmann::ordered_json& j, DataListElementInFavorite& data, services::MemberDamage& damage);

}  // namespace Little
