#pragma once

#include <nlohmann/json_fwd.hpp>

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

}  // namespace Little
