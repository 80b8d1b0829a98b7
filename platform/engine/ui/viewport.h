#pragma once

#include "platform/engine/math.h"

namespace engine {

// The one place where output pixels, screen pixels and canvas units meet.
//  - output pixels: the window's drawable (or the headless surface), origin top-left, y down;
//  - screen pixels: the game area inside it (letterboxed to the canvas aspect), origin
//    bottom-left, y up; pointer events carry these, as the game's pixel thresholds expect;
//  - canvas units: the reference resolution (1080 x 1920), origin bottom-left, y up.
// High-DPI is folded into the output size: the window reports drawable pixels, not points.
struct Viewport {
    Vec2 output_size{1080, 1920};
    Rect game_rect{0, 0, 1080, 1920};  // in output pixels, x/y = top-left corner
    Vec2 canvas_size{1080, 1920};

    // The largest area of the canvas's aspect centred in the output, with whole-pixel edges.
    static Viewport Letterbox(Vec2 output_size, Vec2 canvas_size = {1080, 1920});

    // Pixels per canvas unit: the canvas scale factor.
    float ScaleFactor() const { return canvas_size.x > 0 ? game_rect.w / canvas_size.x : 1; }
    Vec2 ScreenSize() const { return {game_rect.w, game_rect.h}; }

    Vec2 OutputToScreen(Vec2 output) const { return {output.x - game_rect.x, game_rect.y + game_rect.h - output.y}; }
    Vec2 ScreenToOutput(Vec2 screen) const { return {screen.x + game_rect.x, game_rect.y + game_rect.h - screen.y}; }
    Vec2 ScreenToCanvas(Vec2 screen) const { return screen / ScaleFactor(); }
    Vec2 CanvasToScreen(Vec2 canvas) const { return canvas * ScaleFactor(); }
    Vec2 CanvasToOutput(Vec2 canvas) const { return ScreenToOutput(CanvasToScreen(canvas)); }
    // A canvas rect (y up) as an output rect (x/y = top-left corner, y down).
    Rect CanvasToOutput(const Rect& canvas) const;
    bool ContainsOutput(Vec2 output) const {
        return output.x >= game_rect.x && output.x < game_rect.x + game_rect.w && output.y >= game_rect.y &&
               output.y < game_rect.y + game_rect.h;
    }
};

}  // namespace engine
