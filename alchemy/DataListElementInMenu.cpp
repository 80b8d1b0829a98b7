/*
 * Keeps the menu's elements, starting with the four basic ones, and converts the set to and from
 * JSON under one key.
 */
#include "alchemy/DataListElementInMenu.h"

#include "alchemy/ElementSetJson.h"

namespace Little {

DataListElementInMenu::DataListElementInMenu() {
    for (TypeElement basic : {TypeElement::Tier00_T01_Air, TypeElement::Tier00_T02_Earth,
                              TypeElement::Tier00_T03_Fire, TypeElement::Tier00_T04_Water}) {
        Datas.Insert(basic, basic);
    }
}

void to_json(nlohmann::ordered_json& j, const DataListElementInMenu& data) {
    j = nlohmann::ordered_json{{"Datas", ElementSetToJson(data.Datas)}};
}

// A stored list replaces the starting one entirely.
void from_json(const nlohmann::ordered_json& j, DataListElementInMenu& data) {
    // A missing key makes at() throw before the assignment, so the existing list is left
    // unchanged.
    data.Datas = ElementSetFromJson(j.at("Datas"));
}

}  // namespace Little
