#include "emoji/EmojiMergeData.h"

#include <nlohmann/json.hpp>

namespace Emoji {

void to_json(nlohmann::ordered_json& j, const EmojiMergeData& data) {
    j = nlohmann::ordered_json{{"ByteIcon", nlohmann::ordered_json::binary(data.ByteIcon)},
                               {"recipes", data.recipes}};
}

void from_json(const nlohmann::ordered_json& j, EmojiMergeData& data) {
    EmojiMergeData read;
    const nlohmann::ordered_json& bytes = j.at("ByteIcon");
    if (!bytes.is_binary())
        throw nlohmann::ordered_json::type_error::create(302, "ByteIcon must be binary", &bytes);
    read.ByteIcon = bytes.get_binary();
    j.at("recipes").get_to(read.recipes);
    data = std::move(read);
}

}  // namespace Emoji
