/*
 * Compares the level record and converts it to and from JSON, as an object with "Level" and
 * "Datas". Writing builds the list first and moves it in, and reading fills a separate record that
 * replaces the caller's at the end.
 */
#include "emoji/ElementDataMergeSuccessfully.h"

#include "platform/services/record_json.h"

namespace Emoji {

bool operator==(const ElementDataMergeSuccessfully& a, const ElementDataMergeSuccessfully& b) {
    if (a.Level != b.Level || a.Datas.size() != b.Datas.size()) return false;
    for (std::size_t i = 0; i < a.Datas.size(); ++i) {
        // A null entry makes the records unequal, even when both sides are null at the same place.
        if (!a.Datas[i] || !b.Datas[i] || !(*a.Datas[i] == *b.Datas[i])) return false;
    }
    return true;
}

void to_json(nlohmann::ordered_json& j, const ElementDataMergeSuccessfully& data) {
    nlohmann::ordered_json made = nlohmann::ordered_json::array();
    made.get_ref<nlohmann::ordered_json::array_t&>().reserve(data.Datas.size());
    for (const auto& record : data.Datas) {
        // Null entries are left out, so the written list can be shorter than Datas.
        if (record) to_json(made.emplace_back(), *record);
    }
    // Member by member: an initializer list would copy every picture once more.
    j = nlohmann::ordered_json();
    services::ReserveMembers(j, 2);
    services::AppendMember(j, "Level") = data.Level;
    services::AppendMember(j, "Datas") = std::move(made);
}

void from_json(const nlohmann::ordered_json& j, ElementDataMergeSuccessfully& data) {
    // A missing member or a wrong type throws before the final move, so the caller's record keeps
    // its old contents.
    ElementDataMergeSuccessfully read;
    read.Level = services::ReadInt32(j.at("Level"), "Level");
    const nlohmann::ordered_json& made = j.at("Datas");
    if (!made.is_array())
        throw nlohmann::ordered_json::type_error::create(302, "Datas must be a list", &made);
    for (const nlohmann::ordered_json& record : made) {
        read.Datas.push_back(std::make_shared<EmojiMergeData>(record.get<EmojiMergeData>()));
    }
    data = std::move(read);
}

}  // namespace Emoji
