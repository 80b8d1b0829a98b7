#pragma once

// The player's progress as one file they own: `mixmerge --export-progress FILE` writes it,
// `mixmerge --import-progress FILE` puts it back (on this machine or another). It holds every
// value of the save store: both modes' records, the settings, the made emojis with their pictures.
// The layout is documented in docs/progress-file.md.
//
// An import reads and checks the whole file before it touches anything (its type, version and
// sizes, every entry and record), builds the new store beside the old one and reads every value
// back from it, and only then replaces the store's contents in one write. The progress it
// replaces is kept as a backup first.

#include <cstdint>
#include <filesystem>
#include <string>

namespace services {

class SqliteSaveStore;

inline constexpr const char* kProgressFormat = "mixmerge-progress";
inline constexpr int kProgressVersion = 1;
// Larger than any library of made emojis this game keeps (20,000 pictures of about 30 KB).
inline constexpr std::uintmax_t kMaxProgressBytes = std::uintmax_t{1} << 30;
// Entries and keys no store of ours comes near.
inline constexpr std::size_t kMaxProgressEntries = 100000;
inline constexpr std::size_t kMaxProgressKeyBytes = 256;

struct ProgressOutcome {
    bool ok = false;
    std::string message;  // one line for the player: what was done, or why nothing was
    std::size_t entries = 0;
};

// Writes everything `store` holds to `file` (replaced atomically).
ProgressOutcome ExportProgress(SqliteSaveStore& store, const std::filesystem::path& file);

// Checks `file` whole and, only when every part of it is sound, replaces what `store` holds with
// it. A refused file leaves the store as it was.
ProgressOutcome ImportProgress(SqliteSaveStore& store, const std::filesystem::path& file);

}  // namespace services
