/*
 * Builds a player's discoveries from the catalogue by rule and writes them out as save records.
 * SeededPlayer grows the known set one element at a time, so a recipe is recorded only when both
 * its ingredients are known. StoreSeededPlayer then saves that player, and on request a menu
 * record derived from it, in save.db.
 */
#include "tests/alchemy/alchemy_library_seed.h"

#include "alchemy/DataListElementInMenu.h"
#include "alchemy/RecipeBook.h"
#include "platform/services/save_store_records.h"
#include "platform/services/sqlite_save_store.h"
#include "shell/KeyES3Manager.h"

namespace alchemy_test {

using Little::TypeElement;

Little::DataUser SeededPlayer(const Little::ElementDataAll& catalogue, int count) {
    Little::DataUser player(catalogue);
    auto known = [&player](TypeElement type) { return player.AllElements.Contains(type); };
    bool grew = true;
    // A pass that adds nothing ends the loop, so the player may hold fewer than `count` elements.
    while (grew && static_cast<int>(player.AllElements.Size()) < count) {
        grew = false;
        for (const auto& [type, entry] : catalogue.Datas) {
            if (known(type)) continue;
            for (std::size_t i = 0; i < entry.recipes.size(); ++i) {
                if (!known(entry.recipes[i].id1) || !known(entry.recipes[i].id2)) continue;
                Little::AddUserElementData(player, type);
                Little::AddUserRecipesData(player, type, static_cast<int>(i));
                grew = true;
                break;
            }
            // Starts over from the catalogue's beginning, since the new element may make an
            // earlier entry possible.
            if (grew) break;
        }
    }
    for (const auto& [type, entry] : catalogue.Datas) {
        if (!known(type)) continue;
        // With five recipes, 0, 2 and 4 are tried; 1 or 3 is recorded only if it made the
        // discovery above.
        for (std::size_t i = 0; i < entry.recipes.size(); i += 2) {
            if (known(entry.recipes[i].id1) && known(entry.recipes[i].id2))
                Little::AddUserRecipesData(player, type, static_cast<int>(i));
        }
    }
    return player;
}

void StoreSeededPlayer(const std::filesystem::path& dataDir, const Little::DataUser& player, bool inMenu) {
    std::filesystem::create_directories(dataDir);
    services::SqliteSaveStore store(dataDir / "save.db");
    services::SaveRecord(store, KeyES3Manager::Little_KeyDataUser, player);
    if (!inMenu) return;
    Little::DataListElementInMenu menu;
    for (const auto& [type, value] : player.AllElements) {
        if (!menu.Datas.Contains(type)) menu.Datas.Insert(type, type);
    }
    services::SaveRecord(store, KeyES3Manager::KeyDataElementMenu, menu);
}

}  // namespace alchemy_test
