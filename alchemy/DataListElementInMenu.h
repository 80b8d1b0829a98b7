#pragma once

#include <nlohmann/json_fwd.hpp>

namespace services {
class MemberDamage;
}

#include "alchemy/TypeElement.h"
#include "platform/engine/ordered_map.h"

namespace Little {

// The elements placed in the side menu, in menu order (key equals value).
struct DataListElementInMenu {
    engine::OrderedMap<TypeElement, TypeElement> Datas;

    // The starting menu: Air, Earth, Fire, Water.
    DataListElementInMenu();

    friend bool operator==(const DataListElementInMenu&, const DataListElementInMenu&) = default;
};

void to_json(nlohmann::ordered_json& j, const DataListElementInMenu& data);
void from_json(const nlohmann::ordered_json& j, DataListElementInMenu& data);
// Member by member: a member of the wrong type is reported to `damage` and read as its default,
// the rest kept; throws only when `j` is not an object.
void from_json(const nlohmann::ordered_json& j, DataListElementInMenu& data, services::MemberDamage& damage);

}  // namespace Little
