#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace services {

// An emoji as the picture server sees it: its code points, in order.
using CodePoints = std::vector<char32_t>;

// "1f3d6-fe0f" (the pair data's form) to code points; nullopt unless every part is 1 to 6
// lower-case hex digits naming a Unicode scalar value.
std::optional<CodePoints> ParseCodePointForm(std::string_view text);

// "u1f3d6-ufe0f" (the picture address form) to code points, as strictly.
std::optional<CodePoints> ParseAddressForm(std::string_view text);

std::string ToCodePointForm(const CodePoints& emoji);  // 1f3d6-fe0f
std::string ToAddressForm(const CodePoints& emoji);    // u1f3d6-ufe0f

// "u1f600_u1f3d6-ufe0f.png" to its two emojis; nullopt for any other shape.
std::optional<std::pair<CodePoints, CodePoints>> ParsePictureFileName(std::string_view name);

std::string PictureFileName(const CodePoints& left, const CodePoints& right);

}  // namespace services
