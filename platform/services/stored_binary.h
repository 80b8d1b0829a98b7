#pragma once

#include "platform/services/content_digest.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace services {

class SaveStore;

// Where the save store keeps one binary value of a record: the digest its blob is stored under and
// the blob's length (0 when the blob was already missing as the record was loaded).
struct BlobReference {
    ContentDigest digest{};
    std::uint64_t size = 0;

    bool operator==(const BlobReference&) const = default;
};

// A binary value of a record (a picture), either held in memory (made in this run) or left in the
// save store and read when something needs it. A whole album of pictures held in memory costs
// hundreds of megabytes for what a screen shows a handful of at a time, so records loaded with
// SaveStore::LoadJsonByReference hold references, and a save of a reference writes the digest back
// without reading the picture. The bytes never change once made, so copies share them.
class StoredBinary {
  public:
    using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;

    StoredBinary() = default;
    explicit StoredBinary(std::vector<std::uint8_t> bytes);
    explicit StoredBinary(const BlobReference& reference);

    // The bytes: those held, else read from `store` (any thread may ask: see SaveStore::ReadBinary).
    // Null, with an error line, when they are in a store that cannot give them back (none given, the
    // blob missing or damaged). Nothing read is kept here: the caller holds it as long as it needs it.
    Bytes Read(SaveStore* store) const;

    // Null while the bytes are held in memory.
    const BlobReference* Reference() const { return reference_ ? &*reference_ : nullptr; }
    std::uint64_t Size() const;
    bool Empty() const { return Size() == 0; }

    // Equal bytes: compared directly when both are held, by digest when both are in the store, and
    // by the digest of the held ones otherwise.
    friend bool operator==(const StoredBinary& a, const StoredBinary& b);

  private:
    Bytes bytes_;  // null with a reference, or for no bytes at all
    std::optional<BlobReference> reference_;
};

// A held value is written as a JSON binary value (the save store moves it into its blob table); a
// reference in the form only the save store reads back (JsonForReference). Reading accepts either.
void to_json(nlohmann::ordered_json& j, const StoredBinary& value);
void from_json(const nlohmann::ordered_json& j, StoredBinary& value);

// A reference as a JSON value: a binary value tagged so that the save store tells it from bytes.
nlohmann::ordered_json JsonForReference(const BlobReference& reference);
// The reference `j` holds, or nullopt when it is anything else (bytes included).
std::optional<BlobReference> ReferenceInJson(const nlohmann::ordered_json& j);

}  // namespace services
