#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The editing state of one line of text, apart from any widget: the text, the caret and the
// selection's other end (byte offsets, always on a character boundary), and the composition an
// input method is building at the caret. A character here is what the player sees as one: a code
// point with the emoji marks that join it (skin tones, variation selectors, joined emoji).
class TextEdit {
  public:
    const std::string& Text() const { return text_; }
    // Replaces the text; the caret goes to its end, the selection and composition are dropped.
    void SetText(std::string text);
    std::size_t Caret() const { return caret_; }
    std::size_t Anchor() const { return anchor_; }
    bool HasSelection() const { return caret_ != anchor_; }
    std::size_t SelectionStart() const { return caret_ < anchor_ ? caret_ : anchor_; }
    std::size_t SelectionEnd() const { return caret_ < anchor_ ? anchor_ : caret_; }
    std::string_view Selected() const;
    // Characters at most (0: no limit); what would go past it is left out.
    void SetMaxCharacters(std::size_t count) { max_characters_ = count; }

    // Inserts at the caret, over the selection; line breaks and control characters become
    // nothing (one line). True when the text changed.
    bool Insert(std::string_view typed);
    // Backspace and Delete: the selection, else the character before or after the caret.
    bool DeleteBackward();
    bool DeleteForward();
    // Caret moves; `extend` keeps the anchor (Shift held), otherwise a selection collapses to
    // the side the move goes to.
    void MoveLeft(bool extend);
    void MoveRight(bool extend);
    void MoveHome(bool extend);
    void MoveEnd(bool extend);
    // Places the caret at `offset` (snapped back to a character boundary).
    void MoveTo(std::size_t offset, bool extend);
    void SelectAll();
    // The selection removed and returned (cut).
    std::string TakeSelection();

    // The input method's text in progress, shown at the caret but not yet part of the text.
    const std::string& Composition() const { return composition_; }
    void SetComposition(std::string text) { composition_ = std::move(text); }

    // Character boundaries around `offset` (clamped to the text).
    std::size_t NextBoundary(std::size_t offset) const;
    std::size_t PreviousBoundary(std::size_t offset) const;
    std::size_t CharacterCount() const;

  private:
    std::string text_;
    std::size_t caret_ = 0;
    std::size_t anchor_ = 0;
    std::size_t max_characters_ = 0;
    std::string composition_;
};

}  // namespace engine
