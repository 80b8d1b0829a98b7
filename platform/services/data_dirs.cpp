/*
 * Works out the default folders from XDG environment variables, falling back to folders under the
 * home directory. The data and cache folders get a program subfolder; the pictures folder is used
 * as it is.
 */
#include "platform/services/data_dirs.h"

#include <cstdlib>

namespace services {
namespace {

std::filesystem::path Home() {
    const char* home = std::getenv("HOME");
    // An unset or empty HOME leads to the system's temporary folder.
    if (home != nullptr && *home != '\0') return home;
    return std::filesystem::temp_directory_path();
}

// XDG asks to ignore relative values.
std::filesystem::path FromEnvironment(const char* name, const std::filesystem::path& fallback) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value == '/') return value;
    return fallback;
}

}  // namespace

std::filesystem::path DefaultDataDir() {
    return FromEnvironment("XDG_DATA_HOME", Home() / ".local" / "share") / "mixmerge";
}

std::filesystem::path DefaultCacheDir() {
    return FromEnvironment("XDG_CACHE_HOME", Home() / ".cache") / "mixmerge";
}

std::filesystem::path DefaultPicturesDir() {
    return FromEnvironment("XDG_PICTURES_DIR", Home() / "Pictures");
}

}  // namespace services
