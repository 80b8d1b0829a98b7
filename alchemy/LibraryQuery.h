#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "alchemy/DataUser.h"
#include "alchemy/ElementDataAll.h"
#include "alchemy/TypeElement.h"

// What the library shows: search by name, sort, and the filters by what is left to find. Plain
// data work, apart from any widget, so the panel, the side menu, the information popup and the
// benchmarks agree on one answer.
namespace Little {

// Lower case with the accents taken off (é, È, ñ, ç, ø ... become e, e, n, c, o), for matching
// what the player types against a name whatever its case and accents.
std::string FoldForSearch(std::string_view text);

// A query, folded and split into words once, matched against names as the player types.
class NameQuery {
  public:
    explicit NameQuery(std::string_view typed = {});
    bool Empty() const { return words_.empty(); }
    // Every word typed starts some word of the name: "bo" finds "Atomic Bomb", "sol sys" finds
    // "Solar System", "ater" finds nothing (no word starts so). An empty query matches all.
    bool Matches(std::string_view name) const;

  private:
    std::vector<std::string> words_;
};

// The recipes of the catalogue that use each element, so "what is left" is a look-up, not a walk.
class RecipeUses {
  public:
    struct Use {
        TypeElement result;
        int index;  // of the recipe in the result's list
    };
    explicit RecipeUses(const ElementDataAll& catalogue);
    // Recipes with `ingredient` on either side; a recipe with it on both sides counts once.
    const std::vector<Use>& Of(TypeElement ingredient) const;

  private:
    std::vector<std::vector<Use>> uses_;  // by element value
};

// How many of the recipes that use an element the player has found.
struct UsesFound {
    int found = 0;
    int total = 0;
    // Nothing more to find with it (an element no recipe uses is finished from the start).
    bool Finished() const { return found >= total; }
};
UsesFound CountUsesFound(const RecipeUses& uses, const DataUser& player, TypeElement element);
// "3 of 7 recipes found"; "Used in no recipe" when none uses it.
std::string UsesFoundText(const UsesFound& count);

enum class LibraryFilter { All, Finished, RecipesLeft };
enum class LibrarySort { Discovery, AToZ };

// The cards to show, in the order to show them: `cards` (in discovery order) less what the
// query and the filter leave out, sorted. Names compare folded; equal names keep discovery order.
std::vector<TypeElement> ShownCards(const std::vector<TypeElement>& cards, const ElementDataAll& catalogue,
                                    const RecipeUses& uses, const DataUser& player, const NameQuery& query,
                                    LibraryFilter filter, LibrarySort sort);

}  // namespace Little
