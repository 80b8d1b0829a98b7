#pragma once

#include "alchemy/DataListElementInFavorite.h"
#include "alchemy/DataListElementInMenu.h"
#include "alchemy/DataUser.h"
#include "alchemy/ElementDataAll.h"
#include "alchemy/ElementDataMergeSuccessfully.h"

namespace Little {

// The discoveries a player can be shown to have made when their record is lost, from what the
// other records still hold: the four basics; what the readable part of the record names; every
// element in the menu, among the favourites and in the level bar (each of those was found first);
// and, again and again until nothing is added, the ingredients that every recipe of a found
// element needs (an element with one recipe proves both of its ingredients, and that recipe).
// The readable part is what the member-by-member read of the stored record kept (DataUser.h).
// Recipe flags come from the readable part, plus the one recipe of an element that has only one.
// The result is fitted to the catalogue (ReconcileDataUser).
DataUser RebuildDataUser(const ElementDataAll& dataAll, const DataUser& readable, const DataListElementInMenu& menu,
                         const DataListElementInFavorite& favorites, const ElementDataMergeSuccessfully& level);

}  // namespace Little
