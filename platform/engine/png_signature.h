#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace engine {

// The eight bytes every PNG file begins with. The decoder, the textures and the stored-picture
// checks all tell a PNG by these, so they live here, below all of them.
inline constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

inline bool LooksLikePng(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kPngSignature.size()) return false;
    for (std::size_t i = 0; i < kPngSignature.size(); ++i) {
        if (bytes[i] != kPngSignature[i]) return false;
    }
    return true;
}

}  // namespace engine
