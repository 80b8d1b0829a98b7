#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// UTF-8 and its characters by the Unicode standard, through utf8proc: nothing here decides on its own
// what a well-formed sequence is or where a character ends.

// Decodes the code point at `offset` and advances it. A malformed sequence (a stray or missing
// continuation byte, an overlong form, a surrogate, a value past U+10FFFF) yields U+FFFD and skips
// one byte, so a damaged string still lays out and is never read as a code point it does not encode.
char32_t DecodeUtf8(std::string_view text, std::size_t& offset);
// Appends the code point's UTF-8 form; U+FFFD for a surrogate or a value past U+10FFFF.
void AppendUtf8(std::string& out, char32_t code_point);

// The byte offset where the character a reader sees (the grapheme cluster: a letter with its
// accents, an emoji with its joiners, modifiers and variation selectors, a flag's pair of regional
// indicators) that begins at `offset` ends. Text is cut, measured and given a font a cluster at a time.
std::size_t NextGrapheme(std::string_view text, std::size_t offset);

// Code points that make the cluster they stand in an emoji sequence (zero-width joiner, variation
// selectors, skin tones, tags, the keycap mark), so it is drawn from the colour emoji font.
bool IsEmojiContinuation(char32_t code_point);
bool IsRegionalIndicator(char32_t code_point);
// Pictographs that should come from the colour emoji font even when a text font has a glyph.
bool IsEmojiPresentation(char32_t code_point);

// Turns an emoji file-style name such as "1f3d6-fe0f" or "1f468-200d-1f469" into UTF-8;
// empty when a part is not a hexadecimal code point, or names a surrogate or a value past U+10FFFF.
std::string EmojiFromCodePoints(std::string_view dashed_hex);

}  // namespace engine
