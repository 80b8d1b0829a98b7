#pragma once

#include <nlohmann/json_fwd.hpp>

namespace services {
class MemberDamage;
}

#include "alchemy/ElementDataAll.h"
#include "alchemy/TypeElement.h"
#include "alchemy/UserRecipesData.h"
#include "platform/engine/ordered_map.h"

namespace Little {

// The player's discoveries, stored whole.
struct DataUser {
    // Discovered elements in order of discovery (key equals value).
    engine::OrderedMap<TypeElement, TypeElement> AllElements;
    // Recipe progress of every catalogue element, in catalogue order.
    engine::OrderedMap<TypeElement, UserRecipesData> DataRecipes;

    // Both maps empty: the shape a stored record is read into.
    DataUser() = default;
    // A new player: the four basic elements known, no recipe found.
    explicit DataUser(const ElementDataAll& dataAll);

    friend bool operator==(const DataUser&, const DataUser&) = default;
};

void to_json(nlohmann::ordered_json& j, const DataUser& data);
void from_json(const nlohmann::ordered_json& j, DataUser& data);
// Member by member: a member of the wrong type is reported to `damage` and read as its default,
// the rest kept; throws only when `j` is not an object.
void from_json(const nlohmann::ordered_json& j, DataUser& data, services::MemberDamage& damage);

}  // namespace Little
