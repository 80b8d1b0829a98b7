/*
 * Keeps the list of refused pairs and converts it to and from JSON. Reading passes every
 * well-formed pair through Remember, so a stored list obeys the same rules on None, duplicates and
 * size as one built in play.
 */
#include "alchemy/TriedPairs.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/services/bounded_json.h"
#include "platform/services/record_json.h"


namespace Little {

bool TriedPairs::Contains(TypeElement a, TypeElement b) const {
    const Recipe pair(a, b);
    return std::any_of(pairs.begin(), pairs.end(), [&pair](const Recipe& tried) { return tried.Same(pair); });
}

bool TriedPairs::Remember(TypeElement a, TypeElement b) {
    if (!IsElement(a) || !IsElement(b) || Contains(a, b)) return false;
    // At the full 2048 this drops 2048 - 2048 + 1 = 1 pair from the front, the oldest, and the new
    // pair brings the list back to 2048.
    if (pairs.size() >= kMaxPairs) pairs.erase(pairs.begin(), pairs.begin() + static_cast<long>(pairs.size() - kMaxPairs + 1));
    pairs.emplace_back(a, b);
    return true;
}

void to_json(nlohmann::ordered_json& j, const TriedPairs& data) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Recipe& pair : data.pairs)
        list.push_back(nlohmann::ordered_json::array({TypeElementName(pair.id1), TypeElementName(pair.id2)}));
    j = nlohmann::ordered_json{{"pairs", std::move(list)}};
}

void from_json(const nlohmann::ordered_json& j, TriedPairs& data, services::MemberDamage& damage) {
    services::RequireRecordObject(j, "the tried pairs record");
    // Filled apart from data, so that data is untouched if a throw cuts the reading short.
    TriedPairs read;
    const auto* pairs = services::MemberOf(j, "pairs", services::Shape::Array, damage);
    if (pairs == nullptr) {
        data = std::move(read);
        return;
    }
    for (const auto& item : *pairs) {
        // The shape is checked first because get_ref throws on a value that is not a string.
        const bool shaped = item.is_array() && item.size() == 2 && item[0].is_string() && item[1].is_string();
        const auto a = shaped ? TypeElementFromName(item[0].get_ref<const std::string&>()) : std::nullopt;
        const auto b = shaped ? TypeElementFromName(item[1].get_ref<const std::string&>()) : std::nullopt;
        if (!a || !b) {
            damage.Report("pairs: an entry (" + std::string(item.type_name()) + ") is no pair of elements; left out");
            continue;
        }
        // Remember leaves out a pair with None or one listed already, as it does in play.
        read.Remember(*a, *b);
    }
    data = std::move(read);
}

// The JSON library calls this two-argument form for its own conversions, so the damage collector
// is made here.
void from_json(const nlohmann::ordered_json& j, TriedPairs& data) {
    services::MemberDamage damage("Alchemy: the tried pairs record");
    from_json(j, data, damage);
}

}  // namespace Little
