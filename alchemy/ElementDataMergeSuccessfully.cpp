#include "alchemy/ElementDataMergeSuccessfully.h"

#include <limits>

#include <nlohmann/json.hpp>

namespace Little {

void to_json(nlohmann::ordered_json& j, const ElementDataMergeSuccessfully& data) {
    j = nlohmann::ordered_json{{"Level", data.Level}, {"typeElements", data.typeElements}};
}

void from_json(const nlohmann::ordered_json& j, ElementDataMergeSuccessfully& data) {
    ElementDataMergeSuccessfully read;
    const nlohmann::ordered_json& level = j.at("Level");
    // A float or an out-of-range number would be cut silently by get<int32_t>.
    const bool fits = level.is_number_integer() &&
                      (level.is_number_unsigned()
                           ? level.get<std::uint64_t>() <=
                                 static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
                           : level.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                                 level.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max());
    if (!fits)
        throw nlohmann::ordered_json::type_error::create(302, "Level must be a 32-bit integer", &level);
    read.Level = level.get<std::int32_t>();
    j.at("typeElements").get_to(read.typeElements);
    for (TypeElement type : read.typeElements) {
        // The level bar shows each entry's catalogue icon; None has none.
        if (!IsElement(type))
            throw nlohmann::ordered_json::type_error::create(302, "typeElements holds None", &j);
    }
    data = std::move(read);
}

}  // namespace Little
