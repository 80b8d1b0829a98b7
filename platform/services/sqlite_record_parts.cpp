/*
 * Stores additions to records as rows of record_parts, whose rising ids give their order, and
 * lists each one's pictures in blob_refs under a key made from the record's key and the row id.
 * Add writes the row and then its listing, Read returns the rows, Drop removes listings and rows,
 * and Fold hands the listings to the record before it drops. These four call Ready first, as the
 * statements last only as long as one connection. No transaction is opened here: the first failing
 * code is returned, and undoing what was already written is up to the caller.
 */
#include "platform/services/sqlite_record_parts.h"

namespace services::sqlite {
namespace {

// The blob key an addition lists its pictures under: a control character no stored key holds keeps
// it apart from every record's own key.
std::string PartBlobKey(std::string_view key, std::int64_t id) {
    // Without the separator, key "a1" with id 2 and key "a" with id 12 would both give "a12" and
    // share one listing.
    std::string name(key);
    name += '\x1f';
    name += std::to_string(id);
    return name;
}

}  // namespace

// Cheap once prepared. After a failure prepared_ stays false, so the next call tries again, and a
// table made in the meantime is found.
bool RecordParts::Ready(bool create) {
    if (generation_ != file_.Generation()) {
        // Another file, or the same one opened anew: statements of the last connection are spent.
        insert_.Finalize();
        select_ids_.Finalize();
        select_values_.Finalize();
        delete_.Finalize();
        claim_refs_.Finalize();
        prepared_ = false;
        generation_ = file_.Generation();
    }
    if (prepared_) return true;
    sqlite3* db = file_.Db();
    if (create) {
        const int code = sqlite3_exec(db,
                                      "CREATE TABLE IF NOT EXISTS record_parts(id INTEGER PRIMARY KEY,"
                                      " key TEXT NOT NULL, value BLOB NOT NULL) STRICT;"
                                      "CREATE INDEX IF NOT EXISTS record_parts_by_key ON record_parts(key, id);",
                                      nullptr, nullptr, nullptr);
        if (code != SQLITE_OK) return false;
    }
    // Preparing fails at the first statement when the table is absent, which is how callers that
    // pass `create` as false learn that there is nothing to read or drop.
    prepared_ = insert_.Prepare(db, "INSERT INTO record_parts(key, value) VALUES(?1, ?2)") == SQLITE_OK &&
                select_ids_.Prepare(db, "SELECT id FROM record_parts WHERE key = ?1 ORDER BY id") == SQLITE_OK &&
                select_values_.Prepare(db, "SELECT value FROM record_parts WHERE key = ?1 ORDER BY id") ==
                    SQLITE_OK &&
                delete_.Prepare(db, "DELETE FROM record_parts WHERE key = ?1") == SQLITE_OK &&
                claim_refs_.Prepare(db,
                                    "INSERT OR IGNORE INTO blob_refs(key, hash)"
                                    " SELECT ?1, hash FROM blob_refs WHERE key = ?2") == SQLITE_OK;
    return prepared_;
}

int RecordParts::Add(std::string_view key, const std::vector<std::uint8_t>& cbor,
                     const std::vector<BlobTable::NewBlob>& blobs, std::vector<ContentDigest>& released) {
    if (!Ready(/*create=*/true)) return sqlite3_errcode(file_.Db());
    {
        Use use(insert_);
        BindText(*use, 1, key);
        BindBlob(*use, 2, cbor.data(), cbor.size());
        const int code = sqlite3_step(*use);
        if (code != SQLITE_DONE) return code;
    }
    // The row id is read before Keep runs, since Keep may insert blobs of its own and change the
    // connection's last id.
    return blobs_.Keep(PartBlobKey(key, sqlite3_last_insert_rowid(file_.Db())), blobs, released);
}

// Needs a successful Ready first, and appends to `ids` without clearing it.
int RecordParts::Ids(std::string_view key, std::vector<std::int64_t>& ids) {
    Use use(select_ids_);
    BindText(*use, 1, key);
    int code;
    while ((code = sqlite3_step(*use)) == SQLITE_ROW) ids.push_back(sqlite3_column_int64(*use, 0));
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

int RecordParts::Drop(std::string_view key, std::vector<ContentDigest>& released) {
    if (!Ready(/*create=*/false)) return SQLITE_OK;  // nothing was ever added
    std::vector<std::int64_t> ids;
    int code = Ids(key, ids);
    if (code != SQLITE_OK || ids.empty()) return code;
    for (const std::int64_t id : ids) {
        // An empty list makes Keep unlist everything this addition used. It has to happen while
        // the ids are known: once the rows are gone, nothing leads to these keys any more.
        code = blobs_.Keep(PartBlobKey(key, id), {}, released);
        if (code != SQLITE_OK) return code;
    }
    Use use(delete_);
    BindText(*use, 1, key);
    code = sqlite3_step(*use);
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

// If the record lists picture A and an addition lists A and B, the record ends up listing A and B.
// Both also land in `released`, but DeleteUnused spares them because the record still uses them.
int RecordParts::Fold(std::string_view key, std::vector<ContentDigest>& released) {
    if (!Ready(/*create=*/false)) return SQLITE_OK;
    std::vector<std::int64_t> ids;
    int code = Ids(key, ids);
    for (std::size_t i = 0; code == SQLITE_OK && i < ids.size(); ++i) {
        const std::string part_key = PartBlobKey(key, ids[i]);
        // OR IGNORE in this statement lets a picture through that the record or an earlier
        // addition has already listed, as (key, hash) is the primary key.
        Use use(claim_refs_);
        BindText(*use, 1, key);
        BindText(*use, 2, part_key);
        code = sqlite3_step(*use);
        code = code == SQLITE_DONE ? SQLITE_OK : code;
    }
    // Drop comes only after every claim succeeded; dropping first would empty the listings the
    // claims copy from.
    return code == SQLITE_OK ? Drop(key, released) : code;
}

int RecordParts::Read(std::string_view key, std::vector<std::vector<std::uint8_t>>& parts) {
    parts.clear();
    if (!Ready(/*create=*/false)) return SQLITE_OK;
    Use use(select_values_);
    BindText(*use, 1, key);
    int code;
    while ((code = sqlite3_step(*use)) == SQLITE_ROW) {
        const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(*use, 0));
        const int size = sqlite3_column_bytes(*use, 0);
        // The bytes are copied because SQLite's pointer lasts only until the next step. For an
        // empty blob the pointer is null, and the range becomes an empty part.
        parts.emplace_back(data, data + (data != nullptr ? size : 0));
    }
    // On a failure `parts` may already hold the rows read before it, so the code has to be checked
    // before they are used.
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

}  // namespace services::sqlite
