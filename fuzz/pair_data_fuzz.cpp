// The file of valid emoji pairs, as the picture server reads it at start and as the game indexes
// it for its look-ups.
#include "emoji/PairData.h"
#include "fuzz/fuzz_support.h"
#include "server/pair_data.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const services::PairData pairs =
        services::PairData::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const auto& [left, right] : pairs.Pairs()) {
        if (!pairs.Has(left, right)) __builtin_trap();
    }
    // The game's index: a document it took answers its look-ups; one it refused answers none.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Emoji::PairData game = Emoji::PairData::Parse(text);
    std::string url;
    if (game.Empty() && game.CanLoadEmojiTexture(Emoji::TypeEmoji::u1f410, Emoji::TypeEmoji::u1f600, url))
        __builtin_trap();
    return 0;
}
