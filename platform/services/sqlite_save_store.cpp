/*
 * Stores typed values by key in an SQLite file, all calls on one store taking turns on a single
 * mutex. A load reads the key's row, checks the kind and storage class found there against the
 * type asked for, and gives nothing when they do not fit; a record then has its later additions
 * joined in before its pictures are resolved. A save turns its value into entries, written in one
 * transaction that is tried once more if the file proved damaged and was recovered. Readiness of
 * the file is checked before its statements are used, because the connection may be replaced
 * between two calls.
 */
#include "platform/services/sqlite_save_store.h"

#include "platform/engine/log.h"
#include "platform/services/bounded_json.h"
#include "platform/services/local_date_time_text.h"
#include "platform/services/record_additions.h"
#include "platform/services/sqlite_blob_table.h"
#include "platform/services/sqlite_record_parts.h"
#include "platform/services/sqlite_save_file.h"
#include "platform/services/sqlite_statement.h"

#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <functional>
#include <limits>
#include <mutex>
#include <span>

namespace services {
namespace {

using engine::Log;
using Json = nlohmann::ordered_json;
using sqlite::BindBlob;
using sqlite::BindText;
using sqlite::BlobTable;
using sqlite::IsDamageCode;
using sqlite::SaveFile;
using sqlite::Statement;
using sqlite::Use;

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
    // Reached when the number on disk matches no Kind: rows are cast without a check, so Keys()
    // can list such a row, as "unknown".
    return "unknown";
}

// A stored value as read back, before it is checked against the type the caller asked for.
struct Row {
    // Cast straight from the stored number, so it may be none of the enumerators; the comparison
    // in ReadKind turns those away.
    Kind kind;
    // Tells which field below was filled: integer for SQLITE_INTEGER, bytes for text and blob. For
    // a null or a float neither is, so the loaders test this before they use the value.
    int storage;  // SQLITE_INTEGER, SQLITE_TEXT, ...
    std::int64_t integer = 0;
    // A copy, because SQLite's own pointers to column data do not outlive the use of the
    // statement.
    std::string bytes;
};

}  // namespace

