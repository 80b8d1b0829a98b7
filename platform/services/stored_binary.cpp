/*
 * Carries a binary value between memory, the save store and JSON. A value holds either shared
 * bytes or a digest with a size, and reading, comparing and serialising each branch on which one
 * it is. In JSON both forms are binary values, told apart by a subtype and an exact payload
 * length, so the writer and reader of references must change together.
 */
#include "platform/services/stored_binary.h"

#include "platform/engine/log.h"
#include "platform/services/save_store.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

namespace services {
namespace {

using Json = nlohmann::ordered_json;

// Marks a binary value as a reference. Stored records never carry it: the save store turns every
// binary value into a plain digest before it writes, and drops any tag a stored value comes back with.
constexpr std::uint64_t kReferenceSubtype = 0x7265;  // "re"
// A 32-byte SHA-256 digest and an 8-byte size make 40.
constexpr std::size_t kReferenceBytes = std::tuple_size_v<ContentDigest> + sizeof(std::uint64_t);

}  // namespace

StoredBinary::StoredBinary(std::vector<std::uint8_t> bytes)
    : bytes_(std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes))) {}

StoredBinary::StoredBinary(const BlobReference& reference) : reference_(reference) {}

StoredBinary::Bytes StoredBinary::Read(SaveStore* store) const {
    // No bytes at all gives an empty vector, which keeps null for failed reads alone.
    if (!reference_) return bytes_ ? bytes_ : std::make_shared<const std::vector<std::uint8_t>>();
    if (!store) {
        engine::Log::Error("Save store: a stored picture was asked for with no save store to read it from");
        return nullptr;
    }
    auto bytes = std::make_shared<std::vector<std::uint8_t>>();
    if (!store->ReadBinary(*reference_, *bytes)) return nullptr;
    return bytes;
}

std::uint64_t StoredBinary::Size() const {
    if (reference_) return reference_->size;
    return bytes_ ? bytes_->size() : 0;
}

bool operator==(const StoredBinary& a, const StoredBinary& b) {
    if (a.reference_ && b.reference_) return *a.reference_ == *b.reference_;
    // Sizes are compared first because that can spare hashing a whole picture.
    if (a.Size() != b.Size()) return false;
    if (!a.reference_ && !b.reference_) {
        // The zero test must lead: bytes_ may be null on either side, and past it both are
        // non-null, since the sizes are equal.
        return a.Size() == 0 || a.bytes_ == b.bytes_ || *a.bytes_ == *b.bytes_;
    }
    const StoredBinary& held = a.reference_ ? b : a;
    const StoredBinary& stored = a.reference_ ? a : b;
    static const std::vector<std::uint8_t> kNone;
    return Sha256(held.bytes_ ? *held.bytes_ : kNone) == stored.reference_->digest;
}

void to_json(Json& j, const StoredBinary& value) {
    if (const BlobReference* reference = value.Reference()) {
        j = JsonForReference(*reference);
        return;
    }
    // Without a reference, Read never touches the store and never returns null, so the dereference
    // below holds.
    const StoredBinary::Bytes bytes = value.Read(nullptr);
    j = Json::binary(*bytes);
}

void from_json(const Json& j, StoredBinary& value) {
    if (!j.is_binary()) throw Json::type_error::create(302, "a binary value was expected", &j);
    // Tested before the plain bytes, because a reference is a binary value too and its payload
    // would otherwise be taken for picture data.
    if (std::optional<BlobReference> reference = ReferenceInJson(j)) {
        value = StoredBinary(*reference);
        return;
    }
    const auto& bytes = j.get_binary();
    value = StoredBinary(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

Json JsonForReference(const BlobReference& reference) {
    std::vector<std::uint8_t> payload(reference.digest.begin(), reference.digest.end());
    // Lowest byte first whatever the machine's own order: a size of 300 becomes 44, 1 and six
    // zeros.
    for (std::size_t i = 0; i < sizeof(reference.size); ++i) {
        payload.push_back(static_cast<std::uint8_t>(reference.size >> (8 * i)));
    }
    return Json::binary(std::move(payload), kReferenceSubtype);
}

std::optional<BlobReference> ReferenceInJson(const Json& j) {
    if (!j.is_binary()) return std::nullopt;
    const auto& payload = j.get_binary();
    if (!payload.has_subtype() || payload.subtype() != kReferenceSubtype || payload.size() != kReferenceBytes) {
        return std::nullopt;
    }
    BlobReference reference;
    std::copy_n(payload.begin(), reference.digest.size(), reference.digest.begin());
    for (std::size_t i = 0; i < sizeof(reference.size); ++i) {
        // Widened before the shift, which reaches 56 bits. Or-ing relies on size starting at 0: 44
        // | (1 << 8) gives 300 back.
        reference.size |= std::uint64_t{payload[reference.digest.size() + i]} << (8 * i);
    }
    return reference;
}

}  // namespace services
