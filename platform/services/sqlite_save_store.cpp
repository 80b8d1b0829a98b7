#include "platform/services/sqlite_save_store.h"

#include "platform/engine/log.h"
#include "platform/services/bounded_json.h"
#include "platform/services/content_digest.h"
#include "platform/services/local_date_time_text.h"

#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <limits>
#include <mutex>
#include <span>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

namespace services {
namespace {

using engine::Log;
using Json = nlohmann::ordered_json;

constexpr int kSchemaVersion = 1;

// How a value is tagged in the entries table. Never renumber: the numbers are on players' disks.
enum class Kind : int { Bool = 1, Int = 2, String = 3, DateTime = 4, IntList = 5, Record = 6 };

const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::Bool:
            return "bool";
        case Kind::Int:
            return "int";
        case Kind::String:
            return "string";
        case Kind::DateTime:
            return "date-time";
        case Kind::IntList:
            return "list of int";
        case Kind::Record:
            return "record";
    }
    return "unknown";
}

bool IsDamageCode(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

class Statement {
  public:
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(stmt_); }

    int Prepare(sqlite3* db, const char* sql) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
    }
    void Finalize() {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
    sqlite3_stmt* get() const { return stmt_; }

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Resets and unbinds a statement when a use of it ends, whatever way it ends.
class Use {
  public:
    explicit Use(const Statement& statement) : stmt_(statement.get()) {}
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    ~Use() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    sqlite3_stmt* operator*() const { return stmt_; }

  private:
    sqlite3_stmt* stmt_;
};

void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

void BindBlob(sqlite3_stmt* stmt, int index, const void* data, std::size_t size) {
    // A zero-length blob must still be a blob, not NULL.
    if (size == 0) {
        sqlite3_bind_zeroblob(stmt, index, 0);
    } else {
        sqlite3_bind_blob64(stmt, index, data, size, SQLITE_STATIC);
    }
}

ContentDigest ColumnDigest(sqlite3_stmt* stmt, int column, bool& ok) {
    ContentDigest digest{};
    const void* data = sqlite3_column_blob(stmt, column);
    const int size = sqlite3_column_bytes(stmt, column);
    ok = size == static_cast<int>(digest.size()) && data != nullptr;
    if (ok) std::memcpy(digest.data(), data, digest.size());
    return digest;
}

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof(text), "%Y%m%d-%H%M%S", &parts);
    return text;
}

// A stored value as read back, before it is checked against the type the caller asked for.
struct Row {
    Kind kind;
    int storage;  // SQLITE_INTEGER, SQLITE_TEXT, ...
    std::int64_t integer = 0;
    std::string bytes;
};

}  // namespace

struct SqliteSaveStore::Impl {
    std::filesystem::path file;
    std::vector<std::filesystem::path> set_aside;
    sqlite3* db = nullptr;
    bool in_memory = false;
    std::mutex mutex;

    // Digests of content seen before, by fingerprint (see content_digest.h).
    std::unordered_map<ContentFingerprint, ContentDigest, ContentFingerprintHash> known_digests;

    Statement select_entry, upsert_entry, select_refs, insert_ref, delete_ref, insert_blob,
        delete_unreferenced_blob, select_blob, begin, commit, rollback;

    explicit Impl(std::filesystem::path path) : file(std::move(path)) { OpenOrStartFresh(); }
    ~Impl() { Close(); }

    // ---- opening, checking, setting aside ----

    void Close() {
        for (Statement* statement : AllStatements()) statement->Finalize();
        if (db != nullptr) sqlite3_close_v2(db);
        db = nullptr;
    }

    std::vector<Statement*> AllStatements() {
        return {&select_entry,
                &upsert_entry,
                &select_refs,
                &insert_ref,
                &delete_ref,
                &insert_blob,
                &delete_unreferenced_blob,
                &select_blob,
                &begin,
                &commit,
                &rollback};
    }

    std::string LastError() const { return db != nullptr ? sqlite3_errmsg(db) : "no database"; }

    int Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

    // Returns SQLITE_OK, or the code of the first failure. Damage shows as SQLITE_NOTADB or
    // SQLITE_CORRUPT, or as a check result other than "ok" (reported as SQLITE_CORRUPT).
    int OpenAndCheck(const std::string& path, std::string& why) {
        Close();
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        int code = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
        if (code != SQLITE_OK) {
            why = LastError();
            return code;
        }
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 5000);

