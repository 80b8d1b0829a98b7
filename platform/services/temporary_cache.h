#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

namespace services {

// The app's temporary cache folder (the share sheet's files go here).
class TemporaryCache {
  public:
    explicit TemporaryCache(std::filesystem::path folder);

    // Created on first call; empty when it cannot be created (logged).
    std::filesystem::path Path();

    // Writes `bytes` to the file `name` in the folder, replacing an earlier one whole (a reader
    // never sees half a file). `name` is a plain file name; anything else is sanitised into
    // one. Returns the file's path, or nullopt (logged).
    std::optional<std::filesystem::path> WriteAllBytes(std::string_view name,
                                                       std::span<const std::uint8_t> bytes);

  private:
    std::filesystem::path folder_;
};

// Writes a whole file through a temporary sibling, synced, and a rename: readers and crashes see the
// old file or the new one, never half of one. False (logged) on failure.
bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace services
