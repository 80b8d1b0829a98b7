#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace content {

// UTF-8 text of code points written in hexadecimal and joined by `separator`, such as "1f3de-fe0f";
// each part may carry a leading "u" ("u1f3de_ufe0f" with '_'). Nothing when a part is not a valid
// Unicode scalar value.
std::optional<std::string> Utf8FromCodePoints(std::string_view text, char separator);

}  // namespace content
