#include "platform/engine/text_typing.h"

#include <cmath>

#include "platform/engine/markup.h"

namespace engine {
namespace {

bool IsContinuationByte(char c) {
    // UTF-8 continuation bytes look like 10xxxxxx, so their top two bits leave 0x80.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Walks visible characters, calling `visit(offset)` at the start of each; stops when it returns
// false. With rich text on they are the characters rich text shows (the markup reader decides
// which '<' starts a tag); without it every code point counts.
template <class Visit>
void ForEachVisible(std::string_view text, bool rich_text, Visit visit) {
    if (rich_text) {
        ForEachShownCharacter(text, visit);
        return;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!IsContinuationByte(text[i]) && !visit(i)) return;
    }
}

}  // namespace

std::size_t VisibleLength(std::string_view text, bool rich_text) {
    std::size_t count = 0;
    ForEachVisible(text, rich_text, [&count](std::size_t) {
        ++count;
        return true;
    });
    return count;
}

std::size_t VisibleOffset(std::string_view text, std::size_t count, bool rich_text) {
    std::size_t seen = 0;
    std::size_t offset = text.size();
    ForEachVisible(text, rich_text, [&](std::size_t at) {
        if (seen == count) {
            offset = at;
            return false;
        }
        ++seen;
        return true;
    });
    return offset;
}

std::string TypeText(std::string_view start, std::string_view end, float t, bool rich_text) {
    // Written as a negation so that NaN also becomes 0.
    if (!(t > 0)) t = 0;
    if (t > 1) t = 1;
    const std::size_t total = VisibleLength(end, rich_text);
    // With 5 visible characters and t = 0.5, 2.5 rounds up to 3 typed characters.
    const auto typed = static_cast<std::size_t>(std::lround(static_cast<double>(total) * t));
    if (typed >= total) return std::string(end);
    std::string text(end.substr(0, VisibleOffset(end, typed, rich_text)));
    // With 2 characters typed, "abc" over "wxyz" gives "abyz".
    text += start.substr(VisibleOffset(start, typed, rich_text));
    return text;
}

}  // namespace engine