        sqlite3_stmt* check = nullptr;
        // The full check, not the quick one: an index that disagrees with its table passes the
        // quick check, and saves into such a file may not read back. On a store of pictures the
        // full check costs a few per cent more than the quick one.
        code = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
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

    int SchemaVersion() {
        sqlite3_stmt* stmt = nullptr;
        int version = 0;
        if (sqlite3_prepare_v2(db, "SELECT value FROM meta WHERE name='schema'", -1, &stmt, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            version = sqlite3_column_int(stmt, 0);
        }
        sqlite3_finalize(stmt);
        return version;
    }

    int PrepareAll() {
        struct Entry {
            Statement* statement;
            const char* sql;
        };
        const Entry entries[] = {
            {&select_entry, "SELECT kind, value FROM entries WHERE key = ?1"},
            {&upsert_entry,
             "INSERT INTO entries(key, kind, value) VALUES(?1, ?2, ?3)"
             " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
            {&select_refs, "SELECT hash FROM blob_refs WHERE key = ?1"},
            {&insert_ref, "INSERT OR IGNORE INTO blob_refs(key, hash) VALUES(?1, ?2)"},
            {&delete_ref, "DELETE FROM blob_refs WHERE key = ?1 AND hash = ?2"},
            {&insert_blob, "INSERT OR IGNORE INTO blobs(hash, bytes) VALUES(?1, ?2)"},
            {&delete_unreferenced_blob,
             "DELETE FROM blobs WHERE hash = ?1 AND NOT EXISTS (SELECT 1 FROM blob_refs WHERE hash = ?1)"},
            {&select_blob, "SELECT bytes FROM blobs WHERE hash = ?1"},
            {&begin, "BEGIN IMMEDIATE"},
            {&commit, "COMMIT"},
            {&rollback, "ROLLBACK"},
        };
        for (const Entry& entry : entries) {
            const int code = entry.statement->Prepare(db, entry.sql);
            if (code != SQLITE_OK) return code;
        }
        return SQLITE_OK;
    }

    std::filesystem::path SetAsideName() const {
        const std::string base = file.string() + ".damaged-" + Timestamp();
        std::filesystem::path candidate = base;
        for (int n = 2; std::filesystem::exists(candidate); ++n) {
            candidate = base + "-" + std::to_string(n);
        }
        return candidate;
    }

    // Moves the database and its journal files aside; returns false if the main file could not
    // be moved (then nothing else is touched).
    bool SetAside() {
        Close();
        std::error_code error;
        if (!std::filesystem::exists(file, error)) return true;
        const std::filesystem::path target = SetAsideName();
        std::filesystem::rename(file, target, error);
        if (error) {
            Log::Error("Save store: could not move the damaged file " + file.string() +
                       " aside: " + error.message());
            return false;
        }
        for (const char* suffix : {"-wal", "-shm"}) {
            const std::filesystem::path companion = file.string() + suffix;
            if (std::filesystem::exists(companion, error)) {
                std::filesystem::rename(companion, target.string() + suffix, error);
            }
        }
        set_aside.push_back(target);
        Log::Error("Save store: the damaged save file was moved to " + target.string() +
                   "; starting a fresh one");
        return true;
    }

    void StartInMemory() {
        Close();
        in_memory = true;
        std::string why;
        if (OpenAndCheck(":memory:", why) != SQLITE_OK) {
            Log::Error("Save store: even the in-memory store failed: " + why);
        }
        Log::Error("Save store: keeping values in memory only for this run");
    }

    void OpenOrStartFresh() {
        known_digests.clear();
        std::error_code error;
        if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
        if (error) {
            Log::Error("Save store: cannot create " + file.parent_path().string() + ": " + error.message());
            StartInMemory();
            return;
        }
        std::string why;
        const int code = OpenAndCheck(file.string(), why);
        if (code == SQLITE_OK) return;
        Log::Error("Save store: cannot use " + file.string() + ": " + why);
        // A sound file that cannot be used right now (locked by another copy of the game, a
        // full disk, no write permission) holds the player's progress: leave it where it is.
        if (!IsDamageCode(code) && (code & 0xff) != SQLITE_CANTOPEN) {
            StartInMemory();
            return;
        }
        if (!SetAside()) {
            StartInMemory();
            return;
        }
        why.clear();
        if (OpenAndCheck(file.string(), why) != SQLITE_OK) {
            Log::Error("Save store: cannot start a fresh " + file.string() + ": " + why);
            StartInMemory();
        }
    }

    // Called when SQLite reports damage in the middle of play.
    void Recover(int code) {
        if (!IsDamageCode(code) || in_memory) return;
        Log::Error("Save store: the save file is damaged: " + LastError());
        if (!SetAside()) {
            StartInMemory();
            return;
        }
        known_digests.clear();
        std::string why;
        if (OpenAndCheck(file.string(), why) != SQLITE_OK) {
            Log::Error("Save store: cannot start a fresh " + file.string() + ": " + why);
            StartInMemory();
        }
    }

    // ---- reading ----

    // nullopt: absent (or unreadable, already logged).
    std::optional<Row> ReadRow(std::string_view key) {
        if (db == nullptr || select_entry.get() == nullptr) return std::nullopt;
        int code;
        std::optional<Row> row;
        {
            Use use(select_entry);
            BindText(*use, 1, key);
            code = sqlite3_step(*use);
            if (code == SQLITE_ROW) {
                const int kind = sqlite3_column_int(*use, 0);
                Row result{static_cast<Kind>(kind), sqlite3_column_type(*use, 1), 0, {}};
                if (result.storage == SQLITE_INTEGER) {
                    result.integer = sqlite3_column_int64(*use, 1);
                } else if (result.storage == SQLITE_TEXT || result.storage == SQLITE_BLOB) {
                    const void* data = result.storage == SQLITE_TEXT
                                           ? static_cast<const void*>(sqlite3_column_text(*use, 1))
                                           : sqlite3_column_blob(*use, 1);
                    const int size = sqlite3_column_bytes(*use, 1);
                    if (data != nullptr) result.bytes.assign(static_cast<const char*>(data), size);
                }
                row = std::move(result);
                code = SQLITE_OK;
            } else if (code == SQLITE_DONE) {
                code = SQLITE_OK;
            }
        }
        if (code != SQLITE_OK) {
            Log::Error("Save store: cannot read " + std::string(key) + ": " + LastError());
            Recover(code);
            return std::nullopt;
        }
        return row;
    }

    // The row under `key` if it holds `kind`; a row of another kind counts as damaged.
    std::optional<Row> ReadKind(std::string_view key, Kind kind) {
        std::optional<Row> row = ReadRow(key);
        if (row && row->kind != kind) {
            Damaged(key, std::string("holds no ") + KindName(kind));
            return std::nullopt;
        }
        return row;
    }

    static void Damaged(std::string_view key, const std::string& why) {
        Log::Error("Save store: the value of " + std::string(key) + " is damaged (" + why +
                   "); using the default");
    }

    // ---- writing ----

    struct NewBlob {
        ContentDigest digest;
        std::vector<std::uint8_t> bytes;
    };

    // One transaction: the entry, then the blob references of the key moved to `blobs`.
    template <class BindValue>
    bool Write(std::string_view key, Kind kind, BindValue bind_value, std::vector<NewBlob> blobs) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            const int code = TryWrite(key, kind, bind_value, blobs);
            // In memory the value is kept for this run, but it is not saved: say so.
            if (code == SQLITE_OK) return !in_memory;
            Log::Error("Save store: cannot save " + std::string(key) + ": " + LastError());
            if (!IsDamageCode(code) || in_memory) return false;
            Recover(code);
        }
        return false;
    }

