#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace services {
class MemberDamage;
}

#include "alchemy/Recipe.h"
#include "alchemy/TypeElement.h"

namespace Little {

// Every pair the player dropped together and had refused, oldest first, each pair once in
// either order. Kept with the rest of the progress under a key of its own; bounded, so the
// oldest pairs make room once it is full (there are 6,328 pairs of 112 elements in all).
struct TriedPairs {
    // Its key in the save store, beside the other progress records.
    static constexpr std::string_view kKey = "Little_KeyTriedPairs";
    static constexpr std::size_t kMaxPairs = 2048;
    std::vector<Recipe> pairs;

    bool Contains(TypeElement a, TypeElement b) const;
    // True when the pair is new to the list.
    bool Remember(TypeElement a, TypeElement b);
    friend bool operator==(const TriedPairs&, const TriedPairs&) = default;
};
// Stored as {"pairs": [["Tier00_T01_Air", "Tier00_T03_Fire"], ...]}; a pair naming an element
// this catalogue does not have is left out, the rest still read.
void to_json(nlohmann::ordered_json& j, const TriedPairs& data);
void from_json(const nlohmann::ordered_json& j, TriedPairs& data);
// Member by member: a member of the wrong type is reported to `damage` and read as its default,
// the rest kept; throws only when `j` is not an object.
void from_json(const nlohmann::ordered_json& j, TriedPairs& data, services::MemberDamage& damage);

}  // namespace Little
