#pragma once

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

// PNG or JPEG, told apart by their signatures.
std::optional<Image> DecodeImage(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

bool LooksLikePng(std::span<const std::uint8_t> bytes);
bool LooksLikeJpeg(std::span<const std::uint8_t> bytes);

// The largest picture the decoders accept (a 16384 x 16384 RGBA picture is already 1 GiB).
inline constexpr std::uint64_t kMaxDecodedPixels = 8192ull * 8192ull;

}  // namespace services
