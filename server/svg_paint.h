#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace services {

// Colours as the emoji drawings paint them, and the two rewrites a mix makes of a drawing's text:
// its paints through a colour map, and its ids made its own.

struct Rgb {
    float r = 0, g = 0, b = 0;  // 0..1
};
struct Hsl {
    float h = 0, s = 0, l = 0;  // degrees, 0..1, 0..1
};

Hsl ToHsl(Rgb colour);
Rgb ToRgb(Hsl colour);
std::string Hex(Rgb colour);  // #rrggbb

// A paint value as the drawings write it: #rgb, #rrggbb, rgb(a)(r, g, b[, a]) or a few names.
// `rest` receives what follows the colour (an rgba's alpha) so it can be written back.
std::optional<Rgb> ReadColour(std::string_view text, std::string& rest);

// Every paint in `svg` (fill, stroke, stop colours) passed through `map`; other text as it was.
std::string Recolour(std::string_view svg, const std::function<Rgb(Rgb)>& map);

// The text with every id that starts with `prefix` (and every reference to one) marked with `mark`,
// so that a recoloured copy of a drawing can stand beside the original in one document.
std::string RenameIds(std::string_view svg, const std::string& prefix, char mark);

}  // namespace services