    template <class BindValue>
    int TryWrite(std::string_view key, Kind kind, BindValue& bind_value, const std::vector<NewBlob>& blobs) {
        if (db == nullptr || begin.get() == nullptr) return SQLITE_MISUSE;
        int code = Step(begin);
        if (code != SQLITE_OK) return code;
        code = WriteInside(key, kind, bind_value, blobs);
        if (code == SQLITE_OK) code = Step(commit);
        if (code != SQLITE_OK) {
            const int failure = code;
            if (!sqlite3_get_autocommit(db)) Step(rollback);
            return failure;
        }
        return SQLITE_OK;
    }

    template <class BindValue>
    int WriteInside(std::string_view key, Kind kind, BindValue& bind_value,
                    const std::vector<NewBlob>& blobs) {
        {
            Use use(upsert_entry);
            BindText(*use, 1, key);
            sqlite3_bind_int(*use, 2, static_cast<int>(kind));
            bind_value(*use, 3);
            const int code = sqlite3_step(*use);
            if (code != SQLITE_DONE) return code;
        }

        std::unordered_set<ContentDigest, ContentDigestHash> old_refs;
        {
            Use use(select_refs);
            BindText(*use, 1, key);
            int code;
            while ((code = sqlite3_step(*use)) == SQLITE_ROW) {
                bool ok = false;
                const ContentDigest digest = ColumnDigest(*use, 0, ok);
                if (ok) old_refs.insert(digest);
            }
            if (code != SQLITE_DONE) return code;
        }

        std::unordered_set<ContentDigest, ContentDigestHash> new_refs;
        for (const NewBlob& blob : blobs) {
            if (!new_refs.insert(blob.digest).second) continue;
            if (old_refs.erase(blob.digest) > 0) continue;  // already stored for this key
            {
                Use use(insert_blob);
                BindBlob(*use, 1, blob.digest.data(), blob.digest.size());
                BindBlob(*use, 2, blob.bytes.data(), blob.bytes.size());
                const int code = sqlite3_step(*use);
                if (code != SQLITE_DONE) return code;
            }
            {
                Use use(insert_ref);
                BindText(*use, 1, key);
                BindBlob(*use, 2, blob.digest.data(), blob.digest.size());
                const int code = sqlite3_step(*use);
                if (code != SQLITE_DONE) return code;
            }
        }
        // What is left in old_refs is no longer used by this key.
        for (const ContentDigest& digest : old_refs) {
            {
                Use use(delete_ref);
                BindText(*use, 1, key);
                BindBlob(*use, 2, digest.data(), digest.size());
                const int code = sqlite3_step(*use);
                if (code != SQLITE_DONE) return code;
            }
            Use use(delete_unreferenced_blob);
            BindBlob(*use, 1, digest.data(), digest.size());
            const int code = sqlite3_step(*use);
            if (code != SQLITE_DONE) return code;
        }
        return SQLITE_OK;
    }

