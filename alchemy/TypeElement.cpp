/*
 * Turns elements into their enumerator names and back, for lookups and for JSON. The name table is
 * generated from the same list as the enum, so an element's value is also its index. The reverse
 * map is filled from that table, and the JSON functions rest on both directions.
 */
#include "alchemy/TypeElement.h"

#include <array>
#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

namespace Little {
namespace {

// The extra slot holds None, at index 112.
constexpr std::array<std::string_view, kElementCount + 1> kNames = {
#define LITTLE_TYPE_ELEMENT_NAME(name) #name,
    LITTLE_TYPE_ELEMENT_LIST(LITTLE_TYPE_ELEMENT_NAME)
#undef LITTLE_TYPE_ELEMENT_NAME
};

// Built on the first call; its keys view the string literals behind kNames, so they stay valid.
const std::unordered_map<std::string_view, TypeElement>& ByName() {
    static const std::unordered_map<std::string_view, TypeElement> by_name = [] {
        std::unordered_map<std::string_view, TypeElement> map;
        for (std::size_t i = 0; i < kNames.size(); ++i) map.emplace(kNames[i], static_cast<TypeElement>(i));
        return map;
    }();
    return by_name;
}

}  // namespace

std::string_view TypeElementName(TypeElement type) {
    const auto value = static_cast<std::int32_t>(type);
    // The upper bound is inclusive, unlike in IsElement, because None has a name too.
    if (value < 0 || value > kElementCount) return {};
    return kNames[static_cast<std::size_t>(value)];
}

std::optional<TypeElement> TypeElementFromName(std::string_view name) {
    const auto& by_name = ByName();
    auto found = by_name.find(name);
    if (found == by_name.end()) return std::nullopt;
    return found->second;
}

bool IsElement(TypeElement type) {
    const auto value = static_cast<std::int32_t>(type);
    return value >= 0 && value < kElementCount;
}

void to_json(nlohmann::ordered_json& j, const TypeElement& type) {
    j = std::string(TypeElementName(type));
}

void from_json(const nlohmann::ordered_json& j, TypeElement& type) {
    if (!j.is_string()) {
        throw nlohmann::ordered_json::type_error::create(302, "element must be a name string", &j);
    }
    auto found = TypeElementFromName(j.get_ref<const std::string&>());
    if (!found) {
        throw nlohmann::ordered_json::type_error::create(
            302, "unknown element name: " + j.get_ref<const std::string&>(), &j);
    }
    // Reached only with a known name, so a throw leaves the target untouched; "None" is accepted.
    type = *found;
}

}  // namespace Little
