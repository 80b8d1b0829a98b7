/*
 * Looks an ingredient pair up in the catalogue and writes discoveries and merge results into the
 * player's records. The index in a RecipeMatch is also the index into that element's
 * ListIsRecipes, so the flag list must match the catalogue's recipe list in length and order. No
 * state is kept here; the functions work on the records the caller passes in.
 */
#include "alchemy/RecipeBook.h"

#include <algorithm>
#include <string>

#include "platform/engine/log.h"

namespace Little {

std::optional<RecipeMatch> FindRecipe(const ElementDataAll& dataAll, const Recipe& recipe) {
    for (const auto& [type, data] : dataAll.Datas) {
        for (std::size_t i = 0; i < data.recipes.size(); ++i) {
            // The match points into dataAll, so it holds only while that catalogue entry stays in
            // place.
            if (recipe.Same(data.recipes[i])) return RecipeMatch{&data, static_cast<int>(i)};
        }
    }
    return std::nullopt;
}

bool IsRecipeFound(const DataUser& dataUser, TypeElement typeElement, int index) {
    const UserRecipesData* progress = dataUser.DataRecipes.Find(typeElement);
    if (!progress || index < 0 || static_cast<std::size_t>(index) >= progress->ListIsRecipes.size())
        return false;
    return progress->ListIsRecipes[static_cast<std::size_t>(index)];
}

bool AddUserRecipesData(DataUser& dataUser, TypeElement typeElement, int index) {
    UserRecipesData* progress = dataUser.DataRecipes.Find(typeElement);
    if (!progress || index < 0 || static_cast<std::size_t>(index) >= progress->ListIsRecipes.size()) {
        engine::Log::Error("recipe " + std::to_string(index) + " of " +
                           std::string(TypeElementName(typeElement)) + " has no progress flag");
        return false;
    }
    progress->ListIsRecipes[static_cast<std::size_t>(index)] = true;
    // The bounds check has shown that the list is not empty, so all_of cannot pass on nothing.
    // With flags {true, false}, finding index 1 turns IsDone true.
    progress->IsDone = std::all_of(progress->ListIsRecipes.begin(), progress->ListIsRecipes.end(),
                                   [](bool found) { return found; });
    return true;
}

bool AddUserElementData(DataUser& dataUser, TypeElement typeElement) {
    return dataUser.AllElements.Insert(typeElement, typeElement);
}

void AddDataMergeSuccessfully(ElementDataMergeSuccessfully& record, TypeElement typeElement) {
    record.typeElements.push_back(typeElement);
}

void SetUpDataMergeSuccessfully(ElementDataMergeSuccessfully& record, int level) {
    record.typeElements = {};
    record.Level = level;
}

}  // namespace Little