// The typed values on top of the file and its blob table: one row per key in the entries table,
// tagged with its kind, each save one transaction.
struct SqliteSaveStore::Impl {
    // Taken by the public methods; those of Impl expect it held already. It is not recursive, so a
    // public method must not call another locking one while it holds it.
    std::mutex mutex;
    // Must stay the first of the members that use it: the tables and statements below are built
    // from it in order of declaration and destroyed in reverse.
    SaveFile file;
    BlobTable blobs{file};
    sqlite::RecordParts parts{file, blobs};
    // Reads the kind only: a record's bytes are not.
    const Statement& select_kind = file.Add("SELECT kind FROM entries WHERE key = ?1");
    const Statement& select_entry = file.Add("SELECT kind, value FROM entries WHERE key = ?1");
    // The kind is replaced along with the value, so a key may change type: SaveInt over a former
    // string leaves one row, tagged Int.
    const Statement& upsert_entry = file.Add(
        "INSERT INTO entries(key, kind, value) VALUES(?1, ?2, ?3)"
        " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
    // IMMEDIATE takes the write lock at the start. A plain BEGIN would let HoldsRecord read first
    // and could then fail on a lock when the first write came.
    const Statement& begin = file.Add("BEGIN IMMEDIATE");
    const Statement& commit = file.Add("COMMIT");
    const Statement& rollback = file.Add("ROLLBACK");

    // Member initialisers run before this body, so the statements above are all added by the time
    // Open() prepares them, as SaveFile requires.
    Impl(std::filesystem::path path, bool keeps_backups) : file(std::move(path), keeps_backups) { file.Open(); }

    // ---- reading ----

    // nullopt: absent (or unreadable, already logged).
    std::optional<Row> ReadRow(std::string_view key) {
        if (!file.Ready()) return std::nullopt;
        int code;
        std::optional<Row> row;
        {
            // The inner block ends the use of the statement before Recover() below, which may
            // replace the connection it belongs to.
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
                    // Asked for after the pointer was fetched, so the size is that of the form
                    // just returned. Passing it to assign keeps zero bytes inside a value.
                    const int size = sqlite3_column_bytes(*use, 1);
                    // SQLite gives a null pointer for a blob of length zero; bytes then simply
                    // stays empty.
                    if (data != nullptr) result.bytes.assign(static_cast<const char*>(data), size);
                }
                row = std::move(result);
                // SQLITE_ROW and SQLITE_DONE are both good outcomes but differ from SQLITE_OK.
                // Both are mapped to it, so the test below sees only failures and a missing key is
                // told by the empty row.
                code = SQLITE_OK;
            } else if (code == SQLITE_DONE) {
                code = SQLITE_OK;
            }
        }
        if (code != SQLITE_OK) {
            // The message is fetched before Recover(), since it belongs to the connection that
            // Recover() may replace.
            Log::Error("Save store: cannot read " + std::string(key) + ": " + file.LastError());
            file.Recover(code);
            return std::nullopt;
        }
        return row;
    }

    // The row under `key` if it holds `kind`; a row of another kind counts as damaged.
    std::optional<Row> ReadKind(std::string_view key, Kind kind) {
        std::optional<Row> row = ReadRow(key);
        if (row && row->kind != kind) {
            // The row itself stays on disk. Example: a key written by SaveInt has kind 2;
            // LoadString asks for 3, logs "holds no string" and returns nothing.
            Damaged(key, std::string("holds no ") + KindName(kind));
            return std::nullopt;
        }
        return row;
    }

    // The record under `key` as stored: each picture a bare digest. nullopt when absent or damaged
    // (logged).
    std::optional<Json> ReadRecord(std::string_view key) {
        std::optional<Row> row = ReadKind(key, Kind::Record);
        if (!row) return std::nullopt;
        if (row->storage != SQLITE_BLOB) {
            Damaged(key, "not a record");
            return std::nullopt;
        }
        std::string why;
        const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(row->bytes.data()),
                                                  row->bytes.size());
        Json document = ParseOutsideCbor<Json>(bytes, why);
        if (document.is_discarded()) {
            Damaged(key, why);
            return std::nullopt;
        }
        // Joined before the pictures are resolved, so the Restore() or Refer() that the callers
        // run next covers pictures in the additions too.
        AddStoredParts(key, document);
        return document;
    }

    // The members added to the record since its last whole save. One that cannot be read is left
    // out (logged): the rest of the record is worth more than that one.
    void AddStoredParts(std::string_view key, Json& document) {
        std::vector<std::vector<std::uint8_t>> stored;
        const int code = parts.Read(key, stored);
        if (code != SQLITE_OK) {
            Log::Error("Save store: cannot read what was added to " + std::string(key) + ": " + file.LastError());
            file.Recover(code);
            return;
        }
        // The additions are small and the record may be large: they are joined to each other first
        // (the earlier keeps a key both hold, as the record keeps its own), then to the record once.
        Json added;
        for (const std::vector<std::uint8_t>& part : stored) {
            std::string why;
            Json addition = ParseOutsideCbor<Json>(part, why);
            // A part can be sound CBOR and still not an object, for instance a bare number. The
            // parser then has no complaint to put in why, hence the substitute text in the log.
            if (addition.is_discarded() || !addition.is_object()) {
                Log::Error("Save store: a part added to " + std::string(key) + " is damaged (" +
                           (why.empty() ? std::string("not a record") : why) + "); left out");
                continue;
            }
            // A null value marks that no part has been taken yet; accepted parts are objects, so
            // the two cannot be confused. Example: parts {"a":1} and {"a":2,"b":3} make
            // {"a":1,"b":3}, which is then joined to the record once.
            if (added.is_null()) {
                added = std::move(addition);
            } else {
                AddMembers(added, std::move(addition));
            }
        }
        if (!added.is_null()) AddMembers(document, std::move(added));
    }

    // Whether `key` holds a record now (inside the write transaction).
    int HoldsRecord(std::string_view key, bool& holds) {
        Use use(select_kind);
        BindText(*use, 1, key);
        const int code = sqlite3_step(*use);
        // A missing row gives false with SQLITE_OK, not an error: the addition is then written as
        // a record of its own. A row of another kind gives false as well and gets overwritten.
        holds = code == SQLITE_ROW && sqlite3_column_int(*use, 0) == static_cast<int>(Kind::Record);
        return code == SQLITE_ROW || code == SQLITE_DONE ? SQLITE_OK : code;
    }

    static void Damaged(std::string_view key, const std::string& why) {
        Log::Error("Save store: the value of " + std::string(key) + " is damaged (" + why +
                   "); using the default");
    }

    // ---- writing ----

    // One value to write: its row in the entries table and the pictures it uses.
    struct Entry {
        // Only a view: the caller's key must live until WriteAll returns.
        std::string_view key;
        Kind kind;
        // Binds the value to the given parameter of the statement. It runs again on a second
        // attempt, so it must not use up what it captured, and anything captured by reference must
        // outlive WriteAll.
        std::function<void(sqlite3_stmt*, int)> bind_value;
        std::vector<BlobTable::NewBlob> new_blobs;
        // Members added to the stored record (SaveJsonChanges), these bytes their CBOR; null for a
        // value written whole.
        const std::vector<std::uint8_t>* added = nullptr;
        // The record with every addition joined in (FoldAdditions): its pictures are listed already,
        // under the key or under its additions.
        bool fold = false;
    };

    bool Write(std::string_view key, Kind kind, std::function<void(sqlite3_stmt*, int)> bind_value,
               std::vector<BlobTable::NewBlob> new_blobs) {
        std::vector<Entry> entries;
        // The two members left out take their defaults, no addition and no fold, which makes this
        // a value written whole.
        entries.push_back(Entry{key, kind, std::move(bind_value), std::move(new_blobs)});
        return WriteAll(entries, key);
    }

    // One transaction for all the entries: each entry, then the pictures its key uses. `label`
    // names them in the log.
    bool WriteAll(const std::vector<Entry>& entries, std::string_view label) {
        // The second round is reached only after a damage code, when Recover() has had its chance
        // to put a usable file in place. A value that then lands in memory still returns false.
        for (int attempt = 0; attempt < 2; ++attempt) {
            const int code = TryWrite(entries);
            // In memory the value is kept for this run, but it is not saved: say so.
            if (code == SQLITE_OK) return !file.InMemory();
            Log::Error("Save store: cannot save " + std::string(label) + ": " + file.LastError());
            // A locked file or a full disk would fail the same way at once, so only damage earns
            // another try; in memory there is no file to recover.
            if (!IsDamageCode(code) || file.InMemory()) return false;
            file.Recover(code);
        }
        return false;
    }

    int TryWrite(const std::vector<Entry>& entries) {
        if (!file.Ready()) return SQLITE_MISUSE;
        int code = sqlite::Step(begin);
        // No transaction was opened, so there is nothing to roll back.
        if (code != SQLITE_OK) return code;
        // Collected over all the entries and handled once after the last, when the picture uses of
        // every entry are in place. Deleting per entry could drop a picture that a later entry
        // takes up.
        std::vector<ContentDigest> released;
        for (const Entry& entry : entries) {
            bool add_to_stored = false;
            if (entry.added != nullptr) code = HoldsRecord(entry.key, add_to_stored);
            if (code != SQLITE_OK) break;
            // The same bytes serve both ways. Adding {"b":2} to a key that holds a record stores
            // one part beside it; if the key holds none, the last branch writes {"b":2} as the
            // whole record.
            if (add_to_stored) {
                code = parts.Add(entry.key, *entry.added, entry.new_blobs, released);
            } else if (entry.fold) {
                code = WriteEntry(entry);
                // In the same transaction as the joined record, so a stop in between cannot leave
                // the additions gone without the record that contains them.
                if (code == SQLITE_OK) code = parts.Fold(entry.key, released);
            } else {
                // Written whole: what was added to the value before is in it or replaced by it.
                code = WriteEntry(entry);
                if (code == SQLITE_OK) code = blobs.Keep(entry.key, entry.new_blobs, released);
                if (code == SQLITE_OK) code = parts.Drop(entry.key, released);
            }
            // The first failure ends the loop and the whole transaction is undone, so entries
            // saved together never land in part.
            if (code != SQLITE_OK) break;
        }
        // Before the commit, so the pictures go together with the change that released them, or
        // not at all.
        if (code == SQLITE_OK) code = blobs.DeleteUnused(released);
        if (code == SQLITE_OK) code = sqlite::Step(commit);
        if (code != SQLITE_OK) {
            const int failure = code;
            // After some errors, such as a full disk, SQLite has rolled back by itself and is in
            // autocommit mode again; a ROLLBACK would then only fail.
            if (!sqlite3_get_autocommit(file.Db())) sqlite::Step(rollback);
            // Whatever parts remembers from this attempt describes rows that the rollback has
            // undone.
            parts.Forget();
            return failure;
        }
        return SQLITE_OK;
    }

    int WriteEntry(const Entry& entry) {
        Use use(upsert_entry);
        BindText(*use, 1, entry.key);
        sqlite3_bind_int(*use, 2, static_cast<int>(entry.kind));
        // Index 3 is the value in upsert_entry. Leaving the binding to the entry lets one
        // statement serve all kinds.
        entry.bind_value(*use, 3);
        const int code = sqlite3_step(*use);
        // An upsert returns no rows, so SQLITE_DONE is its success.
        return code == SQLITE_DONE ? SQLITE_OK : code;
    }
};

