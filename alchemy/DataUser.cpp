/*
 * Builds a new player's discoveries from the catalogue and converts them to and from JSON. Recipe
 * progress is keyed by element name in the stored form, and damaged entries are dropped one by one
 * while the rest load.
 */
#include "alchemy/DataUser.h"

#include "alchemy/ElementSetJson.h"
#include "platform/services/bounded_json.h"
#include "platform/services/record_json.h"

namespace Little {

DataUser::DataUser(const ElementDataAll& dataAll) {
    for (TypeElement basic : {TypeElement::Tier00_T01_Air, TypeElement::Tier00_T02_Earth,
                              TypeElement::Tier00_T03_Fire, TypeElement::Tier00_T04_Water}) {
        AllElements.Insert(basic, basic);
    }
    for (const auto& [type, data] : dataAll.Datas) {
        // Progress is sized by the element's recipe count, because a recipe's index in the
        // catalogue entry is what its flag refers to.
        DataRecipes.Insert(type, UserRecipesData(static_cast<int>(data.recipes.size())));
    }
}

void to_json(nlohmann::ordered_json& j, const DataUser& data) {
    nlohmann::ordered_json recipes = nlohmann::ordered_json::object();
    for (const auto& [type, progress] : data.DataRecipes)
        recipes[std::string(TypeElementName(type))] = progress;
    j = nlohmann::ordered_json{{"AllElements", ElementSetToJson(data.AllElements)}, {"DataRecipes", recipes}};
}

void from_json(const nlohmann::ordered_json& j, DataUser& data, services::MemberDamage& damage) {
    services::RequireRecordObject(j, "the discoveries record");
    // Starts with both maps empty, so a missing member stays empty; the four basic elements are
    // not put back here.
    DataUser read;
    using services::Shape;
    if (const auto* all = services::MemberOf(j, "AllElements", Shape::Object, damage))
        read.AllElements = ElementSetFromJson(*all, "AllElements", damage);
    if (const auto* recipes = services::MemberOf(j, "DataRecipes", Shape::Object, damage)) {
        for (const auto& [name, progress] : recipes->items()) {
            const auto type = TypeElementFromName(name);
            // An unknown name, a name that is no element, or progress that is not an object costs
            // only that entry.
            if (!type || !IsElement(*type) || !progress.is_object()) {
                damage.Report("DataRecipes: the entry " + name + " is no recipe progress of an element; left out");
                continue;
            }
            UserRecipesData entry;
            from_json(progress, entry, damage);
            read.DataRecipes.Insert(*type, std::move(entry));
        }
    }
    data = std::move(read);
}

void from_json(const nlohmann::ordered_json& j, DataUser& data) {
    services::MemberDamage damage("Alchemy: the discoveries record");
    from_json(j, data, damage);
}

}  // namespace Little
