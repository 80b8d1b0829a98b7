/*
 * Rebuilds the player's recipe progress in the catalogue's shape by walking the catalogue, copying
 * or creating one entry per element, and then replacing DataRecipes as a whole. The stored record
 * is left untouched until the end, because the later passes still compare against it.
 */
#include "alchemy/ReconcileDataUser.h"

#include <algorithm>
#include <string>

#include "platform/engine/log.h"

namespace Little {

bool ReconcileDataUser(DataUser& dataUser, const ElementDataAll& dataAll) {
    bool changed = false;
    engine::OrderedMap<TypeElement, UserRecipesData> fitted;
    for (const auto& [type, data] : dataAll.Datas) {
        const std::size_t count = data.recipes.size();
        const std::string name(TypeElementName(type));
        UserRecipesData progress;
        if (const UserRecipesData* stored = dataUser.DataRecipes.Find(type)) {
            progress = *stored;
            if (progress.ListIsRecipes.size() != count) {
                engine::Log::Info("progress of " + name + ": " +
                                  std::to_string(progress.ListIsRecipes.size()) + " recipe flags fitted to " +
                                  std::to_string(count));
                // Old flags keep their positions: {true, true} for an element that now has three
                // recipes becomes {true, true, false}, and IsDone then falls back to false below.
                progress.ListIsRecipes.resize(count, false);
                changed = true;
            }
        } else {
            engine::Log::Info("progress of " + name + " was missing; starting it fresh");
            progress = UserRecipesData(static_cast<int>(count));
            changed = true;
        }
        // all_of is true for an empty list, so an element without recipes needs the explicit empty
        // test to stay not done.
        const bool done = !progress.ListIsRecipes.empty() &&
                          std::all_of(progress.ListIsRecipes.begin(), progress.ListIsRecipes.end(),
                                      [](bool found) { return found; });
        if (done != progress.IsDone) {
            progress.IsDone = done;
            changed = true;
        }
        fitted.Insert(type, std::move(progress));
    }
    // This loop just reports the loss; such entries are gone because fitted was filled from the
    // catalogue alone.
    for (const auto& [type, progress] : dataUser.DataRecipes) {
        if (!dataAll.Datas.Contains(type)) {
            engine::Log::Info("progress of " + std::string(TypeElementName(type)) +
                              " dropped: not in the catalogue");
            changed = true;
        }
    }
    // Order alone can differ too (an older record built from a reordered catalogue).
    if (!changed && !(fitted == dataUser.DataRecipes)) changed = true;
    dataUser.DataRecipes = std::move(fitted);
    return changed;
}

}  // namespace Little
