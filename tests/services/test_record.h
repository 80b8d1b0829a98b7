#pragma once

// A record shaped like the game's largest one (made emojis with their PNG bytes in an ordered
// map), declared the way the game's records are: json_fwd here, the conversions in the .cpp.

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace test_records {

struct Made {
    std::vector<std::uint8_t> ByteIcon;
    std::int32_t id1 = 72;
    std::int32_t id2 = 72;
    bool operator==(const Made&) const = default;
};

// Insertion-ordered map written as an ordered JSON object.
struct Album {
    std::vector<std::pair<std::string, Made>> AllElementMerge;
    std::vector<Made> Datas;  // a list of records
    std::vector<std::pair<std::string, std::vector<std::int32_t>>>
        Groups;  // ordered map as [key, value] pairs
    std::vector<std::vector<std::int32_t>> Nested;
    std::string Name;
    double Ratio = 0;
    bool operator==(const Album&) const = default;
};

void to_json(nlohmann::ordered_json& json, const Made& value);
void from_json(const nlohmann::ordered_json& json, Made& value);
void to_json(nlohmann::ordered_json& json, const Album& value);
void from_json(const nlohmann::ordered_json& json, Album& value);

// Deterministic filler bytes standing in for a picture.
std::vector<std::uint8_t> FakePicture(std::uint32_t seed, std::size_t size);

}  // namespace test_records
