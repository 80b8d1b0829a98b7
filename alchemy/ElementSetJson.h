#pragma once

// Stored form of the element sets (maps whose key equals the value), shared by the record files.
// Included only by .cpp files: it pulls in the full JSON header.

#include <nlohmann/json.hpp>

#include <string>

#include "alchemy/TypeElement.h"
#include "platform/engine/ordered_map.h"
#include "platform/services/bounded_json.h"

namespace Little {

using ElementSet = engine::OrderedMap<TypeElement, TypeElement>;

// {"Tier00_T01_Air": "Tier00_T01_Air", ...} in set order.
inline nlohmann::ordered_json ElementSetToJson(const ElementSet& set) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& [key, value] : set) j[std::string(TypeElementName(key))] = value;
    return j;
}

// The set stored in the object `j` (member `member` of its record). An entry that names no element
// or maps elsewhere is damage: reported to `damage` and left out, the other entries kept. None is a
// name of the enum but no element: a set holding it would send look-ups past the catalogue.
inline ElementSet ElementSetFromJson(const nlohmann::ordered_json& j, const char* member,
                                     services::MemberDamage& damage) {
    ElementSet set;
    for (const auto& [name, value] : j.items()) {
        const auto key = TypeElementFromName(name);
        if (!key || !IsElement(*key) || !value.is_string() || value.get_ref<const std::string&>() != name) {
            damage.Report(std::string(member) + ": the entry " + name + " is no element of the set; left out");
            continue;
        }
        set.Insert(*key, *key);
    }
    return set;
}

}  // namespace Little
