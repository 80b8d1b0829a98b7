/*
 * Builds the in-between strings of a typing effect, in which one text gradually replaces another.
 * A single walker steps over UTF-8 characters and, if asked, skips markup tags; counting and
 * offset lookup both run on it, so they agree on what a character is. The blend turns progress
 * into a number of typed characters and cuts both texts at that count.
 */
#include "platform/engine/text_typing.h"

#include <cmath>

namespace engine {
namespace {

bool IsContinuationByte(char c) {
    // UTF-8 continuation bytes look like 10xxxxxx, so their top two bits leave 0x80.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Length of a markup tag starting at `at` ("<b>", "</b>", "<color=#fff>"), or 0 if none starts
// there. A lone '<' is an ordinary character.
std::size_t TagLength(std::string_view text, std::size_t at) {
    if (text[at] != '<') return 0;
    std::size_t i = at + 1;
    if (i < text.size() && text[i] == '/') ++i;
    if (i >= text.size() || !((text[i] >= 'a' && text[i] <= 'z') || (text[i] >= 'A' && text[i] <= 'Z')))
        return 0;
    for (; i < text.size(); ++i) {
        // A second '<' before any '>' makes the first one plain text; the walker tries again at
        // the second.
        if (text[i] == '<') return 0;
        if (text[i] == '>') return i - at + 1;
    }
    return 0;
}

// Walks visible characters, calling `visit(offset)` at the start of each; stops when it returns
// false.
template <class Visit>
void ForEachVisible(std::string_view text, bool rich_text, Visit visit) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (rich_text) {
            if (std::size_t tag = TagLength(text, i)) {
                i += tag;
                continue;
            }
        }
        if (!visit(i)) return;
        ++i;
        while (i < text.size() && IsContinuationByte(text[i])) ++i;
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
