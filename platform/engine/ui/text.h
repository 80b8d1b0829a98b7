#pragma once

#include <string>

#include "platform/engine/ui/graphic.h"

namespace engine {

enum class TextAnchor : std::uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// A text run in a font (by family name: "" is the UI font), in canvas units. Rich text takes
// <b>, <i>, <color=...> and <size=...>; wrapping breaks lines at the rect's width.
class Text : public Behaviour<Text, Graphic> {
  public:
    const std::string& GetText() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    const std::string& Font() const { return font_; }
    void SetFont(std::string font) { font_ = std::move(font); }
    float FontSize() const { return font_size_; }
    void SetFontSize(float size) { font_size_ = size > 0 ? size : 1; }
    TextAnchor Alignment() const { return alignment_; }
    void SetAlignment(TextAnchor anchor) { alignment_ = anchor; }
    bool Wrap() const { return wrap_; }
    void SetWrap(bool wrap) { wrap_ = wrap; }
    bool RichText() const { return rich_text_; }
    void SetRichText(bool rich) { rich_text_ = rich; }
    // Ellipsis: a text too wide for its rect is cut and ends in "…" (single-line labels under
    // icons); it needs the renderer's measure and is drawn whole without one.
    enum class Overflow : std::uint8_t { Visible, Ellipsis };
    Overflow GetOverflow() const { return overflow_; }
    void SetOverflow(Overflow overflow) { overflow_ = overflow; }
    // A label with an ellipsis may first give way in two steps before it is cut: shrink, down to
    // `min_size`, until it fits on one line; then, at `min_size`, break at spaces into up to
    // `max_lines` lines; only a text that still does not fit is cut (its last line ends in "…").
    // A `min_size` of 0 (the default) cuts at once, as before.
    void SetShrinkThenWrap(float min_size, int max_lines);
    float MinFitSize() const { return min_fit_size_; }
    int MaxFitLines() const { return max_lines_; }
    // What is drawn: the text, or its fitted form (lines joined by '\n').
    const std::string& ShownText();
    // The size it is drawn at (smaller than FontSize() once shrunk), its line count and the width
    // of its widest line in canvas units (the rect's width when nothing can measure).
    float ShownSize();
    int ShownLines();
    float ShownWidth();

    void Populate(const DrawContext& context) override;

  private:
    std::string text_;
    std::string font_;
    float font_size_ = 40;
    TextAnchor alignment_ = TextAnchor::MiddleCenter;
    bool wrap_ = true;
    bool rich_text_ = true;
    Overflow overflow_ = Overflow::Visible;
    float min_fit_size_ = 0;
    int max_lines_ = 1;
    // The last fit, kept while nothing it depends on changes (measuring costs a text layout).
    struct Cut {
        std::string text;
        std::string font;
        float size = 0;
        float min_size = 0;
        int max_lines = 1;
        float width = -1;
        float pixels_per_unit = 1;
        bool measured = false;
        std::string shown;
        float shown_size = 0;
        int lines = 1;
        float shown_width = 0;
    };
    bool Fitted() const;
    // Brings the fit up to date; only while Fitted().
    void Refit();
    Cut cut_;
};

}  // namespace engine
