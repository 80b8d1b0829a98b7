#pragma once

#include <cstdint>
#include <filesystem>
#include <list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/services/image.h"

namespace services {

// Pictures downloaded before, kept as their PNG files in a folder of their own and bounded in
// size: storing one that would take the folder over its limit first removes the pictures used
// least recently. A file that no longer decodes (cut short by a crash or a full disk) is removed
// when it is read and counts as never stored, so the caller downloads it again.
//
// The folder is indexed on first use; the order of use survives a restart through the files'
// modification times. Main thread only, like the other device services.
class PictureCache {
  public:
    static constexpr std::uint64_t Megabytes(std::uint64_t megabytes) { return megabytes * 1024 * 1024; }
    // What the game keeps: a few thousand pictures of a few kilobytes each.
    static constexpr std::uint64_t kDefaultMegabytes = 64;

    struct Hit {
        std::vector<std::uint8_t> png;  // the file as it was downloaded
        Image image;                    // decoded
    };

    PictureCache(std::filesystem::path folder, std::uint64_t limitBytes);

    // The cache's name for a picture's address: the last part of its path (without query or
    // fragment) behind a hash of the root before it, "0123456789abcdef-u1f600_u1f3d6.png". Empty
    // when the last part is not a plain file name. A new picture root is how new drawings are
    // served, so a picture from another root is another picture.
    static std::string NameForUrl(std::string_view url);

    // The picture decoded, and now the most recently used; nullopt when it is not stored or its file
    // is damaged (then removed, logged).
    std::optional<Hit> Load(std::string_view name);
    // Stored, without reading it (a damaged file is found only by Load).
    bool Contains(std::string_view name);
    // Keeps `png` under `name`, replacing an earlier one, and evicts down to the limit. Nothing is
    // kept for an invalid name or a picture larger than the whole limit. False when not kept.
    bool Store(std::string_view name, std::span<const std::uint8_t> png);

    const std::filesystem::path& Folder() const { return folder_; }
    std::uint64_t LimitBytes() const { return limit_; }
    std::uint64_t Bytes();
    std::size_t Count();

  private:
    struct Entry {
        std::uint64_t size = 0;
        std::list<std::string>::iterator place;  // in recent_
    };

    void Index();
    void Forget(const std::string& name, bool removeFile);
    void EvictDownTo(std::uint64_t bytes);
    void Touch(const std::string& name, Entry& entry);
    void Stamp(const std::string& name);

    std::filesystem::path folder_;
    std::uint64_t limit_;
    bool indexed_ = false;
    std::list<std::string> recent_;  // most recently used first
    std::unordered_map<std::string, Entry> entries_;
    std::uint64_t bytes_ = 0;
    std::filesystem::file_time_type lastStamp_{};
};

}  // namespace services
