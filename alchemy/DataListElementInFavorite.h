#pragma once

#include <nlohmann/json_fwd.hpp>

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

}  // namespace Little
