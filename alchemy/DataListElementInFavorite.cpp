/*
 * Reads and writes the favourites record as a JSON object with one "Datas" member, so the marked
 * elements survive a save and load.
 */
#include "alchemy/DataListElementInFavorite.h"

#include "alchemy/ElementSetJson.h"
#include "platform/services/record_json.h"

namespace Little {

void to_json(nlohmann::ordered_json& j, const DataListElementInFavorite& data) {
    j = nlohmann::ordered_json{{"Datas", ElementSetToJson(data.Datas)}};
}

// A stored list replaces the starting one entirely.
void from_json(const nlohmann::ordered_json& j, DataListElementInFavorite& data, services::MemberDamage& damage) {
    services::RequireRecordObject(j, "the favourites record");
    DataListElementInFavorite read;
    // Without a usable "Datas" the fresh record stays empty, and data is replaced only once
    // reading has finished.
    if (const auto* datas = services::MemberOf(j, "Datas", services::Shape::Object, damage))
        read.Datas = ElementSetFromJson(*datas, "Datas", damage);
    data = std::move(read);
}

void from_json(const nlohmann::ordered_json& j, DataListElementInFavorite& data) {
    services::MemberDamage damage("Alchemy: the favourites record");
    from_json(j, data, damage);
}

}  // namespace Little
