/*
 * Rebuilds discoveries by growing a set: it starts from a fresh record, adds the types the
 * surviving records name, then repeats a pass over the catalogue until no further ingredient is
 * proved. Recipe flags are set only once that set is final, because the single-recipe rule depends
 * on it. The inputs are not changed, and types the catalogue lacks are not added from them.
 */
#include "alchemy/RebuildDataUser.h"

#include <algorithm>

#include "alchemy/ReconcileDataUser.h"

namespace Little {

DataUser RebuildDataUser(const ElementDataAll& dataAll, const DataUser& readable, const DataListElementInMenu& menu,
                         const DataListElementInFavorite& favorites, const ElementDataMergeSuccessfully& level) {
    DataUser rebuilt(dataAll);  // the basics, every recipe still to find
    auto found = [&rebuilt, &dataAll](TypeElement type) {
        if (dataAll.Datas.Contains(type) && !rebuilt.AllElements.Contains(type)) rebuilt.AllElements.Insert(type, type);
    };
    for (const auto& [type, value] : readable.AllElements) found(type);
    for (const auto& [type, value] : menu.Datas) found(type);
    for (const auto& [type, value] : favorites.Datas) found(type);
    for (TypeElement type : level.typeElements) found(type);
    // Ingredients every way to a found element needs were found before it.
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [type, data] : dataAll.Datas) {
            if (!rebuilt.AllElements.Contains(type) || data.recipes.empty()) continue;
            // An ingredient shared by all recipes must be in the first one, so only its two need
            // testing. Recipes 1+2 and 1+3 prove 1, but neither 2 nor 3.
            for (TypeElement ingredient : {data.recipes.front().id1, data.recipes.front().id2}) {
                const bool everyRecipe = std::all_of(data.recipes.begin(), data.recipes.end(), [ingredient](const Recipe& r) {
                    return r.id1 == ingredient || r.id2 == ingredient;
                });
                if (everyRecipe && !rebuilt.AllElements.Contains(ingredient) && dataAll.Datas.Contains(ingredient)) {
                    rebuilt.AllElements.Insert(ingredient, ingredient);
                    grew = true;
                }
            }
        }
    }
    for (const auto& [type, progress] : readable.DataRecipes) {
        if (UserRecipesData* flags = rebuilt.DataRecipes.Find(type)) {
            // Bounded by the shorter list, as the stored record may hold a different number of
            // flags than the catalogue. Flags are only ever raised here.
            for (std::size_t i = 0; i < flags->ListIsRecipes.size() && i < progress.ListIsRecipes.size(); ++i) {
                if (progress.ListIsRecipes[i]) flags->ListIsRecipes[i] = true;
            }
        }
    }
    for (const auto& [type, value] : rebuilt.AllElements) {
        const ElementData* data = dataAll.Datas.Find(type);
        UserRecipesData* flags = rebuilt.DataRecipes.Find(type);
        if (data && flags && data->recipes.size() == 1 && flags->ListIsRecipes.size() == 1) flags->ListIsRecipes[0] = true;
    }
    ReconcileDataUser(rebuilt, dataAll);
    return rebuilt;
}

}  // namespace Little
