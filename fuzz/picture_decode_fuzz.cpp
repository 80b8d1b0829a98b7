// Downloaded and stored pictures through the services' PNG decoder.
#include "fuzz/fuzz_support.h"
#include "platform/services/png_codec.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto image = services::DecodePng(std::span(data, size));
    // Bytes the decoder refuses are an ordinary result, so the run ends here; only a picture it
    // accepted has to pass the checks below.
    if (!image) return 0;
    // Both sides are widened before multiplying, so the product is not worked out in int. At four
    // bytes a pixel, a 2 by 3 picture must hold exactly 24 bytes.
    if (image->Empty() || image->width > static_cast<int>(services::kMaxPictureSide) ||
        image->height > static_cast<int>(services::kMaxPictureSide) ||
        image->rgba.size() != static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height) * 4) {
        __builtin_trap();
    }
    // What decodes must encode again.
    if (services::EncodePng(*image).empty()) __builtin_trap();
    return 0;
}
