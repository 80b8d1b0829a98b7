/*
 * Writes files so that a reader finds a complete one, and keeps a cache folder on top of that.
 * TemporaryCache makes sure its folder exists, turns the name into a plain one and passes the
 * target to WriteFileAtomically, which fills a uniquely named sibling and renames it over the
 * target.
 */
#include "platform/services/temporary_cache.h"

#include "platform/engine/log.h"
#include "platform/services/safe_file_name.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace services {

namespace {

// Makes a rename in the file's folder durable; a folder that cannot be opened only loses that.
void SyncFolderOf(const std::filesystem::path& path) {
    // A bare file name has no parent path, so its folder is the current one.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    // Kept beside the target because a rename cannot cross file systems. mkstemp overwrites the
    // six X's in this string, which the rename and the unlink then use.
    std::string temporary = path.string() + ".tmp-XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        engine::Log::Error("Files: cannot write " + path.string() + ": " + std::strerror(errno));
        return false;
    }
    std::size_t written = 0;
    bool ok = true;
    // write may take only part of the data, so each pass continues from what was accepted. An
    // empty span skips the loop and yields an empty file.
    while (written < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    // mkstemp creates the file readable by its owner only.
    fchmod(fd, 0644);
    // On disk before the rename, so a power cut leaves the old file or the new one, never an
    // empty one in its place.
    ok = ok && fsync(fd) == 0;
    // close stands first so that it runs even after a failure; the other order would leak the
    // descriptor.
    ok = close(fd) == 0 && ok;
    if (ok) ok = std::rename(temporary.c_str(), path.c_str()) == 0;
    if (ok) SyncFolderOf(path);
    if (!ok) {
        engine::Log::Error("Files: cannot write " + path.string() + ": " + std::strerror(errno));
        unlink(temporary.c_str());
    }
    return ok;
}

TemporaryCache::TemporaryCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::filesystem::path TemporaryCache::Path() {
    std::error_code error;
    // A folder that already exists is no error, so every call may repeat this, and a folder
    // removed in between is made again.
    std::filesystem::create_directories(folder_, error);
    if (error) {
        engine::Log::Error("Files: cannot create the cache folder " + folder_.string() + ": " +
                           error.message());
        return {};
    }
    return folder_;
}

std::optional<std::filesystem::path> TemporaryCache::WriteAllBytes(std::string_view name,
                                                                   std::span<const std::uint8_t> bytes) {
    const std::filesystem::path folder = Path();
    if (folder.empty()) return std::nullopt;
    const std::filesystem::path target = folder / SanitiseFileName(name, "file");
    if (!WriteFileAtomically(target, bytes)) return std::nullopt;
    return target;
}

}  // namespace services
