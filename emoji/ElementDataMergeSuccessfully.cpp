#include "emoji/ElementDataMergeSuccessfully.h"

#include <limits>

#include "platform/services/record_json.h"

namespace Emoji {

bool operator==(const ElementDataMergeSuccessfully& a, const ElementDataMergeSuccessfully& b) {
    if (a.Level != b.Level || a.Datas.size() != b.Datas.size()) return false;
    for (std::size_t i = 0; i < a.Datas.size(); ++i) {
        if (!a.Datas[i] || !b.Datas[i] || !(*a.Datas[i] == *b.Datas[i])) return false;
    }
    return true;
}

void to_json(nlohmann::ordered_json& j, const ElementDataMergeSuccessfully& data) {
    nlohmann::ordered_json made = nlohmann::ordered_json::array();
    made.get_ref<nlohmann::ordered_json::array_t&>().reserve(data.Datas.size());
    for (const auto& record : data.Datas) {
        if (record) to_json(made.emplace_back(), *record);
    }
    // Member by member: an initializer list would copy every picture once more.
    j = nlohmann::ordered_json();
    services::ReserveMembers(j, 2);
    services::AppendMember(j, "Level") = data.Level;
    services::AppendMember(j, "Datas") = std::move(made);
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
    const nlohmann::ordered_json& made = j.at("Datas");
    if (!made.is_array())
        throw nlohmann::ordered_json::type_error::create(302, "Datas must be a list", &made);
    for (const nlohmann::ordered_json& record : made) {
        read.Datas.push_back(std::make_shared<EmojiMergeData>(record.get<EmojiMergeData>()));
    }
    data = std::move(read);
}

}  // namespace Emoji
