#pragma once

#include "platform/services/content_digest.h"
#include "platform/services/sqlite_save_file.h"
#include "platform/services/stored_binary.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace services::sqlite {

// The pictures of the save store's records. Every binary value of a record is kept once in a
// table of blobs keyed by its SHA-256, and the record holds only that digest, so saving a record
// after one addition writes one new picture, not all of them. Each key lists the blobs it uses;
// a blob no key uses any more is deleted.
//
// A record may also be loaded with its binary values left here (Refer): each becomes a reference
// that Read turns into the bytes on demand, and a reference saved back needs no bytes at all.
//
// Hashing thousands of pictures on every save would cost more than the save, so digests of
// content seen before are remembered under a fast fingerprint (see content_digest.h) for as long
// as the same database stays open.
class BlobTable {
  public:
    using Json = nlohmann::ordered_json;

    struct NewBlob {
        ContentDigest digest;
        std::vector<std::uint8_t> bytes;
        // The record held a reference: the blob is stored already and `bytes` is empty.
        bool stored = false;
    };

    // Adds its statements to `file`; use it once the file is open.
    explicit BlobTable(SaveFile& file);

    // Replaces every binary value in `document` (bytes or a reference) by its digest and hands back
    // the bytes.
    std::vector<NewBlob> Extract(Json& document);
    // Inside the caller's transaction: makes `blobs` exactly what `key` uses, storing the new ones.
    // The blobs `key` stopped using are added to `released`; DeleteUnused removes those no key uses
    // once every record of the transaction is written, so a picture moving from one record to
    // another in the same save is never deleted in between. SQLITE_OK or the failure.
    int Keep(std::string_view key, const std::vector<NewBlob>& blobs, std::vector<ContentDigest>& released);
    int DeleteUnused(const std::vector<ContentDigest>& released);
    // Puts the stored bytes back in place of each digest. False (with `why`) when one is missing.
    bool Restore(Json& document, std::string& why);
    // Puts a reference in place of each digest of the record under `key`. False (with `why`) when
    // a digest is malformed; `missing` counts the digests whose blob is not here.
    bool Refer(std::string_view key, Json& document, std::size_t& missing, std::string& why);
    // The bytes of one blob. False (with `why`) when it is missing or not of the length referred to.
    bool Read(const BlobReference& reference, std::vector<std::uint8_t>& bytes, std::string& why);

  private:
    bool Read(const ContentDigest& digest, std::vector<std::uint8_t>& bytes, std::string& why);
    // The remembered digests, emptied when the file behind them was replaced.
    std::unordered_map<ContentFingerprint, ContentDigest, ContentFingerprintHash>& KnownDigests();

    SaveFile& file_;
    const Statement& select_refs_;
    const Statement& insert_ref_;
    const Statement& delete_ref_;
    const Statement& insert_blob_;
    const Statement& delete_unreferenced_blob_;
    const Statement& select_blob_;
    const Statement& select_sizes_of_key_;
    const Statement& select_size_;
    const Statement& claim_stored_blob_;
    std::unordered_map<ContentFingerprint, ContentDigest, ContentFingerprintHash> known_digests_;
    std::uint64_t known_for_generation_ = 0;
};

}  // namespace services::sqlite