    int Step(const Statement& statement) {
        Use use(statement);
        const int code = sqlite3_step(*use);
        return code == SQLITE_DONE || code == SQLITE_ROW ? SQLITE_OK : code;
    }

    // ---- records ----

    static void CollectBinaries(Json& node, std::vector<Json*>& binaries) {
        switch (node.type()) {
            case Json::value_t::object:
            case Json::value_t::array:
                for (Json& child : node) CollectBinaries(child, binaries);
                break;
            case Json::value_t::binary:
                binaries.push_back(&node);
                break;
            default:
                break;
        }
    }

    static std::vector<std::uint8_t>& Bytes(Json& node) {
        return static_cast<std::vector<std::uint8_t>&>(node.get_binary());
    }

    // Replaces every binary value in `document` by its digest and collects the bytes.
    void ExtractBlobs(Json& document, std::vector<NewBlob>& blobs) {
        std::vector<Json*> binaries;
        CollectBinaries(document, binaries);
        std::vector<std::span<const std::uint8_t>> contents;
        contents.reserve(binaries.size());
        for (Json* node : binaries) contents.emplace_back(Bytes(*node));
        const std::vector<ContentFingerprint> fingerprints = FingerprintMany(contents);
        blobs.reserve(binaries.size());
        for (std::size_t i = 0; i < binaries.size(); ++i) {
            std::vector<std::uint8_t>& bytes = Bytes(*binaries[i]);
            auto known = known_digests.find(fingerprints[i]);
            const ContentDigest digest = known != known_digests.end() ? known->second : Sha256(bytes);
            if (known == known_digests.end()) known_digests.emplace(fingerprints[i], digest);
            blobs.push_back({digest, std::move(bytes)});
            bytes.assign(digest.begin(), digest.end());
        }
    }

