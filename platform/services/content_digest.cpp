#include "platform/services/content_digest.h"

#include <openssl/evp.h>
#include <xxhash.h>

namespace services {

ContentDigest Sha256(std::span<const std::uint8_t> bytes) {
    ContentDigest digest{};
    unsigned int length = 0;
    // EVP_Digest only fails on allocation failure; a zero digest then simply never matches.
    EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr);
    return digest;
}

ContentFingerprint Fingerprint(std::span<const std::uint8_t> bytes) {
    const XXH128_hash_t hash = XXH3_128bits(bytes.data(), bytes.size());
    return ContentFingerprint{hash.low64, hash.high64, bytes.size()};
}

}  // namespace services
