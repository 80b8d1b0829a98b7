#pragma once

#include <string>
#include <vector>

#include "tests/support/look_check.h"

namespace emoji_test {

// What the look check finds on the Emoji screens and is not mended yet; anything else fails.
inline std::vector<test_support::KnownFinding> KnownLookFindings() {
    const std::string why =
        "eight category toggles of 110 share one row: at 144 each they would need 1152 of the 1080 across";
    std::vector<test_support::KnownFinding> known;
    for (int i = 0; i < 8; ++i) {
        known.push_back({"", test_support::LookFinding::Kind::SmallTarget,
                         "EmojiCanvas/Gameplay/Menu/Toggle" + std::to_string(i), why});
    }
    return known;
}

}  // namespace emoji_test