SqliteSaveStore::SqliteSaveStore(std::filesystem::path file, bool keeps_backups)
    : impl_(std::make_unique<Impl>(std::move(file), keeps_backups)) {}

// Defined here because destroying the unique_ptr needs the complete Impl, which the header only
// declares.
SqliteSaveStore::~SqliteSaveStore() = default;

std::filesystem::path SqliteSaveStore::File() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->file.InMemory() ? std::filesystem::path() : impl_->file.Path();
}

// File() takes and releases the mutex itself, so it must not be held here. The new store has its
// own mutex and connection; the two meet only through SQLite's locks on the file.
std::unique_ptr<SaveStore> SqliteSaveStore::OpenWriterConnection() {
    const std::filesystem::path file = File();
    if (file.empty()) return nullptr;
    return std::make_unique<SqliteSaveStore>(file, /*keeps_backups=*/false);
}

void SqliteSaveStore::BackUpNow() {
    std::lock_guard lock(impl_->mutex);
    impl_->file.BackUpNow();
}

void SqliteSaveStore::WaitForBackup() {
    // Held for the whole wait, so loads and saves from other threads stand still until the backup
    // is done.
    std::lock_guard lock(impl_->mutex);
    impl_->file.WaitForBackup();
}

std::vector<std::pair<std::string, std::string>> SqliteSaveStore::Keys() {
    std::lock_guard lock(impl_->mutex);
    std::vector<std::pair<std::string, std::string>> keys;
    if (!impl_->file.Ready()) return keys;
    sqlite3_stmt* list = nullptr;
    if (sqlite3_prepare_v2(impl_->file.Db(), "SELECT key, kind FROM entries ORDER BY key", -1, &list, nullptr) ==
        SQLITE_OK) {
        while (sqlite3_step(list) == SQLITE_ROW) {
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(list, 0));
            keys.emplace_back(key != nullptr ? key : "", KindName(static_cast<Kind>(sqlite3_column_int(list, 1))));
        }
    }
    // Finalizing a null statement does nothing, so this also covers a failed prepare.
    sqlite3_finalize(list);
    return keys;
}

