#pragma once

#include "platform/services/content_digest.h"
#include "platform/services/sqlite_save_file.h"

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
// Hashing thousands of pictures on every save would cost more than the save, so digests of
// content seen before are remembered under a fast fingerprint (see content_digest.h) for as long
// as the same database stays open.
class BlobTable {
  public:
    using Json = nlohmann::ordered_json;

    struct NewBlob {
        ContentDigest digest;
        std::vector<std::uint8_t> bytes;
    };

    // Adds its statements to `file`; use it once the file is open.
    explicit BlobTable(SaveFile& file);

    // Replaces every binary value in `document` by its digest and hands back the bytes.
    std::vector<NewBlob> Extract(Json& document);
    // Inside the caller's transaction: makes `blobs` exactly what `key` uses, storing the new ones
    // and deleting those no key uses any more. SQLITE_OK or the failure.
    int Keep(std::string_view key, const std::vector<NewBlob>& blobs);
    // Puts the stored bytes back in place of each digest. False (with `why`) when one is missing.
    bool Restore(Json& document, std::string& why);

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
    std::unordered_map<ContentFingerprint, ContentDigest, ContentFingerprintHash> known_digests_;
    std::uint64_t known_for_generation_ = 0;
};

}  // namespace services::sqlite
