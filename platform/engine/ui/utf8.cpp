/*
 * Converts between UTF-8 bytes and code points and sorts code points into the groups that emoji
 * handling needs. EmojiFromCodePoints parses hexadecimal parts and builds its result through
 * AppendUtf8.
 */
#include "platform/engine/ui/utf8.h"

#include <charconv>

namespace engine {

// The offset must be less than text.size(), since the lead byte is read unchecked. Each call
// advances by at least one byte, so a decoding loop always ends.
char32_t DecodeUtf8(std::string_view text, std::size_t& offset) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(offset);
    int length = lead < 0x80           ? 1
                 : (lead >> 5) == 0x6  ? 2
                 : (lead >> 4) == 0xe  ? 3
                 : (lead >> 3) == 0x1e ? 4
                                       : 0;
    // Catches a stray continuation byte as well as a sequence cut off by the end of the text.
    if (length == 0 || offset + static_cast<std::size_t>(length) > text.size()) {
        ++offset;
        return U'\uFFFD';
    }
    if (length == 1) {
        ++offset;
        return lead;
    }
    // The mask keeps the lead's payload bits. For E2 82 AC it leaves 2, and the next bytes make
    // that 0x82 and then 0x20AC.
    char32_t code_point = lead & (0x7f >> length);
    for (int i = 1; i < length; ++i) {
        unsigned char next = byte(offset + static_cast<std::size_t>(i));
        if ((next & 0xc0) != 0x80) {
            // Skips the lead only, so the byte that broke the sequence is tried as a lead of its
            // own.
            ++offset;
            return U'\uFFFD';
        }
        code_point = (code_point << 6) | (next & 0x3f);
    }
    offset += static_cast<std::size_t>(length);
    return code_point;
}

// Values from 0x110000 up append nothing.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xc0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xe0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    } else if (cp < 0x110000) {
        out.push_back(static_cast<char>(0xf0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    }
}

bool IsEmojiContinuation(char32_t cp) {
    return cp == 0x200d || (cp >= 0xfe00 && cp <= 0xfe0f) || (cp >= 0x1f3fb && cp <= 0x1f3ff) ||
           (cp >= 0xe0020 && cp <= 0xe007f) || cp == 0x20e3;
}

bool IsRegionalIndicator(char32_t cp) {
    return cp >= 0x1f1e6 && cp <= 0x1f1ff;
}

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
        // The whole part must parse, so "1f3d6x" or a doubled dash rejects the entire name rather
        // than returning half an emoji.
        if (part.empty() || error != std::errc() || end != part.data() + part.size() || value > 0x10ffff)
            return {};
        AppendUtf8(out, value);
        if (dash == std::string_view::npos) break;
        dashed_hex.remove_prefix(dash + 1);
    }
    return out;
}

}  // namespace engine
