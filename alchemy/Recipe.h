#pragma once

#include <nlohmann/json_fwd.hpp>

#include "alchemy/TypeElement.h"

namespace Little {

// One way to make an element: an unordered pair of ingredients (the same element may appear twice).
struct Recipe {
    TypeElement id1 = TypeElement::None;
    TypeElement id2 = TypeElement::None;

    Recipe() = default;
    Recipe(TypeElement first, TypeElement second) : id1(first), id2(second) {}

    // The same pair in either order.
    bool Same(const Recipe& other) const;

    friend bool operator==(const Recipe&, const Recipe&) = default;
};

void to_json(nlohmann::ordered_json& j, const Recipe& recipe);
void from_json(const nlohmann::ordered_json& j, Recipe& recipe);

}  // namespace Little
