#pragma once

// Stored form of the element sets (maps whose key equals the value), shared by the record files.
// Included only by .cpp files: it pulls in the full JSON header.

#include <nlohmann/json.hpp>

#include "alchemy/TypeElement.h"
#include "platform/engine/ordered_map.h"

namespace Little {

using ElementSet = engine::OrderedMap<TypeElement, TypeElement>;

// {"Tier00_T01_Air": "Tier00_T01_Air", ...} in set order.
inline nlohmann::ordered_json ElementSetToJson(const ElementSet& set) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& [key, value] : set) j[std::string(TypeElementName(key))] = value;
    return j;
}

// Throws nlohmann's exceptions for anything but an object of element names whose keys equal their values.
inline ElementSet ElementSetFromJson(const nlohmann::ordered_json& j) {
    if (!j.is_object())
        throw nlohmann::ordered_json::type_error::create(302, "element set must be an object", &j);
    ElementSet set;
    for (const auto& [name, value] : j.items()) {
        auto key = TypeElementFromName(name);
        // None is a name of the enum but no element: a set holding it would send look-ups past the catalogue.
        if (!key || !IsElement(*key))
            throw nlohmann::ordered_json::type_error::create(302, "not an element name: " + name, &j);
        TypeElement element = value.get<TypeElement>();
        if (element != *key) {
            throw nlohmann::ordered_json::other_error::create(
                501, "element set entry " + name + " maps elsewhere", &j);
        }
        set.Insert(*key, element);
    }
    return set;
}

}  // namespace Little
