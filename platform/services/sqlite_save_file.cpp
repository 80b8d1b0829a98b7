#include "platform/services/sqlite_save_file.h"

#include "platform/engine/log.h"

#include <chrono>
#include <ctime>
#include <system_error>

namespace services::sqlite {
namespace {

using engine::Log;

constexpr int kSchemaVersion = 1;

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof(text), "%Y%m%d-%H%M%S", &parts);
    return text;
}

}  // namespace

// How old the newest backup may grow before opening takes another (with its full check).
constexpr std::chrono::hours kBackupAge{24};
// Stores up to this size are fully checked when they open (about 7 ms at 32 MiB here); larger
// ones with their backup. A save into a damaged file may not read back, so the sooner the better,
// as long as the first frame does not wait for it.
constexpr std::uintmax_t kFullCheckAtOpenBytes = 32 * 1024 * 1024;

SaveFile::SaveFile(std::filesystem::path file, bool keeps_backups)
    : file_(std::move(file)), backups_(file_), keeps_backups_(keeps_backups) {}

SaveFile::~SaveFile() {
    stop_ = true;
    WaitForBackup();
    Close();
}

void SaveFile::WaitForBackup() {
    if (backup_thread_.joinable()) backup_thread_.join();
}

void SaveFile::BackUpNow() {
    if (!keeps_backups_ || in_memory_ || db_ == nullptr || backing_up_.exchange(true)) return;
    WaitForBackup();
    backup_thread_ = std::thread([this] {
        std::string why;
        switch (backups_.Take(why, &stop_)) {
            case Backups::Outcome::Kept:  // quietly: a log line from another thread at any moment
                break;
            case Backups::Outcome::SourceDamaged: {
                {
                    std::lock_guard lock(damage_mutex_);
                    damage_why_ = why;
                }
                damage_found_ = true;
                Log::Error("Save store: the save file failed its full check (" + why +
                           "); the older backups are kept");
                break;
            }
            case Backups::Outcome::Failed:
                Log::Error("Save store: cannot back up the save file: " + why);
                break;
            case Backups::Outcome::Stopped:
                break;
        }
        backing_up_ = false;
    });
}

bool SaveFile::Ready() {
    if (damage_found_.exchange(false) && !in_memory_) {
        std::string why;
        {
            std::lock_guard lock(damage_mutex_);
            why = damage_why_;
        }
        Log::Error("Save store: the save file is damaged: " + why);
        StartFresh();
    }
    return db_ != nullptr && prepared_;
}

const Statement& SaveFile::Add(const char* sql) {
    return statements_.emplace_back(sql).statement;
}

std::string SaveFile::LastError() const {
    return db_ != nullptr ? sqlite3_errmsg(db_) : "no database";
}

void SaveFile::Close() {
    for (Prepared& prepared : statements_) prepared.statement.Finalize();
    prepared_ = false;
    if (db_ != nullptr) sqlite3_close_v2(db_);
    db_ = nullptr;
}

int SaveFile::Exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
}

// Returns SQLITE_OK, or the code of the first failure. Damage shows as SQLITE_NOTADB or
// SQLITE_CORRUPT, or as a check result other than "ok" (reported as SQLITE_CORRUPT).
int SaveFile::OpenAndCheck(const std::string& path, std::string& why) {
    Close();
    ++generation_;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int code = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (code != SQLITE_OK) {
        why = LastError();
        return code;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 5000);

    code = QuickCheck(why);
    if (code != SQLITE_OK) return code;
    // A small store gets the full check at once, before any save goes into it (a few
    // milliseconds); a large one gets it with its backup, off the start path.
    std::error_code size_error;
    std::uintmax_t bytes = 0;
    for (const char* suffix : {"", "-wal"}) {
        const auto part = std::filesystem::file_size(path + suffix, size_error);
        if (!size_error) bytes += part;
    }
    if (path != ":memory:" && bytes <= kFullCheckAtOpenBytes && !IntegrityCheck(db_, why)) return SQLITE_CORRUPT;

    // WAL plus FULL: a commit is on disk when it returns, and a kill mid-write leaves the
    // last committed state.
    code = Exec("PRAGMA journal_mode=WAL");
    if (code == SQLITE_OK) code = Exec("PRAGMA synchronous=FULL");
    // Creating the tables takes the write lock, which another copy of the game may hold in
    // the middle of a save: only a file without them needs it.
    if (code == SQLITE_OK && SchemaVersion() == 0) {
        code = Exec(
            "CREATE TABLE IF NOT EXISTS meta(name TEXT PRIMARY KEY NOT NULL, value TEXT);"
            "CREATE TABLE IF NOT EXISTS entries(key TEXT PRIMARY KEY NOT NULL,"
            " kind INTEGER NOT NULL, value ANY) STRICT;"
            "CREATE TABLE IF NOT EXISTS blobs(id INTEGER PRIMARY KEY, hash BLOB NOT NULL UNIQUE,"
            " bytes BLOB NOT NULL) STRICT;"
            "CREATE TABLE IF NOT EXISTS blob_refs(key TEXT NOT NULL, hash BLOB NOT NULL,"
            " PRIMARY KEY(key, hash)) WITHOUT ROWID, STRICT;"
            "CREATE INDEX IF NOT EXISTS blob_refs_by_hash ON blob_refs(hash);"
            "INSERT OR IGNORE INTO meta(name, value) VALUES('schema', '1');");
    }
    if (code != SQLITE_OK) {
        why = LastError();
        return code;
    }
    if (SchemaVersion() > kSchemaVersion) {
        why = "written by a newer version of the game";
        return SQLITE_NOTADB;
    }
    code = PrepareAll();
    if (code != SQLITE_OK) why = LastError();
    return code;
}

