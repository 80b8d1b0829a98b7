#pragma once

// The reference the game's frames and start are measured against: the least an SDL2 program
// does to show something, a clear, 20 rectangles and a present through SDL's renderer. The
// reference program (sdl_reference.cpp) and the benchmarks that put the game beside it in one
// process draw exactly this.

#include <SDL.h>

namespace reference {

inline void DrawFrame(SDL_Renderer* renderer, int width, int height, int frame) {
    SDL_SetRenderDrawColor(renderer, 250, 236, 214, 255);
    SDL_RenderClear(renderer);
    for (int i = 0; i < 20; ++i) {
        const int x = (i * 53 + frame * 3) % (width > 64 ? width - 64 : 1);
        const int y = (i * 97) % (height > 64 ? height - 64 : 1);
        SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(40 + i * 10), 90, static_cast<Uint8>(200 - i * 5),
                               255);
        const SDL_Rect rect{x, y, 64, 64};
        SDL_RenderFillRect(renderer, &rect);
    }
    SDL_RenderPresent(renderer);
}

}  // namespace reference
