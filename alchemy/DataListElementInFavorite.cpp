#include "alchemy/DataListElementInFavorite.h"

#include "alchemy/ElementSetJson.h"

namespace Little {

void to_json(nlohmann::ordered_json& j, const DataListElementInFavorite& data) {
    j = nlohmann::ordered_json{{"Datas", ElementSetToJson(data.Datas)}};
}

// A stored list replaces the starting one entirely.
void from_json(const nlohmann::ordered_json& j, DataListElementInFavorite& data) {
    data.Datas = ElementSetFromJson(j.at("Datas"));
}

}  // namespace Little
