#pragma once

#include "platform/services/sqlite_backups.h"
#include "platform/services/sqlite_statement.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace services::sqlite {

// The database file behind the save store and what keeps it usable: it is opened and checked, its
// tables are made, and a damaged or unreadable file is renamed aside (never deleted) for a fresh
// one. A sound file that cannot be used right now (locked by another copy of the game, a full
// disk) is left where it is; then, as when even a fresh file fails, values live in memory for this
// run.
//
// Opening a large store reads only the file's header and schema, so it starts as fast as an
// empty one; a small one (up to 32 MiB) is fully checked at once. The full integrity check of a
// large one comes with the backups (sqlite_backups.h), off the caller's thread: once a day, taken
// when the file opens, and whenever BackUpNow() asks (the game going to the background). A damaged
// file, found at open, while playing or by that check, is set aside and the newest sound backup
// takes its place; only without one does a fresh file start (saves made into a large damaged file
// before the check found it go with it).
class SaveFile {
  public:
    // `keeps_backups`: this connection takes the backups (one per store; a second connection to
    // the same file leaves them to the first).
    explicit SaveFile(std::filesystem::path file, bool keeps_backups = true);
    ~SaveFile();
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    // A statement prepared on every connection this file opens. Add them all before Open().
    const Statement& Add(const char* sql);
    // Opens the file, or starts a fresh one (see above).
    void Open();

    // After SQLite reported `code` in the middle of play: a damaged file is set aside and a fresh
    // one started; anything else is left alone.
    void Recover(int code);

    // Opens the file anew, after its contents were replaced from outside this connection.
    void Reopen();

    // Starts a backup with its full check on a thread of its own, unless one is running or the
    // store lives in memory.
    void BackUpNow();
    // Waits until a backup begun is done (tests, and before the file is replaced).
    void WaitForBackup();
    const Backups& BackupFiles() const { return backups_; }
    // The backup the file was last restored from, if any this run.
    const std::optional<Backups::Backup>& RestoredFrom() const { return restored_from_; }

    sqlite3* Db() const { return db_; }
    // Open with every statement prepared: in memory at worst, unless even that failed. Damage the
    // background check found is dealt with here first (the file set aside and restored).
    bool Ready();
    bool InMemory() const { return in_memory_; }
    const std::filesystem::path& Path() const { return file_; }
    // Files this store renamed aside because they were damaged, oldest first.
    const std::vector<std::filesystem::path>& SetAsideFiles() const { return set_aside_; }
    // Counts the connections opened; what callers cache about the contents is good for one.
    std::uint64_t Generation() const { return generation_; }
    std::string LastError() const;

  private:
    struct Prepared {
        explicit Prepared(const char* text) : sql(text) {}
        const char* sql;
        Statement statement;
    };

    void Close();
    int OpenAndCheck(const std::string& path, std::string& why);
    int QuickCheck(std::string& why);
    int Exec(const char* sql);
    int SchemaVersion();
    int PrepareAll();
    std::filesystem::path SetAsideName() const;
    bool SetAside();
    void StartInMemory();
    void StartFresh();

    std::filesystem::path file_;
    std::vector<std::filesystem::path> set_aside_;
    sqlite3* db_ = nullptr;
    bool in_memory_ = false;
    bool prepared_ = false;
    std::uint64_t generation_ = 0;
    std::list<Prepared> statements_;  // a list: Add hands out references that must stay put

    Backups backups_;
    bool keeps_backups_;
    std::optional<Backups::Backup> restored_from_;
    std::thread backup_thread_;
    std::atomic<bool> backing_up_{false};
    std::atomic<bool> stop_{false};
    std::atomic<bool> damage_found_{false};
    std::mutex damage_mutex_;
    std::string damage_why_;  // guarded by damage_mutex_
};

}  // namespace services::sqlite
