#pragma once

#include <string>
#include <string_view>

namespace engine {

// How wide a line of text is, in the units of its font size. The renderer's backend installs
// itself through SetActive (it owns the fonts); without one, nothing can be measured and texts
// that would be cut are shown whole.
class TextMeasure {
  public:
    virtual ~TextMeasure();
    // Width of `text` on one line in `font` at `size`; `rich` reads the markup (<b> is wider).
    virtual float Width(std::string_view text, std::string_view font, float size, bool rich) = 0;

    static TextMeasure* Active();
    // Returns the previous one.
    static TextMeasure* SetActive(TextMeasure* measure);
};

// `text` as it fits on one line of `width`: whole when it fits, else the longest start of it
// (whole code points, emoji sequences kept together, trailing spaces dropped) followed by "…".
// Markup is not cut: a rich text that does not fit loses its tags.
std::string FitWithEllipsis(TextMeasure& measure, const std::string& text, std::string_view font, float size,
                            float width, bool rich);

// A label fitted to `width`: whole at `size` when it fits; else at the largest size down to
// `min_size` at which it fits on one line; else, at `min_size`, broken at spaces into at most
// `max_lines` lines that each fit (the most even break); else cut, its last line ending in "…".
struct FittedText {
    std::string text;  // lines joined by '\n'
    float size = 0;
    int lines = 1;
    float width = 0;  // of the widest line
};
// `pixels_per_unit`: the screen's scale, so widths are those of the pixel size the text is drawn at
// (a small screen's hinting makes text a little wider or narrower than the canvas size says).
FittedText FitLabel(TextMeasure& measure, const std::string& text, std::string_view font, float size,
                    float min_size, int max_lines, float width, float pixels_per_unit = 1);

}  // namespace engine
