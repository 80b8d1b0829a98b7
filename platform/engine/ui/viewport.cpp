/*
 * Fits the canvas into the output and converts window points and canvas rects to output pixels.
 */
#include "platform/engine/ui/viewport.h"

#include <cmath>

namespace engine {

Viewport Viewport::Letterbox(Vec2 output_size, Vec2 canvas_size, Vec2 window_size) {
    Viewport view;
    view.window_size = window_size.x > 0 && window_size.y > 0 ? window_size : output_size;
    view.output_size = output_size;
    view.canvas_size = canvas_size;
    // Avoids dividing by zero below; the whole output becomes the game area.
    if (output_size.x <= 0 || output_size.y <= 0 || canvas_size.x <= 0 || canvas_size.y <= 0) {
        view.game_rect = {0, 0, output_size.x, output_size.y};
        return view;
    }
    float aspect = canvas_size.x / canvas_size.y;
    float w = output_size.x;
    float h = std::floor(w / aspect + 0.5f);
    // Full width is tried first. A 1920 x 1080 output with a 1080 x 1920 canvas would need height
    // 3413, so height becomes 1080, width 608 and the left edge 656.
    if (h > output_size.y) {
        h = output_size.y;
        w = std::floor(h * aspect + 0.5f);
    }
    view.game_rect = {std::floor((output_size.x - w) / 2), std::floor((output_size.y - h) / 2), w, h};
    return view;
}

Vec2 Viewport::WindowToOutput(Vec2 window) const {
    float sx = window_size.x > 0 ? output_size.x / window_size.x : 1;
    float sy = window_size.y > 0 ? output_size.y / window_size.y : 1;
    return {window.x * sx, window.y * sy};
}

Rect Viewport::CanvasToOutput(const Rect& canvas) const {
    float s = ScaleFactor();
    // The y axis flips, so the canvas rect's top edge, y + h, gives the output y.
    return {game_rect.x + canvas.x * s, game_rect.y + game_rect.h - (canvas.y + canvas.h) * s, canvas.w * s,
            canvas.h * s};
}

}  // namespace engine
