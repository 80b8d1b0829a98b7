#include "alchemy/TriedPairs.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>


namespace Little {

bool TriedPairs::Contains(TypeElement a, TypeElement b) const {
    const Recipe pair(a, b);
    return std::any_of(pairs.begin(), pairs.end(), [&pair](const Recipe& tried) { return tried.Same(pair); });
}

bool TriedPairs::Remember(TypeElement a, TypeElement b) {
    if (!IsElement(a) || !IsElement(b) || Contains(a, b)) return false;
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

void from_json(const nlohmann::ordered_json& j, TriedPairs& data) {
    TriedPairs read;
    for (const auto& item : j.at("pairs")) {
        if (!item.is_array() || item.size() != 2 || !item[0].is_string() || !item[1].is_string()) continue;
        const auto a = TypeElementFromName(item[0].get<std::string>());
        const auto b = TypeElementFromName(item[1].get<std::string>());
        if (a && b) read.Remember(*a, *b);
    }
    data = std::move(read);
}

}  // namespace Little
