/*
 * Turns separated hexadecimal code points into one UTF-8 string. A single bad part rejects the
 * whole text, so no partial result is returned.
 */
#include "content/code_points.h"

#include <charconv>
#include <cstdint>

namespace content {
namespace {

// Expects a value the caller has already checked. 0x1F3DE takes the four-byte branch and becomes
// F0 9F 8F 9E.
void AppendUtf8(std::uint32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::optional<std::string> Utf8FromCodePoints(std::string_view text, char separator) {
    std::string out;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find(separator, start);
        std::string_view part =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!part.empty() && part.front() == 'u') part.remove_prefix(1);
        // An empty text or a doubled or trailing separator gives an empty part. Six digits are
        // enough for 10FFFF and cannot overflow 32 bits.
        if (part.empty() || part.size() > 6) return std::nullopt;
        std::uint32_t cp = 0;
        auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), cp, 16);
        // from_chars stops at the first character that is not a hex digit, so without the pointer
        // test "1f3dg" would pass as 1f3d.
        if (ec != std::errc() || ptr != part.data() + part.size()) return std::nullopt;
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
        AppendUtf8(cp, out);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return out;
}

}  // namespace content
