/*
 * Computes SHA-256 digests and fast 128-bit XXH3 fingerprints of byte ranges held in memory.
 * FingerprintMany runs Fingerprint over a list, spreading large batches over a few threads, and
 * returns results in input order.
 */
#include "platform/services/content_digest.h"

#include <openssl/evp.h>
#include <xxhash.h>

#include <algorithm>
#include <system_error>
#include <thread>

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

std::vector<ContentFingerprint> FingerprintMany(const std::vector<std::span<const std::uint8_t>>& contents) {
    std::vector<ContentFingerprint> fingerprints(contents.size());
    std::size_t total = 0;
    for (const auto& bytes : contents) total += bytes.size();
    constexpr std::size_t kWorthThreads = 8u << 20;
    // Under 8 MiB in total the work stays on the calling thread. hardware_concurrency may return 0
    // when unknown, which the clamp turns into 1.
    const unsigned threads =
        total < kWorthThreads ? 1u : std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    auto range = [&](std::size_t begin, std::size_t end) {
        // Each index belongs to one range and the vector is already full size, so the threads need
        // no lock.
        for (std::size_t i = begin; i < end; ++i) fingerprints[i] = Fingerprint(contents[i]);
    };
    if (threads == 1) {
        range(0, contents.size());
        return fingerprints;
    }
    std::vector<std::thread> helpers;
    // Rounded up so no item is left over: 10 items on 4 threads give ranges of 3, 3, 3 and 1.
    const std::size_t per_thread = (contents.size() + threads - 1) / threads;
    try {
        for (unsigned t = 1; t < threads; ++t) {
            const std::size_t begin = std::min(contents.size(), t * per_thread);
            const std::size_t end = std::min(contents.size(), begin + per_thread);
            helpers.emplace_back(range, begin, end);
        }
    } catch (const std::system_error&) {
        // No thread to be had: the ranges not handed out are done below.
        for (std::size_t t = helpers.size() + 1; t < threads; ++t) {
            range(std::min(contents.size(), t * per_thread), std::min(contents.size(), (t + 1) * per_thread));
        }
    }
    // The calling thread does the first range itself. All helpers must be joined before returning,
    // since they write into `fingerprints`.
    range(0, std::min(contents.size(), per_thread));
    for (std::thread& helper : helpers) helper.join();
    return fingerprints;
}

}  // namespace services
