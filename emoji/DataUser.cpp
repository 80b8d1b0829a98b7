/*
 * Compares the album and converts it to and from JSON, keeping the order of its entries. Reading
 * fills a separate album and replaces the caller's at the very end, so a throw on the way leaves
 * the old one as it was.
 */
#include "emoji/DataUser.h"

#include "platform/services/bounded_json.h"
#include "platform/services/record_json.h"

namespace Emoji {

bool operator==(const DataUser& a, const DataUser& b) {
    if (a.AllElementMerge.Size() != b.AllElementMerge.Size()) return false;
    // The two maps are walked in step, so order counts: keys a, b differ from b, a. The size check
    // above keeps `other` from running past the end.
    auto other = b.AllElementMerge.begin();
    for (const auto& [key, record] : a.AllElementMerge) {
        if (key != other->first) return false;
        if (!record || !other->second || !(*record == *other->second)) return false;
        ++other;
    }
    return true;
}

void to_json(nlohmann::ordered_json& j, const DataUser& data) {
    // The map's keys are unique, so members are appended without a search (made[key] would look
    // through every earlier key: quadratic for a library of thousands of emojis).
    nlohmann::ordered_json made;
    services::ReserveMembers(made, data.AllElementMerge.Size());
    for (const auto& [key, record] : data.AllElementMerge) {
        if (record) to_json(services::AppendMember(made, key), *record);
    }
    j = nlohmann::ordered_json();
    services::ReserveMembers(j, 1);
    services::AppendMember(j, "AllElementMerge") = std::move(made);
}

void from_json(const nlohmann::ordered_json& j, DataUser& data, services::MemberDamage& damage) {
    services::RequireRecordObject(j, "the album record");
    DataUser read;
    if (const auto* made = services::MemberOf(j, "AllElementMerge", services::Shape::Object, damage)) {
        for (const auto& [key, record] : made->items()) {
            auto entry = std::make_shared<EmojiMergeData>();
            // An entry that ReadAlbumEntry turns down is left out, and the loop goes on with the
            // next.
            if (ReadAlbumEntry(record, "AllElementMerge." + key, *entry, damage))
                read.AllElementMerge.Insert(key, std::move(entry));
        }
    }
    data = std::move(read);
}

void from_json(const nlohmann::ordered_json& j, DataUser& data) {
    services::MemberDamage damage("Emoji: the album record");
    from_json(j, data, damage);
}

}  // namespace Emoji
