#pragma once

#include <filesystem>

namespace services {

// $XDG_DATA_HOME/mixmerge, else ~/.local/share/mixmerge: the save store, the notification
// schedule and the analytics table live here unless --data-dir says otherwise.
std::filesystem::path DefaultDataDir();

// $XDG_CACHE_HOME/mixmerge, else ~/.cache/mixmerge: the temporary cache folder.
std::filesystem::path DefaultCacheDir();

// $XDG_PICTURES_DIR, else ~/Pictures: where the photo gallery keeps its albums.
std::filesystem::path DefaultPicturesDir();

}  // namespace services
