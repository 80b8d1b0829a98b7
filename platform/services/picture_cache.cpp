#include "platform/services/picture_cache.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#include "platform/engine/log.h"
#include "platform/services/png_codec.h"
#include "platform/services/safe_file_name.h"

namespace fs = std::filesystem;

namespace services {

namespace {

// A name that is one plain file in the folder, and never one of our partly written files (those
// start with a dot, which no sanitised name does).
bool ValidName(std::string_view name) {
    return !name.empty() && SanitiseFileName(name, "") == name;
}

std::optional<std::vector<std::uint8_t>> ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

}  // namespace

PictureCache::PictureCache(fs::path folder, std::uint64_t limitBytes)
    : folder_(std::move(folder)), limit_(limitBytes) {}

std::string PictureCache::NameForUrl(std::string_view url) {
    const std::size_t end = url.find_first_of("?#");
    if (end != std::string_view::npos) url = url.substr(0, end);
    const std::size_t slash = url.rfind('/');
    if (slash == std::string_view::npos) return {};
    const std::string_view root = url.substr(0, slash + 1);
    const std::string_view last = url.substr(slash + 1);
    if (!ValidName(last)) return {};
    // FNV-1a of the root: stable across runs and builds, short, and enough to tell roots apart.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : root) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string name(16, '0');
    for (int i = 15; i >= 0; --i, hash >>= 4) name[static_cast<std::size_t>(i)] = kHex[hash & 0xf];
    name += '-';
    name += last;
    return ValidName(name) ? name : std::string();
}

void PictureCache::Index() {
    if (indexed_) return;
    indexed_ = true;
    std::error_code error;
    fs::create_directories(folder_, error);
    if (error) {
        engine::Log::Error("Picture cache " + folder_.string() + " cannot be made: " + error.message());
        return;
    }
    struct Found {
        fs::file_time_type used;
        std::string name;
        std::uint64_t size;
    };
    std::vector<Found> found;
    for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code ignored;
        if (!it->is_regular_file(ignored)) continue;
        // A write that a crash cut off before its rename.
        if (!ValidName(name)) {
            fs::remove(it->path(), ignored);
            continue;
        }
        const auto size = it->file_size(ignored);
        const auto used = it->last_write_time(ignored);
        found.push_back({used, name, size});
    }
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.used != b.used ? a.used > b.used : a.name < b.name;
    });
    if (!found.empty()) lastStamp_ = found.front().used;
    for (Found& file : found) {
        recent_.push_back(file.name);
        entries_[file.name] = Entry{file.size, std::prev(recent_.end())};
        bytes_ += file.size;
    }
    // A limit lowered since the last run applies at once.
    EvictDownTo(limit_);
}

void PictureCache::Touch(const std::string& name, Entry& entry) {
    recent_.splice(recent_.begin(), recent_, entry.place);
    Stamp(name);
}

void PictureCache::Stamp(const std::string& name) {
    // The file system's own times are as coarse as the kernel's tick: two pictures used within it
    // would tie. Each use is stamped strictly later than the one before.
    lastStamp_ = std::max(fs::file_time_type::clock::now(), lastStamp_ + std::chrono::microseconds(1));
    std::error_code ignored;
    fs::last_write_time(folder_ / name, lastStamp_, ignored);
}

void PictureCache::Forget(const std::string& name, bool removeFile) {
    const auto it = entries_.find(name);
    if (it == entries_.end()) return;
    bytes_ -= it->second.size;
    recent_.erase(it->second.place);
    entries_.erase(it);
    if (removeFile) {
        std::error_code ignored;
        fs::remove(folder_ / name, ignored);
    }
}

void PictureCache::EvictDownTo(std::uint64_t bytes) {
    while (bytes_ > bytes && !recent_.empty()) {
        const std::string oldest = recent_.back();
        Forget(oldest, true);
    }
}

std::optional<PictureCache::Hit> PictureCache::Load(std::string_view name) {
    Index();
    const std::string key(name);
    const auto it = entries_.find(key);
    if (it == entries_.end()) return std::nullopt;
    std::optional<std::vector<std::uint8_t>> bytes = ReadWhole(folder_ / key);
    std::string why = "cannot be read";
    std::optional<Image> image;
    if (bytes) {
        why = "not a PNG";
        if (LooksLikePng(*bytes)) image = DecodePng(*bytes, &why);
    }
    if (!image || image->Empty()) {
        engine::Log::Notice("Picture cache: " + key + " is damaged (" + why + "), dropped");
        Forget(key, true);
        return std::nullopt;
    }
    Touch(key, it->second);
    return Hit{std::move(*bytes), std::move(*image)};
}

bool PictureCache::Contains(std::string_view name) {
    Index();
    return entries_.count(std::string(name)) != 0;
}

bool PictureCache::Store(std::string_view name, std::span<const std::uint8_t> png) {
    Index();
    if (!ValidName(name) || png.size() > limit_ || png.empty()) return false;
    const std::string key(name);
    Forget(key, false);
    EvictDownTo(limit_ - png.size());
    // Written beside its place and renamed: a reader or a crash sees the old file, none, or the
    // new one whole. No sync: a file lost to a power cut is only downloaded again.
    const fs::path partial = folder_ / ("." + key + ".part");
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        out.close();
        if (!out) {
            engine::Log::Error("Picture cache: cannot write " + partial.string());
            std::error_code ignored;
            fs::remove(partial, ignored);
            fs::remove(folder_ / key, ignored);
            return false;
        }
    }
    std::error_code error;
    fs::rename(partial, folder_ / key, error);
    if (error) {
        engine::Log::Error("Picture cache: cannot keep " + key + ": " + error.message());
        // The earlier file (no longer counted) goes too, so the folder holds what the count says.
        std::error_code ignored;
        fs::remove(partial, ignored);
        fs::remove(folder_ / key, ignored);
        return false;
    }
    Stamp(key);
    recent_.push_front(key);
    entries_[key] = Entry{png.size(), recent_.begin()};
    bytes_ += png.size();
    return true;
}

std::uint64_t PictureCache::Bytes() {
    Index();
    return bytes_;
}

std::size_t PictureCache::Count() {
    Index();
    return entries_.size();
}

}  // namespace services