// What opening must read anyway: the header and the schema. Damage elsewhere in a large file
// shows when a statement reaches it (and is recovered then) or in the full check that comes with
// the backups; reading the whole file here would make a large store slow to start.
int SaveFile::QuickCheck(std::string& why) {
    sqlite3_stmt* schema = nullptr;
    int code = sqlite3_prepare_v2(db_, "SELECT count(*) FROM sqlite_schema", -1, &schema, nullptr);
    if (code == SQLITE_OK) {
        code = sqlite3_step(schema);
        if (code == SQLITE_ROW) code = SQLITE_OK;
    }
    if (code != SQLITE_OK) why = LastError();
    sqlite3_finalize(schema);
    return code;
}

int SaveFile::SchemaVersion() {
    sqlite3_stmt* stmt = nullptr;
    int version = 0;
    if (sqlite3_prepare_v2(db_, "SELECT value FROM meta WHERE name='schema'", -1, &stmt, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        version = sqlite3_column_int(stmt, 0);
    }
    sqlite3_finalize(stmt);
    return version;
}

int SaveFile::PrepareAll() {
    for (Prepared& prepared : statements_) {
        const int code = prepared.statement.Prepare(db_, prepared.sql);
        if (code != SQLITE_OK) return code;
    }
    prepared_ = true;
    return SQLITE_OK;
}

std::filesystem::path SaveFile::SetAsideName() const {
    const std::string base = file_.string() + ".damaged-" + Timestamp();
    std::filesystem::path candidate = base;
    for (int n = 2; std::filesystem::exists(candidate); ++n) {
        candidate = base + "-" + std::to_string(n);
    }
    return candidate;
}

// Moves the database and its journal files aside; returns false if the main file could not be
// moved (then nothing else is touched).
bool SaveFile::SetAside() {
    Close();
    std::error_code error;
    if (!std::filesystem::exists(file_, error)) return true;
    const std::filesystem::path target = SetAsideName();
    std::filesystem::rename(file_, target, error);
    if (error) {
        Log::Error("Save store: could not move the damaged file " + file_.string() +
                   " aside: " + error.message());
        return false;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::filesystem::path companion = file_.string() + suffix;
        if (std::filesystem::exists(companion, error)) {
            std::filesystem::rename(companion, target.string() + suffix, error);
        }
    }
    set_aside_.push_back(target);
    Log::Error("Save store: the damaged save file was moved to " + target.string());
    return true;
}

void SaveFile::StartInMemory() {
    Close();
    in_memory_ = true;
    std::string why;
    if (OpenAndCheck(":memory:", why) != SQLITE_OK) {
        Log::Error("Save store: even the in-memory store failed: " + why);
    }
    Log::Error("Save store: keeping values in memory only for this run");
}

// Sets the damaged file aside and puts the newest sound backup in its place, or a fresh file
// when there is none.
void SaveFile::StartFresh() {
    WaitForBackup();
    if (!SetAside()) {
        StartInMemory();
        return;
    }
    std::string why;
    if (const auto restored = backups_.RestoreNewest()) {
        if (OpenAndCheck(file_.string(), why) == SQLITE_OK) {
            restored_from_ = restored;
            Log::Error("Save store: restored the save file from the backup of " + Backups::When(restored->taken));
            return;
        }
        Log::Error("Save store: the restored backup cannot be used either: " + why);
        if (!SetAside()) {
            StartInMemory();
            return;
        }
    }
    Log::Error("Save store: no sound backup; starting a fresh save file");
    if (OpenAndCheck(file_.string(), why) != SQLITE_OK) {
        Log::Error("Save store: cannot start a fresh " + file_.string() + ": " + why);
        StartInMemory();
    }
}

void SaveFile::Open() {
    std::error_code error;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), error);
    if (error) {
        Log::Error("Save store: cannot create " + file_.parent_path().string() + ": " + error.message());
        StartInMemory();
        return;
    }
    std::string why;
    const int code = OpenAndCheck(file_.string(), why);
    if (code != SQLITE_OK) {
        Log::Error("Save store: cannot use " + file_.string() + ": " + why);
        // A sound file that cannot be used right now (locked by another copy of the game, a full
        // disk, no write permission) holds the player's progress: leave it where it is.
        if (!IsDamageCode(code) && (code & 0xff) != SQLITE_CANTOPEN) {
            StartInMemory();
            return;
        }
        StartFresh();
    }
    if (keeps_backups_ && !in_memory_ && backups_.Due(kBackupAge)) BackUpNow();
}

void SaveFile::Reopen() {
    if (in_memory_) return;
    std::string why;
    const int code = OpenAndCheck(file_.string(), why);
    if (code == SQLITE_OK) return;
    Log::Error("Save store: cannot open " + file_.string() + " again: " + why);
    if (IsDamageCode(code)) {
        StartFresh();
    } else {
        StartInMemory();
    }
}

void SaveFile::Recover(int code) {
    if (!IsDamageCode(code) || in_memory_) return;
    Log::Error("Save store: the save file is damaged: " + LastError());
    StartFresh();
}

}  // namespace services::sqlite
