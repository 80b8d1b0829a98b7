/*
 * Converts a made emoji to and from JSON and turns away list entries that have no picture. All
 * reading ends in the three-argument from_json, which the two-argument form and ReadAlbumEntry
 * both call. Damage found in a member is noted in the MemberDamage handed down the calls, so one
 * bad member does not cost the others.
 */
#include "emoji/EmojiMergeData.h"

#include <string>

#include "platform/services/bounded_json.h"
#include "platform/services/record_json.h"

namespace Emoji {

void to_json(nlohmann::ordered_json& j, const EmojiMergeData& data) {
    // Built member by member: an initializer list would copy the picture a second time.
    services::ReserveMembers(j, 2);
    services::to_json(services::AppendMember(j, "ByteIcon"), data.ByteIcon);
    services::AppendMember(j, "recipes") = data.recipes;
}

namespace {

// An empty name gives none with no report from here; a non-empty name that matches no emoji is
// reported under its path, such as recipes.id1, and also gives none.
TypeEmoji EmojiMember(const nlohmann::ordered_json& recipe, const char* name, services::MemberDamage& damage) {
    const std::string text = services::Member(recipe, name, std::string(), damage);
    if (text.empty()) return TypeEmoji::none;
    if (const auto type = TypeEmojiFromName(text)) return *type;
    damage.Report(std::string("recipes.") + name, "an unknown emoji name", "an emoji name");
    return TypeEmoji::none;
}

}  // namespace

void from_json(const nlohmann::ordered_json& j, EmojiMergeData& data, services::MemberDamage& damage) {
    services::RequireRecordObject(j, "a made emoji");
    EmojiMergeData read;
    if (const auto bytes = j.find("ByteIcon"); bytes != j.end() && !bytes->is_null()) {
        if (bytes->is_binary()) {
            bytes->get_to(read.ByteIcon);
        } else {
            damage.Report("ByteIcon", bytes->type_name(), "a picture");
        }
    }
    if (const auto* recipe = services::MemberOf(j, "recipes", services::Shape::Object, damage)) {
        read.recipes.id1 = EmojiMember(*recipe, "id1", damage);
        read.recipes.id2 = EmojiMember(*recipe, "id2", damage);
    }
    // Assigned last, so a throw further up leaves the caller's data as it was.
    data = std::move(read);
}

void from_json(const nlohmann::ordered_json& j, EmojiMergeData& data) {
    services::MemberDamage damage("Emoji: a made emoji");
    from_json(j, data, damage);
}

bool ReadAlbumEntry(const nlohmann::ordered_json& entry, std::string_view where, EmojiMergeData& data,
                    services::MemberDamage& damage) {
    const auto bytes = entry.is_object() ? entry.find("ByteIcon") : entry.end();
    // Stricter than from_json, which accepts a missing or null ByteIcon without a report.
    if (!entry.is_object() || bytes == entry.end() || !bytes->is_binary()) {
        damage.Report(std::string(where) + " has no picture; left out");
        return false;
    }
    from_json(entry, data, damage);
    return true;
}

}  // namespace Emoji
