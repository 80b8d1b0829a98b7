#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Decodes the code point at `offset` and advances it. Broken sequences yield U+FFFD and skip
// one byte, so a damaged string still lays out instead of stopping.
char32_t DecodeUtf8(std::string_view text, std::size_t& offset);
void AppendUtf8(std::string& out, char32_t code_point);

// Code points that never stand alone in an emoji sequence: they join or modify the emoji
// before them (zero-width joiner, variation selectors, skin tones, tags, the keycap mark).
bool IsEmojiContinuation(char32_t code_point);
bool IsRegionalIndicator(char32_t code_point);
// Pictographs that should come from the colour emoji font even when a text font has a glyph.
bool IsEmojiPresentation(char32_t code_point);

// Turns an emoji file-style name such as "1f3d6-fe0f" or "1f468-200d-1f469" into UTF-8;
// empty when a part is not a hexadecimal code point.
std::string EmojiFromCodePoints(std::string_view dashed_hex);

}  // namespace engine
