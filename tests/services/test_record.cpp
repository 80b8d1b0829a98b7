/*
 * Converts the test records to and from ordered JSON and generates repeatable picture bytes for
 * them. Writing goes through helpers that append members in place, and reading uses checked access
 * that throws when a member is missing or has the wrong type. Lists of pairs must keep their order
 * both ways, because the tests compare whole records.
 */
#include "tests/services/test_record.h"

#include "platform/services/record_json.h"

#include <nlohmann/json.hpp>

namespace test_records {

// Written the way record_json.h advises, so each picture is copied once.
void to_json(nlohmann::ordered_json& json, const Made& value) {
    services::ReserveMembers(json, 2);
    services::AppendMember(json, "ByteIcon") = nlohmann::ordered_json::binary(value.ByteIcon);
    services::AppendMember(json, "recipes") = {{"id1", value.id1}, {"id2", value.id2}};
}

void from_json(const nlohmann::ordered_json& json, Made& value) {
    // The binary value is a byte container with an optional subtype, so just its bytes are copied.
    const auto& bytes = json.at("ByteIcon").get_binary();
    value.ByteIcon.assign(bytes.begin(), bytes.end());
    json.at("recipes").at("id1").get_to(value.id1);
    json.at("recipes").at("id2").get_to(value.id2);
}

void to_json(nlohmann::ordered_json& json, const Album& value) {
    services::ReserveMembers(json, 6);
    // Ordered JSON keeps members in a vector, so growth can move them. This reference is used up
    // before the next member is appended to json.
    nlohmann::ordered_json& made = services::AppendMember(json, "AllElementMerge");
    services::ReserveMembers(made, value.AllElementMerge.size());
    for (const auto& [key, item] : value.AllElementMerge) to_json(services::AppendMember(made, key), item);
    nlohmann::ordered_json& datas = services::AppendMember(json, "Datas") = nlohmann::ordered_json::array();
    for (const auto& item : value.Datas) to_json(datas.emplace_back(), item);
    nlohmann::ordered_json& groups = services::AppendMember(json, "Groups") = nlohmann::ordered_json::array();
    // Becomes a two-element array such as ["mid", [-7]], which is why the reader uses at(0) and
    // at(1).
    for (const auto& [key, list] : value.Groups) groups.push_back({key, list});
    services::AppendMember(json, "Nested") = value.Nested;
    services::AppendMember(json, "Name") = value.Name;
    services::AppendMember(json, "Ratio") = value.Ratio;
}

void from_json(const nlohmann::ordered_json& json, Album& value) {
    // The target may already hold entries, and the loop below appends.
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

// Equal seed and size give equal bytes, so tests can rebuild a picture instead of keeping it. Seed
// 0 starts from state 1, whose first byte is 33.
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
