#include "platform/engine/ui/wav.h"

namespace engine {

std::vector<std::uint8_t> EncodeWav(std::span<const std::int16_t> samples, int rate) {
    const auto data_bytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> wav;
    wav.reserve(44 + data_bytes);
    // WAV is little-endian whatever the machine.
    auto put = [&wav](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) wav.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    };
    auto tag = [&wav](const char* four) {
        for (int i = 0; i < 4; ++i) wav.push_back(static_cast<std::uint8_t>(four[i]));
    };
    tag("RIFF");
    put(36 + data_bytes, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);  // size of the format chunk
    put(1, 2);   // PCM
    put(1, 2);   // mono
    put(static_cast<std::uint32_t>(rate), 4);
    put(static_cast<std::uint32_t>(rate) * 2, 4);  // bytes per second
    put(2, 2);                                     // bytes per frame
    put(16, 2);                                    // bits per sample
    tag("data");
    put(data_bytes, 4);
    for (std::int16_t sample : samples) put(static_cast<std::uint16_t>(sample), 2);
    return wav;
}

}  // namespace engine
