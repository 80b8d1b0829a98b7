#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"

namespace engine {

// A stretch of text with one style. Size is a multiple of the text's own font size, so a span
// scales with its text when the text is resized.
struct TextSpan {
    std::string text;
    bool bold = false;
    bool italic = false;
    bool has_color = false;
    Color color;
    float size_scale = 1;

    bool operator==(const TextSpan&) const = default;
};

// The game's text markup, read one way for drawing, measuring, looking up and typing text.

// Splits text into styled spans. With `rich` false the whole text is one plain span. The rich
// subset: <b>, <i>, <color=#RRGGBB>, <color=#RRGGBBAA>, <color=name>, <size=N> (units of the
// text's size), <size=N%>, and their closing tags. A tag we do not understand, or a closing tag
// with nothing open, stays in the text as written, so a stray "<" in a message is never lost.
std::vector<TextSpan> ParseRichText(std::string_view text, bool rich, float base_size = 1);

// The text without its markup, as a player would read it (for lookups by visible text).
std::string StripRichText(std::string_view text);

// Calls `visit` with the byte offset in `text` of each character (UTF-8 code point) that rich text
// shows, in order, until it returns false. The one reader of the markup: what it shows is what
// ParseRichText keeps, so typing a text counts the characters a player will see.
void ForEachShownCharacter(std::string_view text, const std::function<bool(std::size_t)>& visit);

}  // namespace engine
