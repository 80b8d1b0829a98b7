/*
 * Compares recipes without regard to order and turns them to and from JSON objects.
 */
#include "emoji/Recipe.h"

#include <nlohmann/json.hpp>

namespace Emoji {

bool Recipe::Same(const Recipe& other) const {
    return (id1 == other.id1 && id2 == other.id2) || (id1 == other.id2 && other.id1 == id2);
}

void to_json(nlohmann::ordered_json& j, const Recipe& recipe) {
    j = nlohmann::ordered_json{{"id1", recipe.id1}, {"id2", recipe.id2}};
}

// Both keys are read into a local first, so a missing key throws and leaves `recipe` unchanged.
void from_json(const nlohmann::ordered_json& j, Recipe& recipe) {
    Recipe read;
    j.at("id1").get_to(read.id1);
    j.at("id2").get_to(read.id2);
    recipe = read;
}

}  // namespace Emoji
