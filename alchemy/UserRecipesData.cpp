/*
 * Maps one element's recipe progress to a JSON object and back.
 */
#include "alchemy/UserRecipesData.h"

#include <nlohmann/json.hpp>

namespace Little {

void to_json(nlohmann::ordered_json& j, const UserRecipesData& data) {
    j = nlohmann::ordered_json{{"IsDone", data.IsDone}, {"ListIsRecipes", data.ListIsRecipes}};
}

void from_json(const nlohmann::ordered_json& j, UserRecipesData& data) {
    // Filled aside first, so a missing key or a wrong type throws before data changes.
    UserRecipesData read;
    j.at("IsDone").get_to(read.IsDone);
    j.at("ListIsRecipes").get_to(read.ListIsRecipes);
    data = std::move(read);
}

}  // namespace Little
