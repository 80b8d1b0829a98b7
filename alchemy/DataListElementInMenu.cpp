/*
 * Fills the side menu with its starting elements and reads and writes it as a JSON object with one
 * "Datas" member.
 */
#include "alchemy/DataListElementInMenu.h"

#include "alchemy/ElementSetJson.h"
#include "platform/services/record_json.h"

namespace Little {

DataListElementInMenu::DataListElementInMenu() {
    // Insertion order is menu order, so reordering this list changes what a new player sees.
    for (TypeElement basic : {TypeElement::Tier00_T01_Air, TypeElement::Tier00_T02_Earth,
                              TypeElement::Tier00_T03_Fire, TypeElement::Tier00_T04_Water}) {
        Datas.Insert(basic, basic);
    }
}

void to_json(nlohmann::ordered_json& j, const DataListElementInMenu& data) {
    j = nlohmann::ordered_json{{"Datas", ElementSetToJson(data.Datas)}};
}

// A stored list replaces the starting one entirely.
void from_json(const nlohmann::ordered_json& j, DataListElementInMenu& data, services::MemberDamage& damage) {
    services::RequireRecordObject(j, "the menu record");
    // The constructor has already put in the four basic elements, so a record without a usable
    // "Datas" gives the starting menu and not an empty one.
    DataListElementInMenu read;
    if (const auto* datas = services::MemberOf(j, "Datas", services::Shape::Object, damage))
        read.Datas = ElementSetFromJson(*datas, "Datas", damage);
    data = std::move(read);
}

void from_json(const nlohmann::ordered_json& j, DataListElementInMenu& data) {
    services::MemberDamage damage("Alchemy: the menu record");
    from_json(j, data, damage);
}

}  // namespace Little
