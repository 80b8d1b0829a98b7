#pragma once

#include <string_view>

#include "platform/engine/math.h"
#include "platform/engine/ui/draw_list.h"
#include "platform/engine/ui/text_measure.h"

struct SDL_Surface;

namespace engine {

class FontLibrary;

struct TextRasterRequest {
    std::string_view text;
    std::string_view font;
    int pixel_size = 16;
    Color color;  // RGB and any rich-text alpha go into the pixels; the caller applies color.a
    bool rich = false;
    int wrap_width = 0;  // pixels; 0 keeps each line whole
    HorizontalAlign align = HorizontalAlign::Left;
};

// Lays text out in lines (rich-text spans, font fallback, colour emoji sequences scaled to the
// text's line height, word wrap) and draws it into one ARGB surface as tall as its lines and as
// wide as its longest line, each line aligned inside that width.
class TextRasterizer {
  public:
    explicit TextRasterizer(FontLibrary& fonts) : fonts_(fonts) {}

    // The caller owns the surface. Null for text that draws nothing (empty, or no font at all).
    SDL_Surface* Render(const TextRasterRequest& request);
    // Size in pixels Render would produce, without drawing.
    Vec2 Measure(const TextRasterRequest& request);

  private:
    struct Layout;
    void BuildLayout(const TextRasterRequest& request, Layout& layout);

    FontLibrary& fonts_;
};

// Widths for the engine's texts (ellipsis cuts) from the same layout the renderer draws.
class RasterTextMeasure final : public TextMeasure {
  public:
    explicit RasterTextMeasure(TextRasterizer& rasterizer) : rasterizer_(rasterizer) {}
    float Width(std::string_view text, std::string_view font, float size, bool rich) override;

  private:
    TextRasterizer& rasterizer_;
};

}  // namespace engine
