#pragma once

#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace services {
class MemberDamage;
}

namespace Little {

// Recipe progress of one element: one flag per catalogue recipe, by recipe index.
struct UserRecipesData {
    bool IsDone = false;
    std::vector<bool> ListIsRecipes;

    UserRecipesData() = default;
    explicit UserRecipesData(int acountRecipes)
        : ListIsRecipes(static_cast<std::size_t>(acountRecipes > 0 ? acountRecipes : 0), false) {}

    friend bool operator==(const UserRecipesData&, const UserRecipesData&) = default;
};

void to_json(nlohmann::ordered_json& j, const UserRecipesData& data);
void from_json(const nlohmann::ordered_json& j, UserRecipesData& data);
// Member by member: a member of the wrong type is reported to `damage` and read as its default,
// the rest kept; throws only when `j` is not an object.
void from_json(const nlohmann::ordered_json& j, UserRecipesData& data, services::MemberDamage& damage);

}  // namespace Little
