/*
 * Stores the level record as JSON and reads it back. The two-argument reader makes its own damage
 * collector and hands over to the three-argument one, which does the work.
 */
#include "alchemy/ElementDataMergeSuccessfully.h"

#include <optional>
#include <string>

#include "platform/services/bounded_json.h"
#include "platform/services/record_json.h"

namespace Little {

void to_json(nlohmann::ordered_json& j, const ElementDataMergeSuccessfully& data) {
    j = nlohmann::ordered_json{{"Level", data.Level}, {"typeElements", data.typeElements}};
}

void from_json(const nlohmann::ordered_json& j, ElementDataMergeSuccessfully& data, services::MemberDamage& damage) {
    services::RequireRecordObject(j, "the level record");
    // Read into a fresh record that replaces `data` as a whole at the end, so entries `data` held
    // before do not linger.
    ElementDataMergeSuccessfully read;
    read.Level = services::Member(j, "Level", read.Level, damage);
    if (const auto* types = services::MemberOf(j, "typeElements", services::Shape::Array, damage)) {
        for (const auto& entry : *types) {
            // The level bar shows each entry's catalogue icon; None has none.
            const auto type = entry.is_string() ? TypeElementFromName(entry.get_ref<const std::string&>())
                                                : std::nullopt;
            // The array ["Tier00_T01_Air", 7, "None"] gives one entry and two reports; the order
            // of the rest is kept.
            if (!type || !IsElement(*type)) {
                damage.Report("typeElements: an entry (" + std::string(entry.type_name()) +
                              ") names no element; left out");
                continue;
            }
            read.typeElements.push_back(*type);
        }
    }
    data = std::move(read);
}

void from_json(const nlohmann::ordered_json& j, ElementDataMergeSuccessfully& data) {
    services::MemberDamage damage("Alchemy: the level record");
    from_json(j, data, damage);
}

}  // namespace Little
