#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Characters a reader sees: UTF-8 code points, with `rich_text` on only those rich text shows (the
// tags it understands, "<b>", "</color>", are not counted; "<hello>" is text and is).
std::size_t VisibleLength(std::string_view text, bool rich_text);

// Byte offset just before the visible character number `count` (0-based), so the tags that open
// it stay with the rest; the whole text when it has no more than `count` characters.
std::size_t VisibleOffset(std::string_view text, std::size_t count, bool rich_text);

// The text at progress t (0..1) of typing `end` over `start`: the first round(t * n) characters of
// `end`, followed by what is left of `start` beyond them.
std::string TypeText(std::string_view start, std::string_view end, float t, bool rich_text);

}  // namespace engine
