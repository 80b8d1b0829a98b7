#pragma once

#include "platform/services/sqlite_blob_table.h"
#include "platform/services/sqlite_save_file.h"
#include "platform/services/sqlite_statement.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace services::sqlite {

// Members added to stored records (SaveStore::SaveJsonChanges), one row per addition in a table of
// their own beside the entries, so a record of thousands of members gains one by writing one small
// row instead of the whole record. Loading joins them to their record; a whole save of the record
// drops them.
//
// The record's own row stays as it was, so a game that knows nothing of this table still reads
// every record (without the members added since its last whole save), and its whole saves leave
// the additions here: they join whatever it wrote when this game reads the record again. Each
// addition lists its pictures under a blob key of its own, never the record's key, so that such a
// save, which lists the record's pictures anew, cannot delete theirs.
//
// The table is made by the first addition. Files without it are read as having none, so a file
// from before it opens as it always did and the file's schema number stays.
class RecordParts {
  public:
    RecordParts(SaveFile& file, BlobTable& blobs) : file_(file), blobs_(blobs) {}
    RecordParts(const RecordParts&) = delete;
    RecordParts& operator=(const RecordParts&) = delete;

    // Inside the caller's transaction: one more addition to `key`, its CBOR and its pictures (the
    // blobs it stopped using go to `released`, as with BlobTable::Keep). SQLITE_OK or the failure.
    int Add(std::string_view key, const std::vector<std::uint8_t>& cbor, const std::vector<BlobTable::NewBlob>& blobs,
            std::vector<ContentDigest>& released);
    // Inside the caller's transaction: every addition to `key` goes, and with it the pictures'
    // listing under them (into `released`).
    int Drop(std::string_view key, std::vector<ContentDigest>& released);
    // Inside the caller's transaction, once the record under `key` was written with every addition
    // joined in: the additions' pictures are listed under `key` itself, then the additions go.
    int Fold(std::string_view key, std::vector<ContentDigest>& released);
    // The CBOR of each addition to `key`, oldest first; SQLITE_OK with none when the table is absent.
    int Read(std::string_view key, std::vector<std::vector<std::uint8_t>>& parts);
    // After a transaction was rolled back: the table it made may be gone again.
    void Forget() { prepared_ = false; }

  private:
    // The statements for the file open now; `create` makes the table first when it is absent.
    // False when they cannot be prepared (no table: nothing was ever added).
    bool Ready(bool create);
    int Ids(std::string_view key, std::vector<std::int64_t>& ids);

    SaveFile& file_;
    BlobTable& blobs_;
    std::uint64_t generation_ = 0;
    bool prepared_ = false;
    Statement insert_;
    Statement select_ids_;
    Statement select_values_;
    Statement delete_;
    Statement claim_refs_;
};

}  // namespace services::sqlite
