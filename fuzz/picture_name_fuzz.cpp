// Picture file names as the server reads them from request paths, and as the game splits them.
#include "content/picture_address.h"
#include "fuzz/fuzz_support.h"
#include "server/emoji_names.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view name(reinterpret_cast<const char*>(data), size);
    content::SplitPictureFileName(name);
    const auto parsed = services::ParsePictureFileName(name);
    if (!parsed) return 0;
    // A name that parses names one picture: its canonical name parses back to the same pair.
    const auto again = services::ParsePictureFileName(services::PictureFileName(parsed->first, parsed->second));
    if (!again || *again != *parsed) __builtin_trap();
    return 0;
}