    // Puts the stored bytes back in place of each digest. False when one is missing.
    bool RestoreBlobs(Json& document, std::string& why) {
        std::vector<Json*> binaries;
        CollectBinaries(document, binaries);
        // A picture used twice in a record is read once.
        std::unordered_map<ContentDigest, const std::vector<std::uint8_t>*, ContentDigestHash> first_use;
        std::vector<std::span<const std::uint8_t>> read;
        std::vector<ContentDigest> read_digests;
        for (Json* node : binaries) {
            std::vector<std::uint8_t>& bytes = Bytes(*node);
            if (bytes.size() != std::tuple_size_v<ContentDigest>) {
                why = "a picture reference of the wrong size";
                return false;
            }
            ContentDigest digest;
            std::copy(bytes.begin(), bytes.end(), digest.begin());
            auto found = first_use.find(digest);
            if (found != first_use.end()) {
                bytes = *found->second;
                continue;
            }
            if (!ReadBlob(digest, bytes, why)) return false;
            first_use.emplace(digest, &bytes);
            read.emplace_back(bytes);
            read_digests.push_back(digest);
        }
        // Remember what was read so the next save of this record need not hash it again.
        const std::vector<ContentFingerprint> fingerprints = FingerprintMany(read);
        for (std::size_t i = 0; i < fingerprints.size(); ++i)
            known_digests.emplace(fingerprints[i], read_digests[i]);
        return true;
    }

    bool ReadBlob(const ContentDigest& digest, std::vector<std::uint8_t>& bytes, std::string& why) {
        int code;
        {
            Use use(select_blob);
            BindBlob(*use, 1, digest.data(), digest.size());
            code = sqlite3_step(*use);
            if (code == SQLITE_ROW) {
                const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(*use, 0));
                const int size = sqlite3_column_bytes(*use, 0);
                bytes.assign(data, data + size);
                return true;
            }
        }
        if (code == SQLITE_DONE) {
            why = "a picture is missing";
        } else {
            why = LastError();
            Recover(code);
        }
        return false;
    }
};

SqliteSaveStore::SqliteSaveStore(std::filesystem::path file)
    : impl_(std::make_unique<Impl>(std::move(file))) {}

SqliteSaveStore::~SqliteSaveStore() = default;

std::filesystem::path SqliteSaveStore::File() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->in_memory ? std::filesystem::path() : impl_->file;
}

std::vector<std::filesystem::path> SqliteSaveStore::SetAsideFiles() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->set_aside;
}

bool SqliteSaveStore::KeyExists(std::string_view key) {
    std::lock_guard lock(impl_->mutex);
    return impl_->ReadRow(key).has_value();
}

std::optional<bool> SqliteSaveStore::LoadBool(std::string_view key) {
    std::lock_guard lock(impl_->mutex);
    auto row = impl_->ReadKind(key, Kind::Bool);
    if (!row) return std::nullopt;
    if (row->storage != SQLITE_INTEGER || (row->integer != 0 && row->integer != 1)) {
        Impl::Damaged(key, "not a bool");
        return std::nullopt;
    }
    return row->integer == 1;
}

std::optional<std::int32_t> SqliteSaveStore::LoadInt(std::string_view key) {
    std::lock_guard lock(impl_->mutex);
    auto row = impl_->ReadKind(key, Kind::Int);
    if (!row) return std::nullopt;
    if (row->storage != SQLITE_INTEGER || row->integer < std::numeric_limits<std::int32_t>::min() ||
        row->integer > std::numeric_limits<std::int32_t>::max()) {
        Impl::Damaged(key, "not a 32-bit int");
        return std::nullopt;
    }
    return static_cast<std::int32_t>(row->integer);
}

std::optional<std::string> SqliteSaveStore::LoadString(std::string_view key) {
    std::lock_guard lock(impl_->mutex);
    auto row = impl_->ReadKind(key, Kind::String);
    if (!row) return std::nullopt;
    if (row->storage != SQLITE_TEXT) {
        Impl::Damaged(key, "not a string");
        return std::nullopt;
    }
    return std::move(row->bytes);
}

std::optional<engine::LocalDateTime> SqliteSaveStore::LoadDateTime(std::string_view key) {
    std::lock_guard lock(impl_->mutex);
    auto row = impl_->ReadKind(key, Kind::DateTime);
    if (!row) return std::nullopt;
    std::optional<engine::LocalDateTime> value;
    if (row->storage == SQLITE_TEXT) value = ParseLocalDateTime(row->bytes);
    if (!value) Impl::Damaged(key, "not a date-time");
    return value;
}

