#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "alchemy/ElementIcon.h"
#include "alchemy/Recipe.h"
#include "alchemy/TypeElement.h"

namespace Little {

// One catalogue entry. A recipe's index in `recipes` is how progress flags refer to it.
struct ElementData {
    Little::TypeElement TypeElement = Little::TypeElement::None;
    std::string name;
    ElementIcon icon;
    std::vector<Recipe> recipes;

    friend bool operator==(const ElementData&, const ElementData&) = default;
};

void to_json(nlohmann::ordered_json& j, const ElementData& data);
void from_json(const nlohmann::ordered_json& j, ElementData& data);

}  // namespace Little
