// The minimal SDL2 program: a window (or, with --headless, a software surface), then FRAMES frames
// of reference::DrawFrame, then it quits. The benchmarks start it beside the game to measure the
// game's start to its first frame against SDL's own.
//   sdl_reference [--headless] [--frames N] [--size WxH]
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/reference/reference_frame.h"

int main(int argc, char** argv) {
    bool headless = false;
    long frames = 1;
    int width = 540;
    int height = 960;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--headless") == 0) {
            headless = true;
        } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            frames = std::strtol(argv[++i], nullptr, 10);
        } else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2) return 2;
        } else {
            std::fprintf(stderr, "usage: sdl_reference [--headless] [--frames N] [--size WxH]\n");
            return 2;
        }
    }
    if (headless) setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(headless ? 0 : SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL could not start: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    if (headless) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
    } else {
        window = SDL_CreateWindow("sdl reference", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                  height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    }
    if (!renderer) {
        std::fprintf(stderr, "no renderer: %s\n", SDL_GetError());
        return 1;
    }
    for (long frame = 0; frame < frames; ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        reference::DrawFrame(renderer, width, height, static_cast<int>(frame));
        // The line the start-up benchmarks time a program to, as the game's own.
        if (frame == 0) std::fputs("First frame shown\n", stderr);
    }
    SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