bool SqliteSaveStore::ReplaceContentsWith(const std::filesystem::path& other) {
    std::lock_guard lock(impl_->mutex);
    // Contents copied into a store in memory would be gone after this run, so that is refused.
    if (!impl_->file.Ready() || impl_->file.InMemory()) return false;
    sqlite3* source = nullptr;
    int code = sqlite3_open_v2(other.c_str(), &source, SQLITE_OPEN_READONLY, nullptr);
    if (code == SQLITE_OK) {
        // One step: the whole copy is one write transaction on this file.
        sqlite3_backup* copy = sqlite3_backup_init(impl_->file.Db(), "main", source, "main");
        // The -1 asks for all pages in one call, which ends in SQLITE_DONE. When the copy cannot
        // even start, SQLite leaves the error on the destination connection, so it is read from
        // there.
        code = copy != nullptr ? sqlite3_backup_step(copy, -1) : sqlite3_errcode(impl_->file.Db());
        // Finishing comes before the source is closed and the file reopened. It also rolls back
        // the write on this file if the step did not complete.
        if (copy != nullptr) sqlite3_backup_finish(copy);
        if (code == SQLITE_DONE) code = SQLITE_OK;
    }
    // Also needed after a failed open, which usually still hands out a connection.
    sqlite3_close_v2(source);
    // What was read or cached of the old contents is stale now.
    impl_->file.Reopen();
    if (code != SQLITE_OK) {
        // The text comes from the saved code and not from LastError(), because Reopen() has
        // replaced the connection that held the message.
        Log::Error("Save store: cannot replace the contents with " + other.string() + ": " + sqlite3_errstr(code));
        return false;
    }
    return true;
}

