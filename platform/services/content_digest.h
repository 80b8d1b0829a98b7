#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace services {

// SHA-256 of a picture: the key under which the save store keeps its bytes.
using ContentDigest = std::array<std::uint8_t, 32>;

ContentDigest Sha256(std::span<const std::uint8_t> bytes);

// A fast 128-bit fingerprint plus the length. Recomputing SHA-256 over thousands of pictures on
// every save would cost far more than the save itself, so the store remembers the digest of
// content it has already seen under this fingerprint.
struct ContentFingerprint {
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    std::size_t size = 0;

    bool operator==(const ContentFingerprint&) const = default;
};

ContentFingerprint Fingerprint(std::span<const std::uint8_t> bytes);

// Fingerprints of many byte ranges, read by a few threads at once when there are megabytes of
// them (a whole album of pictures is more than one core's memory bandwidth can hash in time).
std::vector<ContentFingerprint> FingerprintMany(const std::vector<std::span<const std::uint8_t>>& contents);

struct ContentFingerprintHash {
    std::size_t operator()(const ContentFingerprint& fingerprint) const noexcept {
        return static_cast<std::size_t>(fingerprint.low ^ (fingerprint.high * 0x9e3779b97f4a7c15ULL));
    }
};

struct ContentDigestHash {
    std::size_t operator()(const ContentDigest& digest) const noexcept {
        std::size_t value = 0;
        for (std::size_t i = 0; i < sizeof(value); ++i) value = (value << 8) | digest[i];
        return value;
    }
};

}  // namespace services
