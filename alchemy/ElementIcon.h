#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Little {

// One emoji glyph of an element's icon, placed inside the icon square: `x`, `y` move its centre by a
// fraction of the icon's size (positive y is down) and `scale` sizes it relative to the square.
struct IconGlyph {
    std::string glyph;  // code points in hexadecimal joined by "-", e.g. "1f3de-fe0f"
    float x = 0.0f;
    float y = 0.0f;
    float scale = 1.0f;

    friend bool operator==(const IconGlyph&, const IconGlyph&) = default;
};

// An element's picture, drawn from colour-emoji glyphs: usually one, sometimes two stacked where no single
// glyph says it (first drawn first).
struct ElementIcon {
    std::vector<IconGlyph> layers;

    friend bool operator==(const ElementIcon&, const ElementIcon&) = default;
};

void to_json(nlohmann::ordered_json& j, const IconGlyph& glyph);
void from_json(const nlohmann::ordered_json& j, IconGlyph& glyph);
void to_json(nlohmann::ordered_json& j, const ElementIcon& icon);
void from_json(const nlohmann::ordered_json& j, ElementIcon& icon);

}  // namespace Little