std::optional<std::vector<std::int32_t>> SqliteSaveStore::LoadIntList(std::string_view key) {
    std::lock_guard lock(impl_->mutex);
    auto row = impl_->ReadKind(key, Kind::IntList);
    if (!row) return std::nullopt;
    if (row->storage == SQLITE_TEXT) {
        const Json parsed = ParseOutsideJson<Json>(row->bytes);
        if (parsed.is_array()) {
            std::vector<std::int32_t> values;
            values.reserve(parsed.size());
            bool ok = true;
            for (const Json& item : parsed) {
                if (!item.is_number_integer()) {
                    ok = false;
                    break;
                }
                const auto number = item.get<std::int64_t>();
                if (number < std::numeric_limits<std::int32_t>::min() ||
                    number > std::numeric_limits<std::int32_t>::max()) {
                    ok = false;
                    break;
                }
                values.push_back(static_cast<std::int32_t>(number));
            }
            if (ok) return values;
        }
    }
    Impl::Damaged(key, "not a list of int");
    return std::nullopt;
}

bool SqliteSaveStore::LoadJson(std::string_view key, nlohmann::ordered_json& out) {
    std::lock_guard lock(impl_->mutex);
    auto row = impl_->ReadKind(key, Kind::Record);
    if (!row) return false;
    if (row->storage != SQLITE_BLOB) {
        Impl::Damaged(key, "not a record");
        return false;
    }
    std::string why;
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(row->bytes.data()),
                                              row->bytes.size());
    Json document = ParseOutsideCbor<Json>(bytes, why);
    if (document.is_discarded()) {
        Impl::Damaged(key, why);
        return false;
    }
    if (!impl_->RestoreBlobs(document, why)) {
        Impl::Damaged(key, why);
        return false;
    }
    out = std::move(document);
    return true;
}

bool SqliteSaveStore::SaveBool(std::string_view key, bool value) {
    std::lock_guard lock(impl_->mutex);
    return impl_->Write(
        key, Kind::Bool,
        [value](sqlite3_stmt* stmt, int index) { sqlite3_bind_int(stmt, index, value ? 1 : 0); }, {});
}

bool SqliteSaveStore::SaveInt(std::string_view key, std::int32_t value) {
    std::lock_guard lock(impl_->mutex);
    return impl_->Write(key, Kind::Int,
                        [value](sqlite3_stmt* stmt, int index) { sqlite3_bind_int(stmt, index, value); }, {});
}

bool SqliteSaveStore::SaveString(std::string_view key, std::string_view value) {
    std::lock_guard lock(impl_->mutex);
    return impl_->Write(key, Kind::String,
                        [value](sqlite3_stmt* stmt, int index) { BindText(stmt, index, value); }, {});
}

bool SqliteSaveStore::SaveDateTime(std::string_view key, const engine::LocalDateTime& value) {
    if (!IsValidLocalDateTime(value)) {
        Log::Error("Save store: refusing to save an impossible date-time under " + std::string(key));
        return false;
    }
    const std::string text = FormatLocalDateTime(value);
    std::lock_guard lock(impl_->mutex);
    return impl_->Write(key, Kind::DateTime,
                        [&text](sqlite3_stmt* stmt, int index) { BindText(stmt, index, text); }, {});
}

bool SqliteSaveStore::SaveIntList(std::string_view key, const std::vector<std::int32_t>& value) {
    const std::string text = Json(value).dump();
    std::lock_guard lock(impl_->mutex);
    return impl_->Write(key, Kind::IntList,
                        [&text](sqlite3_stmt* stmt, int index) { BindText(stmt, index, text); }, {});
}

bool SqliteSaveStore::SaveJson(std::string_view key, nlohmann::ordered_json document) {
    std::lock_guard lock(impl_->mutex);
    std::vector<Impl::NewBlob> blobs;
    impl_->ExtractBlobs(document, blobs);
    std::vector<std::uint8_t> encoded;
    try {
        encoded = Json::to_cbor(document);
    } catch (const std::exception& error) {
        Log::Error("Save store: cannot encode the record " + std::string(key) + ": " + error.what());
        return false;
    }
    return impl_->Write(
        key, Kind::Record,
        [&encoded](sqlite3_stmt* stmt, int index) { BindBlob(stmt, index, encoded.data(), encoded.size()); },
        std::move(blobs));
}

}  // namespace services
