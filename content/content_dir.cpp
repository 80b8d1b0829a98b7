/*
 * Settles which folder game data comes from and reads whole files. The chosen folder is shared
 * state behind one mutex, and ContentPath asks for it on each call, so SetContentDir affects only
 * paths made later.
 */
#include "content/content_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "platform/engine/log.h"

namespace content {
namespace {

std::mutex& DirMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string& ChosenDir() {
    static std::string dir;
    return dir;
}

}  // namespace

std::string ContentDir() {
    {
        std::lock_guard lock(DirMutex());
        // The copy for the caller is made before the lock is released.
        if (!ChosenDir().empty()) return ChosenDir();
    }
    // A variable set to an empty string counts as unset.
    if (const char* env = std::getenv("MIXMERGE_CONTENT_DIR"); env && *env) return env;
    return MIXMERGE_CONTENT_DEFAULT_DIR;
}

void SetContentDir(std::string dir) {
    std::lock_guard lock(DirMutex());
    ChosenDir() = std::move(dir);
}

std::string ContentPath(std::string_view relative) {
    std::string path = ContentDir();
    if (!path.empty() && path.back() != '/') path += '/';
    path += relative;
    return path;
}

bool ReadTextFile(const std::string& path, std::string& text) {
    // A folder opens as a stream too, and its size reads as the largest offset there is.
    std::error_code not_a_file;
    std::ifstream file;
    // With the error code, a failed lookup gives false instead of an exception.
    if (std::filesystem::is_regular_file(path, not_a_file)) file.open(path, std::ios::binary);
    if (!file.is_open()) {
        engine::Log::Error("cannot open " + path);
        return false;
    }
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    file.seekg(0, std::ios::beg);
    if (size < 0 || !file) {
        engine::Log::Error("cannot read " + path);
        return false;
    }
    std::string read(static_cast<std::size_t>(size), '\0');
    file.read(read.data(), size);
    if (file.gcount() != size) {
        engine::Log::Error("cannot read " + path);
        return false;
    }
    // Assigned only after a complete read, so on failure the caller's string keeps its old
    // content.
    text = std::move(read);
    return true;
}

}  // namespace content
