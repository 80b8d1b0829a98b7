/*
 * Converts the level record to and from JSON; reading goes through a local record, so a level that
 * ReadInt32 rejects by throwing, or a listed value that is no element, leaves the caller's record
 * as it was.
 */
#include "alchemy/ElementDataMergeSuccessfully.h"

#include "platform/services/record_json.h"

namespace Little {

void to_json(nlohmann::ordered_json& j, const ElementDataMergeSuccessfully& data) {
    j = nlohmann::ordered_json{{"Level", data.Level}, {"typeElements", data.typeElements}};
}

void from_json(const nlohmann::ordered_json& j, ElementDataMergeSuccessfully& data) {
    ElementDataMergeSuccessfully read;
    read.Level = services::ReadInt32(j.at("Level"), "Level");
    j.at("typeElements").get_to(read.typeElements);
    for (TypeElement type : read.typeElements) {
        // The level bar shows each entry's catalogue icon; None has none.
        if (!IsElement(type))
            throw nlohmann::ordered_json::type_error::create(302, "typeElements holds None", &j);
    }
    data = std::move(read);
}

}  // namespace Little