std::vector<std::filesystem::path> SqliteSaveStore::BackupFiles() const {
    std::lock_guard lock(impl_->mutex);
    std::vector<std::filesystem::path> files;
    for (const auto& backup : impl_->file.BackupFiles().List()) files.push_back(backup.file);
    return files;
}

std::string SqliteSaveStore::SetAsideValue(std::string_view key) {
    std::lock_guard lock(impl_->mutex);
    if (impl_->file.InMemory()) {
        Log::Error("Save store: " + std::string(key) + " cannot be kept aside: the store runs in memory");
        return {};
    }
    // Read without a check of the kind, and not decoded: the value is wanted as it stands, even
    // when no loader can make sense of it.
    std::optional<Row> row = impl_->ReadRow(key);
    if (!row) return {};
    // An integer is written as decimal digits, 42 as "42"; text and blobs go out byte for byte.
    std::string bytes = row->storage == SQLITE_INTEGER ? std::to_string(row->integer) : row->bytes;
    // The key goes into a file name: only letters, digits and a few safe marks of it.
    std::string name;
    // Example: "deck/1.a" becomes "deck_1_a". Different keys can end in the same name, which the
    // numbering below keeps apart.
    for (char c : key) name += std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' ? c : '_';
    const std::string base = impl_->file.Path().string() + "." + name + ".unreadable";
    std::filesystem::path target = base;
    // Tries the plain name first, then the same with "-2", "-3" and so on until one is free.
    for (int n = 2; std::filesystem::exists(target); ++n) target = base + "-" + std::to_string(n);
    // On disk for good before the caller writes over the value: the store syncs its own saves too.
    bool kept = false;
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
        std::size_t written = 0;
        // One write may take fewer bytes than it was given, so it goes on from where the last one
        // stopped. An error leaves written short, which the check after the loop catches.
        while (written < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
            if (n <= 0) break;
            written += static_cast<std::size_t>(n);
        }
        kept = written == bytes.size() && ::fsync(fd) == 0;
        // close stands on the left so that it runs even when the write failed; a failing close
        // also counts as not kept.
        kept = ::close(fd) == 0 && kept;
    }
    if (!kept) {
        Log::Error("Save store: could not keep " + std::string(key) + " aside in " + target.string());
        std::error_code ignored;
        std::filesystem::remove(target, ignored);
        // An empty result means no copy exists, so a caller about to overwrite the value must
        // check for it.
        return {};
    }
    return target.string();
}

