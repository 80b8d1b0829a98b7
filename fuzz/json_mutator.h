#pragma once

// A structured mutator for targets that read JSON documents: byte mutations of a JSON file are
// nearly all "not JSON", and they rarely turn a member's value into a value of another type (a
// text into a number) while keeping the rest valid, which is where readers break. So half the
// time a valid input gets one of its values replaced by a value of another kind, or a member
// added under a name the target knows; otherwise libFuzzer mutates the bytes as usual.
//
// Define the target's member names before including:
//   static const char* const kJsonMemberNames[] = {"status", "choice"};

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t max_size);

namespace fuzz {

inline nlohmann::json RandomValue(std::minstd_rand& random, const char* const* names, std::size_t name_count) {
    switch (random() % 8) {
        case 0: return nullptr;
        case 1: return random() % 2 == 0;
        case 2: return static_cast<std::int64_t>(random()) - 1000;
        case 3: return 2147483647LL + static_cast<std::int64_t>(random() % 3);
        case 4: return -0.5;
        case 5: return names[random() % name_count];
        case 6: return nlohmann::json::array({1, "a"});
        default: return nlohmann::json::object({{names[random() % name_count], 1}});
    }
}

// Every value of `document`, containers included, in document order.
inline void CollectValues(nlohmann::json& document, std::vector<nlohmann::json*>& out) {
    out.push_back(&document);
    if (document.is_structured())
        for (auto& item : document) CollectValues(item, out);
}

inline std::size_t MutateJson(std::uint8_t* data, std::size_t size, std::size_t max_size, unsigned int seed,
                              const char* const* names, std::size_t name_count) {
    std::minstd_rand random(seed);
    nlohmann::json document = nlohmann::json::parse(data, data + size, nullptr, false);
    if (random() % 2 == 0 || document.is_discarded()) return LLVMFuzzerMutate(data, size, max_size);
    std::vector<nlohmann::json*> values;
    CollectValues(document, values);
    nlohmann::json& target = *values[random() % values.size()];
    if (target.is_object() && random() % 2 == 0) {
        target[names[random() % name_count]] = RandomValue(random, names, name_count);
    } else if (target.is_array() && random() % 2 == 0) {
        target.push_back(RandomValue(random, names, name_count));
    } else {
        target = RandomValue(random, names, name_count);
    }
    const std::string text = document.dump();
    if (text.size() > max_size) return LLVMFuzzerMutate(data, size, max_size);
    std::memcpy(data, text.data(), text.size());
    return text.size();
}

}  // namespace fuzz

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t max_size,
                                               unsigned int seed) {
    return fuzz::MutateJson(data, size, max_size, seed, kJsonMemberNames, std::size(kJsonMemberNames));
}
