#pragma once

#include "alchemy/TypeElement.h"
#include "content/RecipePair.h"

namespace Little {

// One way to make an element: an unordered pair of ingredients (the same element may appear twice).
struct Recipe : content::RecipePair<TypeElement, TypeElement::None> {
    using RecipePair::RecipePair;
};

}  // namespace Little
