#pragma once

#include <filesystem>

#include "alchemy/DataUser.h"
#include "alchemy/ElementDataAll.h"

namespace alchemy_test {

// A player's discoveries made without playing, for screens that need many of them: the first
// `count` elements the four basics lead to (each by its first recipe the player could make),
// and, of the other recipes among what is known, every one whose index is even.
Little::DataUser SeededPlayer(const Little::ElementDataAll& catalogue, int count);

// Writes the discoveries into the save file of `dataDir`, as an earlier run would have left them;
// `inMenu`: every one of them placed in the side menu too.
void StoreSeededPlayer(const std::filesystem::path& dataDir, const Little::DataUser& player, bool inMenu = false);

}  // namespace alchemy_test
