/*
 * Keeps pictures out of the saved JSON: a record holds just the digest of each binary value, and
 * the bytes lie in a table keyed by that digest. On save, Extract swaps binaries for digests, Keep
 * writes the blobs and updates which key uses which, and DeleteUnused removes those no key uses
 * any more. On load, Restore puts the bytes back, while Refer puts in references that Read can
 * resolve later. Extract and Restore share a cache from fingerprint to digest, which spares
 * hashing a known picture again.
 */
#include "platform/services/sqlite_blob_table.h"

#include "platform/engine/log.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <unordered_set>

namespace services::sqlite {
namespace {

using Json = BlobTable::Json;

// When `ok` comes back false (a NULL or a blob of another length) the digest is all zeroes and
// must not be used. The length is asked for after the blob, because fetching the blob may convert
// the value and change its length.
ContentDigest ColumnDigest(sqlite3_stmt* stmt, int column, bool& ok) {
    ContentDigest digest{};
    const void* data = sqlite3_column_blob(stmt, column);
    const int size = sqlite3_column_bytes(stmt, column);
    ok = size == static_cast<int>(digest.size()) && data != nullptr;
    if (ok) std::memcpy(digest.data(), data, digest.size());
    return digest;
}

// Walks the document depth first. The pointers aim into the document, so they hold only while no
// object or array in it grows; the callers change the binary nodes in place, which keeps them
// valid.
void CollectBinaries(Json& node, std::vector<Json*>& binaries) {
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

// nlohmann's binary type derives from the byte vector, so this reference edits the node itself and
// leaves its subtype alone. The node must be binary, or get_binary throws.
std::vector<std::uint8_t>& Bytes(Json& node) {
    return static_cast<std::vector<std::uint8_t>&>(node.get_binary());
}

// A stored record holds each picture as its bare digest: no CBOR tag, which would also be read back
// as a subtype and could pass for a reference.
void MakeDigest(Json& node, const ContentDigest& digest) {
    Bytes(node).assign(digest.begin(), digest.end());
    node.get_binary().clear_subtype();
}

bool DigestIn(Json& node, ContentDigest& digest, std::string& why) {
    const std::vector<std::uint8_t>& bytes = Bytes(node);
    // The copy below writes as many bytes as the node holds, so any other length has to be refused
    // before it reaches the fixed-size array.
    if (bytes.size() != std::tuple_size_v<ContentDigest>) {
        why = "a picture reference of the wrong size";
        return false;
    }
    std::copy(bytes.begin(), bytes.end(), digest.begin());
    return true;
}

}  // namespace

// INSERT OR IGNORE skips a row that would break a uniqueness rule instead of failing, so Keep need
// not ask first whether another key already stored the same picture.
BlobTable::BlobTable(SaveFile& file)
    : file_(file),
      select_refs_(file.Add("SELECT hash FROM blob_refs WHERE key = ?1")),
      insert_ref_(file.Add("INSERT OR IGNORE INTO blob_refs(key, hash) VALUES(?1, ?2)")),
      delete_ref_(file.Add("DELETE FROM blob_refs WHERE key = ?1 AND hash = ?2")),
      insert_blob_(file.Add("INSERT OR IGNORE INTO blobs(hash, bytes) VALUES(?1, ?2)")),
      delete_unreferenced_blob_(file.Add(
          "DELETE FROM blobs WHERE hash = ?1 AND NOT EXISTS (SELECT 1 FROM blob_refs WHERE hash = ?1)")),
      select_blob_(file.Add("SELECT bytes FROM blobs WHERE hash = ?1")),
      // length() of a blob comes from the row's header: the picture itself is not read.
      select_sizes_of_key_(file.Add(
          "SELECT r.hash, length(b.bytes) FROM blob_refs AS r JOIN blobs AS b ON b.hash = r.hash WHERE r.key = ?1")),
      select_size_(file.Add("SELECT length(bytes) FROM blobs WHERE hash = ?1")),
      claim_stored_blob_(
          file.Add("INSERT OR IGNORE INTO blob_refs(key, hash) SELECT ?1, hash FROM blobs WHERE hash = ?2")) {}

// The cache is good for one generation of the file: when the number has changed, the old entries
// go before the map is handed out. Reach the map through this method, not through the member, or
// stale entries may be used.
std::unordered_map<ContentFingerprint, ContentDigest, ContentFingerprintHash>& BlobTable::KnownDigests() {
    if (known_for_generation_ != file_.Generation()) {
        known_digests_.clear();
        known_for_generation_ = file_.Generation();
    }
    return known_digests_;
}

// Afterwards the document holds digests only and the picture bytes belong to the returned blobs,
// so both are needed to save the record.
std::vector<BlobTable::NewBlob> BlobTable::Extract(Json& document) {
    std::vector<Json*> binaries;
    CollectBinaries(document, binaries);
    std::vector<NewBlob> blobs;
    blobs.reserve(binaries.size());
    // References need no hashing: their blobs are stored already.
    std::vector<Json*> held;
    held.reserve(binaries.size());
    for (Json* node : binaries) {
        if (const std::optional<BlobReference> reference = ReferenceInJson(*node)) {
            // Empty bytes with `stored` set tell Keep to claim the existing blob rather than
            // insert an empty one.
            blobs.push_back({reference->digest, {}, true});
            MakeDigest(*node, reference->digest);
        } else {
            held.push_back(node);
        }
    }
    std::vector<std::span<const std::uint8_t>> contents;
    contents.reserve(held.size());
    for (Json* node : held) contents.emplace_back(Bytes(*node));
    // The spans look at bytes still inside the document, so all fingerprints are taken before the
    // loop below moves those bytes out. Entry i belongs to held[i].
    const std::vector<ContentFingerprint> fingerprints = FingerprintMany(contents);
    auto& known_digests = KnownDigests();
    for (std::size_t i = 0; i < held.size(); ++i) {
        std::vector<std::uint8_t>& bytes = Bytes(*held[i]);
        auto known = known_digests.find(fingerprints[i]);
        // The full hash is computed only for a fingerprint not seen before. A picture that occurs
        // twice in the document is hashed once: the first pass adds it to the cache and the second
        // finds it there.
        const ContentDigest digest = known != known_digests.end() ? known->second : Sha256(bytes);
        if (known == known_digests.end()) known_digests.emplace(fingerprints[i], digest);
        blobs.push_back({digest, std::move(bytes), false});
        // This must follow the move: it refills the emptied vector with the digest. The other way
        // round, the blob would receive the digest in place of the picture.
        MakeDigest(*held[i], digest);
    }
    return blobs;
}

// Compares what the key used with what it uses now. If it had A and B and the record now has B and
// C, B is struck from old_refs and left alone, C gets a blob and a reference, and A remains, so
// its reference is deleted and it goes into `released`. A failed step returns its SQLite code at
// once, with the earlier changes already made; undoing them is left to the caller.
int BlobTable::Keep(std::string_view key, const std::vector<NewBlob>& blobs, std::vector<ContentDigest>& released) {
    std::unordered_set<ContentDigest, ContentDigestHash> old_refs;
    {
        Use use(select_refs_);
        BindText(*use, 1, key);
        int code;
        while ((code = sqlite3_step(*use)) == SQLITE_ROW) {
            bool ok = false;
            const ContentDigest digest = ColumnDigest(*use, 0, ok);
            if (ok) old_refs.insert(digest);
        }
        // Only SQLITE_DONE means the whole list was read. Going on with part of it would leave old
        // references that are never released.
        if (code != SQLITE_DONE) return code;
    }

    std::unordered_set<ContentDigest, ContentDigestHash> new_refs;
    for (const NewBlob& blob : blobs) {
        // A repeated picture is handled once. Its first use has already removed the digest from
        // old_refs, so a second pass would take it for a new one.
        if (!new_refs.insert(blob.digest).second) continue;
        if (old_refs.erase(blob.digest) > 0) continue;  // already stored for this key
        if (blob.stored) {
            // A reference from another record: this key now uses the blob too.
            Use use(claim_stored_blob_);
            BindText(*use, 1, key);
            BindBlob(*use, 2, blob.digest.data(), blob.digest.size());
            const int code = sqlite3_step(*use);
            if (code != SQLITE_DONE) return code;
            // INSERT ... SELECT also ends in SQLITE_DONE when it inserts nothing. The digest was
            // not among the key's old references, so zero changes means that the SELECT found no
            // blob.
            if (sqlite3_changes(file_.Db()) == 0) {
                // Lost before this save (the record was loaded without it): the record keeps its
                // digest, so the rest of it is saved and a later copy of the picture fills the gap.
                engine::Log::Error("Save store: a picture of " + std::string(key) + " is missing from the store");
            }
            continue;
        }
        {
            Use use(insert_blob_);
            BindBlob(*use, 1, blob.digest.data(), blob.digest.size());
            BindBlob(*use, 2, blob.bytes.data(), blob.bytes.size());
            const int code = sqlite3_step(*use);
            if (code != SQLITE_DONE) return code;
        }
        {
            Use use(insert_ref_);
            BindText(*use, 1, key);
            BindBlob(*use, 2, blob.digest.data(), blob.digest.size());
            const int code = sqlite3_step(*use);
            if (code != SQLITE_DONE) return code;
        }
    }
    // What is left in old_refs is no longer used by this key.
    for (const ContentDigest& digest : old_refs) {
        Use use(delete_ref_);
        BindText(*use, 1, key);
        BindBlob(*use, 2, digest.data(), digest.size());
        const int code = sqlite3_step(*use);
        if (code != SQLITE_DONE) return code;
        // Only noted here, since another key may still use the blob.
        released.push_back(digest);
    }
    return SQLITE_OK;
}

// The statement itself looks for remaining references, so a digest that another key still uses
// deletes nothing and counts as success. When several records are saved together, run this after
// Keep has handled them all: a picture that moves from one key to another would otherwise be
// deleted before its new key claims it.
int BlobTable::DeleteUnused(const std::vector<ContentDigest>& released) {
    for (const ContentDigest& digest : released) {
        Use use(delete_unreferenced_blob_);
        BindBlob(*use, 1, digest.data(), digest.size());
        const int code = sqlite3_step(*use);
        if (code != SQLITE_DONE) return code;
    }
    return SQLITE_OK;
}

// On false, `why` holds the reason and the document may be partly restored, so it should not be
// used.
bool BlobTable::Restore(Json& document, std::string& why) {
    std::vector<Json*> binaries;
    CollectBinaries(document, binaries);
    // A picture used twice in a record is read once.
    std::unordered_map<ContentDigest, const std::vector<std::uint8_t>*, ContentDigestHash> first_use;
    std::vector<std::span<const std::uint8_t>> read;
    std::vector<ContentDigest> read_digests;
    for (Json* node : binaries) {
        ContentDigest digest;
        if (!DigestIn(*node, digest, why)) return false;
        node->get_binary().clear_subtype();
        std::vector<std::uint8_t>& bytes = Bytes(*node);
        auto found = first_use.find(digest);
        if (found != first_use.end()) {
            bytes = *found->second;
            continue;
        }
        // Overwrites the digest in the node with the picture; the local copy of the digest serves
        // from here on.
        if (!Read(digest, bytes, why)) return false;
        first_use.emplace(digest, &bytes);
        // Taken after Read, because filling the vector may move its storage. The node is not
        // written again, so the span stays valid for the fingerprints below.
        read.emplace_back(bytes);
        read_digests.push_back(digest);
    }
    // Remember what was read so the next save of this record need not hash it again.
    const std::vector<ContentFingerprint> fingerprints = FingerprintMany(read);
    auto& known_digests = KnownDigests();
    for (std::size_t i = 0; i < fingerprints.size(); ++i)
        known_digests.emplace(fingerprints[i], read_digests[i]);
    return true;
}

// A missing blob is not a failure: it is counted in `missing` and the record still loads. False is
// for a digest of the wrong size or a database error.
bool BlobTable::Refer(std::string_view key, Json& document, std::size_t& missing, std::string& why) {
    missing = 0;
    std::vector<Json*> binaries;
    CollectBinaries(document, binaries);
    if (binaries.empty()) return true;
    // One pass over the key's own blobs gives nearly every length.
    std::unordered_map<ContentDigest, std::uint64_t, ContentDigestHash> sizes;
    int code;
    {
        Use use(select_sizes_of_key_);
        BindText(*use, 1, key);
        while ((code = sqlite3_step(*use)) == SQLITE_ROW) {
            bool ok = false;
            const ContentDigest digest = ColumnDigest(*use, 0, ok);
            if (ok) sizes.emplace(digest, static_cast<std::uint64_t>(sqlite3_column_int64(*use, 1)));
        }
    }
    for (Json* node : binaries) {
        // `code` carries the outcome of the listing query and of each single lookup, so an error
        // from either ends the loop and is handled once, after it.
        if (code != SQLITE_DONE) break;
        ContentDigest digest;
        if (!DigestIn(*node, digest, why)) return false;
        auto found = sizes.find(digest);
        if (found == sizes.end()) {
            // Not listed under this key (a file written by hand, or damaged): the blob may still be here.
            Use use(select_size_);
            BindBlob(*use, 1, digest.data(), digest.size());
            code = sqlite3_step(*use);
            if (code == SQLITE_ROW) {
                // Adding the length lets a later use of the same picture skip the query. A blob
                // that is not found is not added, so one used twice counts twice in `missing`.
                found = sizes.emplace(digest, static_cast<std::uint64_t>(sqlite3_column_int64(*use, 0))).first;
                // A row is success for a single lookup, but the loop goes on only while the code
                // is SQLITE_DONE.
                code = SQLITE_DONE;
            } else if (code == SQLITE_DONE) {
                ++missing;
            } else {
                break;
            }
        }
        *node = JsonForReference({digest, found != sizes.end() ? found->second : 0});
    }
    if (code != SQLITE_DONE) {
        why = file_.LastError();
        file_.Recover(code);
        return false;
    }
    return true;
}

// Checks the length against the one the reference carries: 900 bytes for a reference of 1200 is
// refused, and `bytes` is emptied so that no partial picture is left with the caller.
bool BlobTable::Read(const BlobReference& reference, std::vector<std::uint8_t>& bytes, std::string& why) {
    if (!Read(reference.digest, bytes, why)) return false;
    if (bytes.size() != reference.size) {
        why = "a picture is damaged (" + std::to_string(bytes.size()) + " bytes where " +
              std::to_string(reference.size) + " were stored)";
        bytes.clear();
        return false;
    }
    return true;
}

bool BlobTable::Read(const ContentDigest& digest, std::vector<std::uint8_t>& bytes, std::string& why) {
    int code;
    {
        Use use(select_blob_);
        BindBlob(*use, 1, digest.data(), digest.size());
        code = sqlite3_step(*use);
        if (code == SQLITE_ROW) {
            const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(*use, 0));
            const int size = sqlite3_column_bytes(*use, 0);
            // SQLite's pointer lasts only until the statement is stepped or reset, hence the copy.
            // A blob of length zero comes as a null pointer with size 0 and gives an empty vector.
            bytes.assign(data, data + size);
            return true;
        }
    }
    // Ending without a row is a normal answer, so Recover is kept for real database errors.
    if (code == SQLITE_DONE) {
        why = "a picture is missing";
    } else {
        why = file_.LastError();
        file_.Recover(code);
    }
    return false;
}

}  // namespace services::sqlite
