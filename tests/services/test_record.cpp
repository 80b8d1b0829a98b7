#include "tests/services/test_record.h"

#include <nlohmann/json.hpp>

namespace test_records {

void to_json(nlohmann::ordered_json& json, const Made& value) {
    json = nlohmann::ordered_json{{"ByteIcon", nlohmann::ordered_json::binary(value.ByteIcon)},
                                  {"recipes", {{"id1", value.id1}, {"id2", value.id2}}}};
}

void from_json(const nlohmann::ordered_json& json, Made& value) {
    value.ByteIcon = json.at("ByteIcon").get_binary();
    json.at("recipes").at("id1").get_to(value.id1);
    json.at("recipes").at("id2").get_to(value.id2);
}

void to_json(nlohmann::ordered_json& json, const Album& value) {
    nlohmann::ordered_json made = nlohmann::ordered_json::object();
    for (const auto& [key, item] : value.AllElementMerge) made[key] = item;
    nlohmann::ordered_json groups = nlohmann::ordered_json::array();
    for (const auto& [key, list] : value.Groups) groups.push_back({key, list});
    json = nlohmann::ordered_json{{"AllElementMerge", made}, {"Datas", value.Datas}, {"Groups", groups},
                                  {"Nested", value.Nested}, {"Name", value.Name}, {"Ratio", value.Ratio}};
}

void from_json(const nlohmann::ordered_json& json, Album& value) {
    value.AllElementMerge.clear();
    for (const auto& [key, item] : json.at("AllElementMerge").items()) {
        value.AllElementMerge.emplace_back(key, item.get<Made>());
    }
    json.at("Datas").get_to(value.Datas);
    value.Groups.clear();
    for (const auto& pair : json.at("Groups")) {
        value.Groups.emplace_back(pair.at(0).get<std::string>(), pair.at(1).get<std::vector<std::int32_t>>());
    }
    json.at("Nested").get_to(value.Nested);
    json.at("Name").get_to(value.Name);
    json.at("Ratio").get_to(value.Ratio);
}

std::vector<std::uint8_t> FakePicture(std::uint32_t seed, std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    std::uint32_t state = seed * 2654435761u + 1;
    for (auto& byte : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<std::uint8_t>(state);
    }
    return bytes;
}

}  // namespace test_records
