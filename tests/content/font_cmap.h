#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>

namespace content_test {

// The code points a TrueType font maps to glyphs (its cmap table, formats 4 and 12). Empty when the
// file is missing or not a font this reader understands.
std::unordered_set<std::uint32_t> FontCodePoints(const std::string& path);

inline const char* kEmojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

}  // namespace content_test