std::vector<std::filesystem::path> SqliteSaveStore::SetAsideFiles() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->file.SetAsideFiles();
}

bool SqliteSaveStore::KeyExists(std::string_view key) {
    std::lock_guard lock(impl_->mutex);
    // True for a row of any kind, readable or not: a typed load of the same key can still give
    // nothing.
    return impl_->ReadRow(key).has_value();
}

std::optional<bool> SqliteSaveStore::LoadBool(std::string_view key) {
    std::lock_guard lock(impl_->mutex);
    auto row = impl_->ReadKind(key, Kind::Bool);
    if (!row) return std::nullopt;
    // SaveBool writes only 0 and 1, so a stored 2 is treated as damage and not as true.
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
    // SQLite integers have up to 64 bits. Checking the range before the cast turns away
    // 2147483648, which would otherwise come out negative.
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
    // Text that does not parse and a value that is not text both leave value empty, so the one
    // check below logs either case.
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
                // Floats are refused even when whole: [1, 2.0] is not a list of int.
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
            // One bad item rejects the list as a whole, since a shortened list would look like a
            // real one. An empty array is valid and gives an empty list.
            if (ok) return values;
        }
    }
    Impl::Damaged(key, "not a list of int");
    return std::nullopt;
}

bool SqliteSaveStore::LoadJson(std::string_view key, nlohmann::ordered_json& out) {
    std::lock_guard lock(impl_->mutex);
    std::optional<Json> document = impl_->ReadRecord(key);
    if (!document) return false;
    std::string why;
    // Here a picture that cannot be put back fails the whole load. out is assigned only at the
    // end, so the caller's document is untouched on failure.
    if (!impl_->blobs.Restore(*document, why)) {
        Impl::Damaged(key, why);
        return false;
    }
    out = std::move(*document);
    return true;
}

bool SqliteSaveStore::LoadJsonByReference(std::string_view key, nlohmann::ordered_json& out) {
    std::lock_guard lock(impl_->mutex);
    std::optional<Json> document = impl_->ReadRecord(key);
    if (!document) return false;
    std::string why;
    std::size_t missing = 0;
    // Unlike LoadJson, missing pictures are only counted and logged, and the record is still
    // returned; false is left for a record that cannot be used.
    if (!impl_->blobs.Refer(key, *document, missing, why)) {
        Impl::Damaged(key, why);
        return false;
    }
    if (missing > 0) {
        Log::Error("Save store: " + std::to_string(missing) + " picture(s) of " + std::string(key) +
                   " are missing; the rest of the record is used");
    }
    out = std::move(*document);
    return true;
}

bool SqliteSaveStore::ReadBinary(const BlobReference& reference, std::vector<std::uint8_t>& out) {
    std::lock_guard lock(impl_->mutex);
    // Stays as the logged reason when Ready() fails, because Read() is then not called.
    std::string why = "the save store is not open";
    if (impl_->file.Ready() && impl_->blobs.Read(reference, out, why)) return true;
    Log::Error("Save store: cannot read a picture: " + why);
    return false;
}

bool SqliteSaveStore::SaveBool(std::string_view key, bool value) {
    std::lock_guard lock(impl_->mutex);
    // The empty picture list matters: passed to Keep(), it says that this key uses no pictures
    // now, whatever a record stored there before did use.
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
    // Refused before the lock is taken or anything is written, so the value stored earlier stays.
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
    // Compact JSON text: 1 and -2 give "[1,-2]". An empty list gives "[]" and so loads as an empty
    // list, not as an absent key.
    const std::string text = Json(value).dump();
    std::lock_guard lock(impl_->mutex);
    return impl_->Write(key, Kind::IntList,
                        [&text](sqlite3_stmt* stmt, int index) { BindText(stmt, index, text); }, {});
}

