#pragma once

#include <optional>

#include "alchemy/DataUser.h"
#include "alchemy/ElementData.h"
#include "alchemy/ElementDataAll.h"
#include "alchemy/ElementDataMergeSuccessfully.h"
#include "alchemy/Recipe.h"
#include "alchemy/TypeElement.h"

// The data side of a merge and of progress, written once for the play screen, the home panel and the
// data holder to call.
namespace Little {

struct RecipeMatch {
    const ElementData* elementData = nullptr;  // the catalogue entry the pair makes
    int index = 0;                             // which of its recipes matched
};

// The first recipe, in catalogue order and then by recipe index, that is the same pair as `recipe`;
// entries without recipes never match. Nothing when no recipe matches.
std::optional<RecipeMatch> FindRecipe(const ElementDataAll& dataAll, const Recipe& recipe);

// Whether recipe `index` of `typeElement` has been found; false when either is unknown.
bool IsRecipeFound(const DataUser& dataUser, TypeElement typeElement, int index);

// Sets the found flag and recomputes IsDone as the AND of the element's flags. An unknown element or an
// index outside its flag list changes nothing and logs an error (the record does not fit the catalogue).
bool AddUserRecipesData(DataUser& dataUser, TypeElement typeElement, int index);

// Adds the element at the end of AllElements; false when it was already discovered.
bool AddUserElementData(DataUser& dataUser, TypeElement typeElement);

// The level record gains one counted result.
void AddDataMergeSuccessfully(ElementDataMergeSuccessfully& record, TypeElement typeElement);

// A new level starts with an empty list.
void SetUpDataMergeSuccessfully(ElementDataMergeSuccessfully& record, int level);

}  // namespace Little
