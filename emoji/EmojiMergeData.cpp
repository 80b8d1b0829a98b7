#include "emoji/EmojiMergeData.h"

#include "platform/services/record_json.h"

namespace Emoji {

void to_json(nlohmann::ordered_json& j, const EmojiMergeData& data) {
    // Built member by member: an initializer list would copy the picture a second time.
    services::ReserveMembers(j, 2);
    services::to_json(services::AppendMember(j, "ByteIcon"), data.ByteIcon);
    services::AppendMember(j, "recipes") = data.recipes;
}

void from_json(const nlohmann::ordered_json& j, EmojiMergeData& data) {
    EmojiMergeData read;
    const nlohmann::ordered_json& bytes = j.at("ByteIcon");
    if (!bytes.is_binary())
        throw nlohmann::ordered_json::type_error::create(302, "ByteIcon must be binary", &bytes);
    bytes.get_to(read.ByteIcon);
    j.at("recipes").get_to(read.recipes);
    data = std::move(read);
}

}  // namespace Emoji
