#pragma once

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace services::sqlite {

// The rolling backups of a save file, beside it: "<file>.backup-YYYYMMDD-HHMMSS" (UTC), newest
// kept three. A backup is SQLite's online copy of the live file, taken on a connection of its own
// (readers never hold up a save in WAL mode), and is kept only once the copy passed the full
// integrity check; a copy that fails it means the live file itself is damaged.
class Backups {
  public:
    static constexpr int kKept = 3;

    struct Backup {
        std::filesystem::path file;
        std::time_t taken = 0;  // from the name
    };

    explicit Backups(std::filesystem::path store_file);

    // Newest first.
    std::vector<Backup> List() const;
    // True when the newest backup is older than `age` (or there is none).
    bool Due(std::chrono::seconds age) const;

    enum class Outcome { Kept, SourceDamaged, Failed, Stopped };
    // Copies the live file into a new backup, checks the copy, keeps it and removes all but the
    // newest kKept. `why` says what failed. `stop` (may be null) ends the work early.
    Outcome Take(std::string& why, const std::atomic<bool>* stop = nullptr) const;

    // Replaces the (closed, set aside) live file with the newest backup that opens and passes the
    // check, trying older ones after it; the one used, or nullopt when none would do.
    std::optional<Backup> RestoreNewest() const;

    // "2027-01-03 15:55 UTC": when a backup was taken, for the log.
    static std::string When(std::time_t taken);

  private:
    std::filesystem::path file_;
};

// Runs PRAGMA integrity_check on `db`: true for "ok"; otherwise false with the first problem in
// `why`.
bool IntegrityCheck(sqlite3* db, std::string& why);

}  // namespace services::sqlite
