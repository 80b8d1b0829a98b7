#pragma once

#include "platform/engine/png_signature.h"
#include "platform/services/image.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace services {

// Decodes any valid PNG (every bit depth, palette, grey, interlaced, with or without alpha) to
// 8-bit RGBA. Damaged or truncated data, and pictures too large to hold, give nullopt and an
// error line; `error` (if given) receives the reason.
std::optional<Image> DecodePng(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

// The complete PNG file of `image`; empty (with an error line) if the image is malformed.
std::vector<std::uint8_t> EncodePng(const Image& image);

// Whether the bytes begin as a PNG file does (the one signature, kept in the engine).
using engine::LooksLikePng;

// The longest side the decoders accept: more than any picture the game shows, and small enough
// that a header of a few bytes claiming it cannot make us allocate much before the data runs out.
inline constexpr std::uint32_t kMaxPictureSide = 2048;

}  // namespace services
