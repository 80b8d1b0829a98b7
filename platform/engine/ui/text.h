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

    void Populate(const DrawContext& context) override;

  private:
    std::string text_;
    std::string font_;
    float font_size_ = 40;
    TextAnchor alignment_ = TextAnchor::MiddleCenter;
    bool wrap_ = true;
    bool rich_text_ = true;
};

}  // namespace engine
