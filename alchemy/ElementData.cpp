/*
 * Converts a catalogue entry to and from JSON; reading needs all four keys and fills a local entry
 * first, so a missing key or bad value throws and leaves the caller's entry unchanged.
 */
#include "alchemy/ElementData.h"

#include <nlohmann/json.hpp>

namespace Little {

void to_json(nlohmann::ordered_json& j, const ElementData& data) {
    j = nlohmann::ordered_json{{"TypeElement", data.TypeElement},
                               {"name", data.name},
                               {"icon", data.icon},
                               {"recipes", data.recipes}};
}

void from_json(const nlohmann::ordered_json& j, ElementData& data) {
    ElementData read;
    j.at("TypeElement").get_to(read.TypeElement);
    j.at("name").get_to(read.name);
    j.at("icon").get_to(read.icon);
    j.at("recipes").get_to(read.recipes);
    data = std::move(read);
}

}  // namespace Little
