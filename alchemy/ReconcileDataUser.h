#pragma once

#include "alchemy/DataUser.h"
#include "alchemy/ElementDataAll.h"

namespace Little {

// Fits a stored DataUser to the catalogue it is used with, so that every look-up by element and by
// recipe index finds its flag:
// - DataRecipes gets one entry per catalogue element, in catalogue order; an element the record lacks
//   starts with no recipe found;
// - a flag list shorter than the element's recipe list gains false flags, a longer one is cut;
// - IsDone is recomputed for every element (true only for a non-empty list of found flags);
// - entries for elements the catalogue no longer has are dropped from DataRecipes.
// AllElements is left as it is: a discovered element stays discovered.
// Returns whether anything changed; each change is logged.
bool ReconcileDataUser(DataUser& dataUser, const ElementDataAll& dataAll);

}  // namespace Little
