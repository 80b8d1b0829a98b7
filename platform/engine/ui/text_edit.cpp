/*
 * Edits a single line of UTF-8 text with a caret and a selection anchor, both byte offsets into
 * text_. CharacterEnd decides what counts as one character, and the deletions, caret moves and
 * length limit build on it so that none of them splits a joined emoji. Text enters through Insert,
 * from SetText as well, which filters it and applies the limit. Edits finish with caret and anchor
 * at the same offset, leaving nothing selected.
 */
#include "platform/engine/ui/text_edit.h"

#include <vector>

#include "platform/engine/ui/utf8.h"

namespace engine {
namespace {

constexpr char32_t kZeroWidthJoiner = 0x200D;

// Where the character starting at `offset` ends: a code point, the marks that join it, and
// after a joiner the next code point too (a family emoji is one character).
std::size_t CharacterEnd(std::string_view text, std::size_t offset) {
    if (offset >= text.size()) return text.size();
    std::size_t at = offset;
    const char32_t first = DecodeUtf8(text, at);
    bool regional = IsRegionalIndicator(first);
    while (at < text.size()) {
        std::size_t next = at;
        const char32_t c = DecodeUtf8(text, next);
        if (c == kZeroWidthJoiner) {
            at = next;
            // The code point after a joiner is taken unconditionally: two 4-byte emoji around the
            // 3-byte joiner go from 4 to 7 to 11, one character. A joiner at the very end of the
            // text simply belongs to the character before it.
            if (at < text.size()) DecodeUtf8(text, at);
            continue;
        }
        if (regional && IsRegionalIndicator(c)) {
            // A flag is two regional indicators; a third starts the next flag.
            at = next;
            regional = false;
            continue;
        }
        if (!IsEmojiContinuation(c)) break;
        at = next;
    }
    return at;
}

}  // namespace

void TextEdit::SetText(std::string text) {
    text_.clear();
    // Reset before Insert, which erases the selection and would otherwise use offsets into the old
    // text.
    caret_ = anchor_ = 0;
    composition_.clear();
    Insert(text);
}

// The view points into text_, so it is valid only until the next edit.
std::string_view TextEdit::Selected() const {
    return std::string_view(text_).substr(SelectionStart(), SelectionEnd() - SelectionStart());
}

std::size_t TextEdit::NextBoundary(std::size_t offset) const {
    return CharacterEnd(text_, offset);
}

// Gives the last boundary strictly before the offset, or 0 at the start. With two 8-byte flags, 16
// gives 8, and so does 12, which lies inside the second.
std::size_t TextEdit::PreviousBoundary(std::size_t offset) const {
    if (offset > text_.size()) offset = text_.size();
    // Characters are found from the start: joined emoji can only be told apart going forwards.
    std::size_t at = 0;
    std::size_t last = 0;
    while (at < offset) {
        last = at;
        at = CharacterEnd(text_, at);
    }
    return last;
}

std::size_t TextEdit::CharacterCount() const {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text_.size(); at = CharacterEnd(text_, at)) ++count;
    return count;
}

bool TextEdit::Insert(std::string_view typed) {
    // One line: line breaks, tabs and other control characters are left out.
    std::string clean;
    for (std::size_t at = 0; at < typed.size();) {
        const char32_t c = DecodeUtf8(typed, at);
        if (c < 0x20 || c == 0x7F) continue;
        AppendUtf8(clean, c);
    }
    // Read before the erase, which collapses the selection. The typed text is already copied into
    // clean by now, so it may even be a view of text_.
    const bool had_selection = HasSelection();
    const std::size_t start = SelectionStart();
    text_.erase(start, SelectionEnd() - start);
    caret_ = anchor_ = start;
    // A limit of 0 means none. Counting after the erase lets replaced characters free their room:
    // with a limit of 5 and 4 characters left, "abc" adds only "a".
    if (max_characters_ > 0) {
        std::size_t room = CharacterCount() < max_characters_ ? max_characters_ - CharacterCount() : 0;
        std::size_t cut = 0;
        while (cut < clean.size() && room > 0) {
            cut = CharacterEnd(clean, cut);
            --room;
        }
        clean.resize(cut);
    }
    text_.insert(start, clean);
    caret_ = anchor_ = start + clean.size();
    // Removing a selection is a change even when nothing typed was kept.
    return had_selection || !clean.empty();
}

bool TextEdit::DeleteBackward() {
    if (HasSelection()) {
        TakeSelection();
        return true;
    }
    if (caret_ == 0) return false;
    const std::size_t from = PreviousBoundary(caret_);
    text_.erase(from, caret_ - from);
    caret_ = anchor_ = from;
    return true;
}

bool TextEdit::DeleteForward() {
    if (HasSelection()) {
        TakeSelection();
        return true;
    }
    if (caret_ >= text_.size()) return false;
    text_.erase(caret_, NextBoundary(caret_) - caret_);
    anchor_ = caret_;
    return true;
}

void TextEdit::MoveLeft(bool extend) {
    // Without extending, a selection collapses to its left edge and the caret goes no further.
    if (HasSelection() && !extend) {
        caret_ = anchor_ = SelectionStart();
        return;
    }
    MoveTo(PreviousBoundary(caret_), extend);
}

void TextEdit::MoveRight(bool extend) {
    if (HasSelection() && !extend) {
        caret_ = anchor_ = SelectionEnd();
        return;
    }
    MoveTo(NextBoundary(caret_), extend);
}

void TextEdit::MoveHome(bool extend) {
    MoveTo(0, extend);
}

void TextEdit::MoveEnd(bool extend) {
    MoveTo(text_.size(), extend);
}

void TextEdit::MoveTo(std::size_t offset, bool extend) {
    if (offset >= text_.size()) {
        offset = text_.size();
    } else if (NextBoundary(PreviousBoundary(offset)) != offset) {
        offset = PreviousBoundary(offset);
    }
    caret_ = offset;
    // When extending, the anchor stays put and the selection spans from it to the caret.
    if (!extend) anchor_ = caret_;
}

void TextEdit::SelectAll() {
    anchor_ = 0;
    caret_ = text_.size();
}

std::string TextEdit::TakeSelection() {
    const std::size_t start = SelectionStart();
    // Copied before the erase, since Selected() only views text_.
    std::string taken(Selected());
    text_.erase(start, taken.size());
    caret_ = anchor_ = start;
    return taken;
}

}  // namespace engine
