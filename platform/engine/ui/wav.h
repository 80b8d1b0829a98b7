#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

// The bytes of a 16-bit mono PCM WAV file holding `samples` at `rate` Hz: clips made in code
// (test tones, the widget gallery's blip) load through the same path as clips from disk.
std::vector<std::uint8_t> EncodeWav(std::span<const std::int16_t> samples, int rate);

}  // namespace engine
