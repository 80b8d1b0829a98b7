#pragma once

#include "platform/engine/math.h"

namespace engine {

// The one place where window points, output pixels, screen pixels and canvas units meet.
//  - window points: where the window system reports the mouse, origin top-left, y down; on a
//    high-DPI display one point covers several output pixels;
//  - output pixels: the window's drawable (or the headless surface), origin top-left, y down;
//  - screen pixels: the game area inside it (letterboxed to the canvas aspect), origin
//    bottom-left, y up; pointer events carry these, as the game's pixel thresholds expect;
//  - canvas units: the reference resolution (1080 x 1920), origin bottom-left, y up.
// A window change (resize, a move to a display of another density) makes a new viewport.
struct Viewport {
    Vec2 window_size{1080, 1920};
    Vec2 output_size{1080, 1920};
    Rect game_rect{0, 0, 1080, 1920};  // in output pixels, x/y = top-left corner
    Vec2 canvas_size{1080, 1920};

    // The largest area of the canvas's aspect centred in the output, with whole-pixel edges.
    // Without a window size the window is taken to be as large as the output (no high-DPI).
    static Viewport Letterbox(Vec2 output_size, Vec2 canvas_size = {1080, 1920}, Vec2 window_size = {});

    // Pixels per canvas unit: the canvas scale factor.
    float ScaleFactor() const { return canvas_size.x > 0 ? game_rect.w / canvas_size.x : 1; }
    Vec2 ScreenSize() const { return {game_rect.w, game_rect.h}; }

    Vec2 WindowToOutput(Vec2 window) const;
    // A finger position as the window system gives it: 0..1 across the window.
    Vec2 TouchToOutput(Vec2 normalised) const { return normalised.Scale(output_size); }
    Vec2 OutputToScreen(Vec2 output) const {
        return {output.x - game_rect.x, game_rect.y + game_rect.h - output.y};
    }
    Vec2 ScreenToOutput(Vec2 screen) const {
        return {screen.x + game_rect.x, game_rect.y + game_rect.h - screen.y};
    }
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
