/*
 * Converts emojis between code points and the two text forms, and builds or splits picture file
 * names from them. Both forms share one parser and one writer, which differ only in the mark
 * before each code point. Parsing is all or nothing: one bad part rejects the whole text.
 */
#include "server/emoji_names.h"

#include "content/picture_address.h"

#include <cstdio>

namespace services {
namespace {

// Six digits at most keep the value within 0xffffff, so the 32-bit sum can't overflow before the
// range check. Upper-case digits are refused.
std::optional<char32_t> ParseHex(std::string_view digits) {
    if (digits.empty() || digits.size() > 6) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : digits) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            return std::nullopt;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    // Surrogates (d800 to dfff) and values above 10ffff fit in six digits but are not Unicode
    // scalar values.
    if (value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff)) return std::nullopt;
    return static_cast<char32_t>(value);
}

std::optional<CodePoints> Parse(std::string_view text, bool with_u) {
    CodePoints emoji;
    // Runs at least once, so empty text, a leading or trailing join and a doubled join all yield
    // an empty part, which is rejected.
    while (true) {
        const std::size_t dash = text.find(content::kAddressJoin);
        std::string_view part = text.substr(0, dash);
        if (with_u) {
            if (part.empty() || part.front() != content::kAddressMark) return std::nullopt;
            part.remove_prefix(1);
        }
        const auto code_point = ParseHex(part);
        if (!code_point) return std::nullopt;
        emoji.push_back(*code_point);
        if (dash == std::string_view::npos) break;
        text.remove_prefix(dash + 1);
    }
    return emoji;
}

std::string Join(const CodePoints& emoji, const char* prefix) {
    std::string text;
    for (std::size_t i = 0; i < emoji.size(); ++i) {
        // Room enough: a mark of at most one character, eight hex digits and the terminator take
        // 10 bytes.
        char part[16];
        std::snprintf(part, sizeof(part), "%s%x", prefix, static_cast<unsigned>(emoji[i]));
        if (i > 0) text += content::kAddressJoin;
        text += part;
    }
    return text;
}

}  // namespace

std::optional<CodePoints> ParseCodePointForm(std::string_view text) {
    return Parse(text, false);
}
std::optional<CodePoints> ParseAddressForm(std::string_view text) {
    return Parse(text, true);
}
std::string ToCodePointForm(const CodePoints& emoji) {
    return Join(emoji, "");
}
std::string ToAddressForm(const CodePoints& emoji) {
    // Join wants a C string, so the single mark character gets a terminator.
    constexpr char kMark[] = {content::kAddressMark, '\0'};
    return Join(emoji, kMark);
}

std::optional<std::pair<CodePoints, CodePoints>> ParsePictureFileName(std::string_view name) {
    const auto halves = content::SplitPictureFileName(name);
    if (!halves) return std::nullopt;
    auto left = ParseAddressForm(halves->first);
    auto right = ParseAddressForm(halves->second);
    if (!left || !right) return std::nullopt;
    return std::pair{std::move(*left), std::move(*right)};
}

std::string PictureFileName(const CodePoints& left, const CodePoints& right) {
    const std::string left_address = ToAddressForm(left);
    const std::string right_address = ToAddressForm(right);
    // The name is sized first because the writer fills a bare buffer; both calls must get the same
    // two addresses.
    std::string name(content::PictureFileNameSize(left_address, right_address), '\0');
    content::WritePictureFileName(left_address, right_address, name.data());
    return name;
}

}  // namespace services
