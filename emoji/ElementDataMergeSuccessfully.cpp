/*
 * Compares the level record and converts it to and from JSON, with the made emojis as an array in
 * list order. Reading goes into a fresh record that replaces the caller's at the end, so a throw
 * leaves the old one untouched.
 */
#include "emoji/ElementDataMergeSuccessfully.h"

#include <string>

#include "platform/services/bounded_json.h"
#include "platform/services/record_json.h"

namespace Emoji {

bool operator==(const ElementDataMergeSuccessfully& a, const ElementDataMergeSuccessfully& b) {
    if (a.Level != b.Level || a.Datas.size() != b.Datas.size()) return false;
    for (std::size_t i = 0; i < a.Datas.size(); ++i) {
        // A null entry makes the records unequal, even when both lists have null at the same
        // place.
        if (!a.Datas[i] || !b.Datas[i] || !(*a.Datas[i] == *b.Datas[i])) return false;
    }
    return true;
}

void to_json(nlohmann::ordered_json& j, const ElementDataMergeSuccessfully& data) {
    nlohmann::ordered_json made = nlohmann::ordered_json::array();
    made.get_ref<nlohmann::ordered_json::array_t&>().reserve(data.Datas.size());
    for (const auto& record : data.Datas) {
        // Null entries are skipped, so the array can be shorter than the list.
        if (record) to_json(made.emplace_back(), *record);
    }
    // Member by member: an initializer list would copy every picture once more.
    j = nlohmann::ordered_json();
    services::ReserveMembers(j, 2);
    services::AppendMember(j, "Level") = data.Level;
    services::AppendMember(j, "Datas") = std::move(made);
}

void from_json(const nlohmann::ordered_json& j, ElementDataMergeSuccessfully& data, services::MemberDamage& damage) {
    services::RequireRecordObject(j, "the level record");
    ElementDataMergeSuccessfully read;
    // `read` is new, so the fallback is the default level 1, not the level the caller's record
    // had.
    read.Level = services::Member(j, "Level", read.Level, damage);
    if (const auto* made = services::MemberOf(j, "Datas", services::Shape::Array, damage)) {
        read.Datas.reserve(made->size());
        for (std::size_t i = 0; i < made->size(); ++i) {
            auto entry = std::make_shared<EmojiMergeData>();
            // The name given for damage uses the place in the JSON array. If Datas[1] is turned
            // down, Datas[2] becomes the second entry in the list but is still reported as
            // Datas[2].
            if (ReadAlbumEntry((*made)[i], "Datas[" + std::to_string(i) + "]", *entry, damage))
                read.Datas.push_back(std::move(entry));
        }
    }
    data = std::move(read);
}

void from_json(const nlohmann::ordered_json& j, ElementDataMergeSuccessfully& data) {
    services::MemberDamage damage("Emoji: the level record");
    from_json(j, data, damage);
}

}  // namespace Emoji
