/*
 * Saves pictures as PNG files in album folders without overwriting existing files. SaveImage works
 * out the target path on the calling thread, then a background task runs SaveSync, which encodes
 * the picture, claims a free name and writes the bytes. The result returns through the main-thread
 * queue. saves_ holds the running tasks, and the destructor waits for them, so the queue must
 * outlive the gallery.
 */
#include "platform/services/photo_gallery.h"

#include "platform/engine/log.h"
#include "platform/services/png_codec.h"
#include "platform/services/safe_file_name.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace services {
namespace {

// The comparison ignores case but the name keeps its own: "a.PNG" is unchanged, while "a.jpg"
// becomes "a.jpg.png". The length test protects the subtraction for names shorter than the
// extension.
std::string WithPngExtension(std::string name) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (lower.size() < 4 || lower.compare(lower.size() - 4, 4, ".png") != 0) name += ".png";
    return name;
}

// Creates the file only if no file of that name exists, trying numbered names after it.
int CreateUnique(const std::filesystem::path& wanted, std::filesystem::path& created) {
    const std::string stem = wanted.stem().string();
    const std::string extension = wanted.extension().string();
    // If "cat.png" is taken, "cat (2).png" is next, and so on up to "cat (999).png".
    for (int n = 1; n < 1000; ++n) {
        created = wanted.parent_path() /
                  (n == 1 ? wanted.filename().string() : stem + " (" + std::to_string(n) + ")" + extension);
        // O_EXCL makes the check and the creation one step, so two saves running at once cannot
        // claim the same name. An error other than an existing file ends the search, with errno
        // left for the caller to report.
        const int fd = open(created.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Runs on the background task. path is set on success alone and is otherwise left as the caller
// passed it; created can differ from target when a numbered name was used.
bool SaveSync(const Image& picture, const std::filesystem::path& target, std::string& path) {
    const std::vector<std::uint8_t> png = EncodePng(picture);
    if (png.empty()) return false;
    std::error_code error;
    std::filesystem::create_directories(target.parent_path(), error);
    if (error) {
        engine::Log::Error("Gallery: cannot create " + target.parent_path().string() + ": " +
                           error.message());
        return false;
    }
    std::filesystem::path created;
    const int fd = CreateUnique(target, created);
    if (fd < 0) {
        engine::Log::Error("Gallery: cannot create " + target.string() + ": " + std::strerror(errno));
        return false;
    }
    std::size_t written = 0;
    // write() may take just part of the data, so the loop continues from where it stopped. An
    // interrupted call is repeated; another error or a zero result leaves written short, which the
    // check below catches.
    while (written < png.size()) {
        const ssize_t n = write(fd, png.data() + written, png.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    // close() stands first so that it runs even after a short write, and because some write errors
    // are reported there. A file that failed is removed rather than left incomplete.
    const bool ok = close(fd) == 0 && written == png.size();
    if (!ok) {
        engine::Log::Error("Gallery: cannot write " + created.string());
        unlink(created.c_str());
        return false;
    }
    path = created.string();
    engine::Log::Info("Gallery: saved " + path);
    return true;
}

}  // namespace

DesktopPhotoGallery::DesktopPhotoGallery(std::filesystem::path pictures_folder,
                                         engine::MainThreadQueue& queue)
    : pictures_folder_(std::move(pictures_folder)), queue_(queue) {}

// Both names go through SanitiseFileName before they join the path, and the extension is added
// afterwards, so the sanitising step cannot alter it.
std::filesystem::path DesktopPhotoGallery::TargetPath(std::string_view album,
                                                      std::string_view file_name) const {
    return pictures_folder_ / SanitiseFileName(album, "Album") /
           WithPngExtension(SanitiseFileName(file_name, "image"));
}

void DesktopPhotoGallery::SaveImage(const Image& picture, std::string_view album, std::string_view file_name,
                                    Completion done) {
    const std::filesystem::path target = TargetPath(album, file_name);
    // Forgets finished saves so the list does not grow. The zero wait just asks for the state;
    // removing an unfinished future from std::async would block here until its task ended.
    saves_.remove_if([](const std::future<void>& save) {
        return save.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    // Encoding a big picture takes longer than a frame: do it off the main thread.
    saves_.push_back(
        std::async(std::launch::async, [picture, target, done = std::move(done), &queue = queue_]() mutable {
            std::string path;
            const bool ok = SaveSync(picture, target, path);
            queue.Post([ok, path = std::move(path), done = std::move(done)] {
                if (done) done(ok, path);
            });
        }));
}

DesktopPhotoGallery::~DesktopPhotoGallery() {
    // Each task still uses the queue, so waiting here means its result has been posted before the
    // gallery is gone. The callbacks themselves may run later.
    for (auto& save : saves_) save.wait();
}

}  // namespace services