bool SqliteSaveStore::SaveJson(std::string_view key, nlohmann::ordered_json document) {
    JsonRecords records;
    records.emplace_back(std::string(key), std::move(document));
    // No lock here: SaveJsonChanges, where this ends up, takes it.
    return SaveJsonTogether(std::move(records));
}

bool SqliteSaveStore::FoldAdditions(std::string_view key) {
    std::lock_guard lock(impl_->mutex);
    // Each picture a bare digest, as stored: the record goes back as it came, additions joined.
    std::optional<Json> document = impl_->ReadRecord(key);
    if (!document) {
        Log::Error("Save store: cannot fold what was added to " + std::string(key) + ": the record cannot be read");
        return false;
    }
    // Declared ahead of the entries, whose binder refers to it, and alive until the write is over.
    std::vector<std::uint8_t> bytes;
    try {
        bytes = Json::to_cbor(*document);
    } catch (const std::exception& error) {
        Log::Error("Save store: cannot encode the record " + std::string(key) + ": " + error.what());
        return false;
    }
    std::vector<Impl::Entry> entries;
    // The fold flag is what makes the empty picture list harmless: that branch skips Keep(), which
    // would take the list to mean that the record uses no pictures.
    entries.push_back(Impl::Entry{
        key, Kind::Record,
        [&bytes](sqlite3_stmt* stmt, int index) { BindBlob(stmt, index, bytes.data(), bytes.size()); }, {}, nullptr,
        /*fold=*/true});
    return impl_->WriteAll(entries, key);
}

bool SqliteSaveStore::SaveJsonTogether(JsonRecords records) {
    return SaveJsonChanges(std::move(records), {});
}

bool SqliteSaveStore::SaveJsonChanges(JsonRecords whole, JsonRecords added) {
    // Taken before the move empties the list. With two whole records and one addition, indexes 0
    // and 1 are whole and 2 is an addition.
    const std::size_t whole_count = whole.size();
    JsonRecords records = std::move(whole);
    // Additions go after the whole records. One for a record saved in the same call therefore
    // finds it already written in the transaction and joins it as a part.
    for (auto& record : added) records.push_back(std::move(record));
    std::lock_guard lock(impl_->mutex);
    // Encoded up front: the bytes must outlive the transaction that binds them.
    std::vector<std::vector<std::uint8_t>> encoded(records.size());
    // The binders below keep references into encoded, which has its full size already; growing it
    // later would leave them dangling.
    std::vector<Impl::Entry> entries;
    entries.reserve(records.size());
    std::string label;
    for (std::size_t i = 0; i < records.size(); ++i) {
        auto& [key, document] = records[i];
        // Must come before the encoding: it takes the pictures out of the document, so the CBOR
        // holds only their digests.
        std::vector<BlobTable::NewBlob> blobs = impl_->blobs.Extract(document);
        try {
            encoded[i] = Json::to_cbor(document);
        } catch (const std::exception& error) {
            // One record that cannot be written keeps the others back too: they belong together.
            Log::Error("Save store: cannot encode the record " + key + ": " + error.what());
            return false;
        }
        const std::vector<std::uint8_t>& bytes = encoded[i];
        entries.push_back(Impl::Entry{
            key, Kind::Record,
            [&bytes](sqlite3_stmt* stmt, int index) { BindBlob(stmt, index, bytes.data(), bytes.size()); },
            std::move(blobs), i >= whole_count ? &bytes : nullptr, false});
        label += (label.empty() ? "" : ", ") + key;
    }
    // Nothing to save counts as success and opens no transaction, even when the store runs in
    // memory.
    if (entries.empty()) return true;
    return impl_->WriteAll(entries, label);
}

}  // namespace services
