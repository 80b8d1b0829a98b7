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

}  // namespace engine
