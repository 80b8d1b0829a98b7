/*
 * Builds a new player's record from the catalogue and converts records to and from JSON. Element
 * names are the keys of the recipe progress, and the ordered JSON type keeps them in map order.
 * Reading fills a local record first, so a throw part-way leaves the caller's record as it was.
 */
#include "alchemy/DataUser.h"

#include "alchemy/ElementSetJson.h"

namespace Little {

DataUser::DataUser(const ElementDataAll& dataAll) {
    for (TypeElement basic : {TypeElement::Tier00_T01_Air, TypeElement::Tier00_T02_Earth,
                              TypeElement::Tier00_T03_Fire, TypeElement::Tier00_T04_Water}) {
        AllElements.Insert(basic, basic);
    }
    for (const auto& [type, data] : dataAll.Datas) {
        // The recipe count is all a progress entry is built from; an element without recipes still
        // gets one, from 0.
        DataRecipes.Insert(type, UserRecipesData(static_cast<int>(data.recipes.size())));
    }
}

void to_json(nlohmann::ordered_json& j, const DataUser& data) {
    nlohmann::ordered_json recipes = nlohmann::ordered_json::object();
    for (const auto& [type, progress] : data.DataRecipes)
        recipes[std::string(TypeElementName(type))] = progress;
    j = nlohmann::ordered_json{{"AllElements", ElementSetToJson(data.AllElements)}, {"DataRecipes", recipes}};
}

void from_json(const nlohmann::ordered_json& j, DataUser& data) {
    DataUser read;
    read.AllElements = ElementSetFromJson(j.at("AllElements"));
    const nlohmann::ordered_json& recipes = j.at("DataRecipes");
    if (!recipes.is_object()) {
        throw nlohmann::ordered_json::type_error::create(302, "DataRecipes must be an object", &recipes);
    }
    for (const auto& [name, progress] : recipes.items()) {
        auto type = TypeElementFromName(name);
        if (!type || !IsElement(*type))
            throw nlohmann::ordered_json::type_error::create(302, "not an element name: " + name, &recipes);
        read.DataRecipes.Insert(*type, progress.get<UserRecipesData>());
    }
    data = std::move(read);
}

}  // namespace Little
