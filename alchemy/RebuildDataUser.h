#pragma once

#include <nlohmann/json_fwd.hpp>

#include "alchemy/DataListElementInFavorite.h"
#include "alchemy/DataListElementInMenu.h"
#include "alchemy/DataUser.h"
#include "alchemy/ElementDataAll.h"
#include "alchemy/ElementDataMergeSuccessfully.h"

namespace Little {

// What can still be read from a stored discoveries record that does not read as a whole: every
// entry of AllElements that names an element, and every DataRecipes entry that reads as recipe
// progress of an element. Nothing else is guessed.
DataUser SalvageDataUser(const nlohmann::ordered_json& document);

// The discoveries a player can be shown to have made when their record is lost, from what the
// other records still hold: the four basics; what the readable part of the record names; every
// element in the menu, among the favourites and in the level bar (each of those was found first);
// and, again and again until nothing is added, the ingredients that every recipe of a found
// element needs (an element with one recipe proves both of its ingredients, and that recipe).
// Recipe flags come from the readable part, plus the one recipe of an element that has only one.
// The result is fitted to the catalogue (ReconcileDataUser).
DataUser RebuildDataUser(const ElementDataAll& dataAll, const DataUser& readable, const DataListElementInMenu& menu,
                         const DataListElementInFavorite& favorites, const ElementDataMergeSuccessfully& level);

}  // namespace Little
