/*
 * Turns one element's recipe progress into JSON and back; the two-argument reader only supplies a
 * damage collector and hands over to the member-by-member one.
 */
#include "alchemy/UserRecipesData.h"

#include <nlohmann/json.hpp>

#include "platform/services/bounded_json.h"
#include "platform/services/record_json.h"

namespace Little {

void to_json(nlohmann::ordered_json& j, const UserRecipesData& data) {
    j = nlohmann::ordered_json{{"IsDone", data.IsDone}, {"ListIsRecipes", data.ListIsRecipes}};
}

void from_json(const nlohmann::ordered_json& j, UserRecipesData& data, services::MemberDamage& damage) {
    services::RequireRecordObject(j, "recipe progress");
    UserRecipesData read;
    read.IsDone = services::Member(j, "IsDone", false, damage);
    if (const auto* flags = services::MemberOf(j, "ListIsRecipes", services::Shape::Array, damage)) {
        // Flags are by recipe index: a damaged one reads as not found, keeping the others in place.
        read.ListIsRecipes.reserve(flags->size());
        // With [true, 1, false] the second entry is reported and the list becomes true, false,
        // false, so index 2 still speaks of recipe 2.
        for (const auto& flag : *flags) {
            if (!flag.is_boolean()) damage.Report("ListIsRecipes", flag.type_name(), "true or false");
            read.ListIsRecipes.push_back(flag.is_boolean() && flag.get<bool>());
        }
    }
    // Assigned last, so a throw above leaves the caller's data as it was.
    data = std::move(read);
}

void from_json(const nlohmann::ordered_json& j, UserRecipesData& data) {
    services::MemberDamage damage("Alchemy: recipe progress");
    from_json(j, data, damage);
}

}  // namespace Little
