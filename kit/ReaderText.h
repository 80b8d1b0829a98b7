#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/tween.h"

namespace engine {
class Text;
}

namespace kit {

// Grows a kit text with the player's text size step (kit/Accessibility.h), as far as its rect
// holds it: a line of one line grows until it fills its width, a wrapping text until its lines fill
// its height; it never goes below the size it was made with, so at worst it reads as before. A
// text with its own shrink-then-wrap rule starts that rule from the grown size. It follows a
// change of the step, of its text and of its rect while it lives. At the first step it leaves the
// text as made.
class ReaderText final : public engine::Behaviour<ReaderText> {
  public:
    // Adds the component to `text`'s object (once); the size the text has when it is first drawn
    // is its made size.
    static ReaderText& Follow(engine::Text& text);

    // The size the screen made the text with.
    float Base() const { return base_; }
    // A size the text keeps at least (a shrunk popup card keeps its texts readable so).
    void SetAtLeast(float size);
    // Sets the size for the step now.
    void Apply();
    // The text is about to be typed in up to `whole`: while it shows a start of `whole` it keeps the
    // size `whole` fits at, rather than changing size as the lines fill.
    void SizeFor(std::string whole);

    // How many lines `text` takes wrapped at spaces into `width` at `size` (as the renderer breaks
    // them), and whether a word alone is wider than `width`. Needs the renderer's measure.
    struct Wrapped {
        int lines = 1;
        bool word_too_wide = false;
    };
    static Wrapped WrapLines(const engine::Text& text, float size, float width);
    static Wrapped WrapLines(const engine::Text& text, const std::string& content, float size, float width);
    // A line's height for a text size, as the kit lays texts out (a little over the fonts' own).
    static constexpr float kLineHeight = 1.3f;

  protected:
    void LateUpdate() override;

  private:
    float FittedSize(engine::Text& text, float scale) const;
    // What the size is fitted to: the shown text, or the whole of a text being typed in.
    const std::string& Content(const engine::Text& text) const;

    float base_ = 0;
    float at_least_ = 0;
    // The size this component last set, so a size the screen sets later becomes the new base.
    float applied_ = -1;
    int version_ = -1;
    bool grown_ = false;
    std::string text_;
    std::string whole_;
    engine::Vec2 rect_;
};

// Types `whole` into `text` over `seconds` (a guide's speech), the size of a kit text kept for the
// whole line from the first letter.
engine::TweenHandle TypeIn(engine::Text& text, std::string whole, double seconds);

}  // namespace kit
