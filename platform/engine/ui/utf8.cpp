/*
 * Decodes and encodes UTF-8 through utf8proc and groups code points into the clusters a reader
 * sees as one character. DecodeUtf8 is the base that NextGrapheme steps with, and AppendUtf8
 * writes each part that EmojiFromCodePoints parses. The remaining functions are plain range tests,
 * and no state is kept between calls.
 */
#include "platform/engine/ui/utf8.h"

#include <utf8proc.h>

#include <charconv>

namespace engine {
namespace {

constexpr char32_t kReplacement = U'\uFFFD';

}  // namespace

char32_t DecodeUtf8(std::string_view text, std::size_t& offset) {
    if (offset >= text.size()) {
        // Advances even at the end, so every call moves the offset.
        ++offset;
        return kReplacement;
    }
    utf8proc_int32_t code_point = 0;
    const utf8proc_ssize_t length =
        utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data() + offset),
                         static_cast<utf8proc_ssize_t>(text.size() - offset), &code_point);
    // Skipping a single byte resumes at the next one: a cut-off E2 82 gives two replacement
    // characters.
    if (length <= 0 || code_point < 0) {
        ++offset;
        return kReplacement;
    }
    offset += static_cast<std::size_t>(length);
    return static_cast<char32_t>(code_point);
}

void AppendUtf8(std::string& out, char32_t cp) {
    utf8proc_int32_t code_point = static_cast<utf8proc_int32_t>(cp);
    // The range is tested on the unsigned value, since a huge one could turn negative in the cast.
    if (cp > 0x10ffff || !utf8proc_codepoint_valid(code_point))
        code_point = static_cast<utf8proc_int32_t>(kReplacement);
    // Four bytes hold the longest UTF-8 form.
    utf8proc_uint8_t bytes[4];
    const utf8proc_ssize_t length = utf8proc_encode_char(code_point, bytes);
    out.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
}

std::size_t NextGrapheme(std::string_view text, std::size_t offset) {
    if (offset >= text.size()) return text.size();
    char32_t previous = DecodeUtf8(text, offset);
    // Carries context across pairs: four regional indicators in a row break after the second, so
    // two flags stay apart.
    utf8proc_int32_t state = 0;
    while (offset < text.size()) {
        // Looks ahead on a copy, leaving `offset` before the code point that starts the next
        // cluster.
        std::size_t next = offset;
        const char32_t code_point = DecodeUtf8(text, next);
        if (utf8proc_grapheme_break_stateful(static_cast<utf8proc_int32_t>(previous),
                                             static_cast<utf8proc_int32_t>(code_point), &state))
            break;
        previous = code_point;
        offset = next;
    }
    return offset;
}

bool IsEmojiContinuation(char32_t cp) {
    return cp == 0x200d || (cp >= 0xfe00 && cp <= 0xfe0f) || (cp >= 0x1f3fb && cp <= 0x1f3ff) ||
           (cp >= 0xe0020 && cp <= 0xe007f) || cp == 0x20e3;
}

bool IsRegionalIndicator(char32_t cp) {
    return cp >= 0x1f1e6 && cp <= 0x1f1ff;
}

// The first range also contains the regional indicators.
bool IsEmojiPresentation(char32_t cp) {
    return (cp >= 0x1f000 && cp <= 0x1faff) || (cp >= 0x2600 && cp <= 0x27bf) ||
           (cp >= 0x2b00 && cp <= 0x2bff);
}

std::string EmojiFromCodePoints(std::string_view dashed_hex) {
    std::string out;
    while (!dashed_hex.empty()) {
        std::size_t dash = dashed_hex.find('-');
        std::string_view part = dashed_hex.substr(0, dash);
        std::uint32_t value = 0;
        auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value, 16);
        // The whole part must parse: "0x1f" stops at the x and is rejected, as is the empty part
        // in "a--b". One bad part discards what was already decoded.
        if (part.empty() || error != std::errc() || end != part.data() + part.size() || value > 0x10ffff ||
            !utf8proc_codepoint_valid(static_cast<utf8proc_int32_t>(value)))
            return {};
        AppendUtf8(out, value);
        if (dash == std::string_view::npos) break;
        dashed_hex.remove_prefix(dash + 1);
    }
    return out;
}

}  // namespace engine
