#include "platform/services/sqlite_save_file.h"

#include "platform/engine/log.h"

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

SaveFile::SaveFile(std::filesystem::path file) : file_(std::move(file)) {}

SaveFile::~SaveFile() {
    Close();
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

    sqlite3_stmt* check = nullptr;
    // The full check, not the quick one: an index that disagrees with its table passes the quick
    // check, and saves into such a file may not read back. On a store of pictures the full check
    // costs a few per cent more than the quick one.
    code = sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &check, nullptr);
    if (code == SQLITE_OK) {
        code = sqlite3_step(check);
        if (code == SQLITE_ROW) {
            const auto* answer = sqlite3_column_text(check, 0);
            const std::string result = answer != nullptr ? reinterpret_cast<const char*>(answer) : "";
            code = result == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
            if (code != SQLITE_OK) why = "integrity check: " + result;
        } else if (code == SQLITE_DONE) {
            code = SQLITE_OK;
        }
    }
    if (code != SQLITE_OK && why.empty()) why = LastError();
    sqlite3_finalize(check);
    if (code != SQLITE_OK) return code;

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
    Log::Error("Save store: the damaged save file was moved to " + target.string() +
               "; starting a fresh one");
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

// Sets the damaged file aside and opens a fresh one in its place.
void SaveFile::StartFresh() {
    if (!SetAside()) {
        StartInMemory();
        return;
    }
    std::string why;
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
    if (code == SQLITE_OK) return;
    Log::Error("Save store: cannot use " + file_.string() + ": " + why);
    // A sound file that cannot be used right now (locked by another copy of the game, a full
    // disk, no write permission) holds the player's progress: leave it where it is.
    if (!IsDamageCode(code) && (code & 0xff) != SQLITE_CANTOPEN) {
        StartInMemory();
        return;
    }
    StartFresh();
}

void SaveFile::Recover(int code) {
    if (!IsDamageCode(code) || in_memory_) return;
    Log::Error("Save store: the save file is damaged: " + LastError());
    StartFresh();
}

}  // namespace services::sqlite
