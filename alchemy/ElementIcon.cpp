/*
 * Converts glyphs and icons to and from JSON, an icon being simply the array of its layers.
 * Offsets and scale are written only when they differ from 0, 0 and 1, and reading fills the same
 * values in for absent keys.
 */
#include "alchemy/ElementIcon.h"

#include <nlohmann/json.hpp>

namespace Little {

void to_json(nlohmann::ordered_json& j, const IconGlyph& glyph) {
    j = nlohmann::ordered_json{{"glyph", glyph.glyph}};
    // Plain single glyphs stay short in the file.
    if (glyph.x != 0.0f) j["x"] = glyph.x;
    if (glyph.y != 0.0f) j["y"] = glyph.y;
    if (glyph.scale != 1.0f) j["scale"] = glyph.scale;
}

void from_json(const nlohmann::ordered_json& j, IconGlyph& glyph) {
    IconGlyph read;
    j.at("glyph").get_to(read.glyph);
    read.x = j.value("x", 0.0f);
    read.y = j.value("y", 0.0f);
    read.scale = j.value("scale", 1.0f);
    glyph = read;
}

void to_json(nlohmann::ordered_json& j, const ElementIcon& icon) {
    j = icon.layers;
}

void from_json(const nlohmann::ordered_json& j, ElementIcon& icon) {
    ElementIcon read;
    j.get_to(read.layers);
    icon = read;
}

}  // namespace Little
