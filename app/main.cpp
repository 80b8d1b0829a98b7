// Entry point of the game. For now it opens the portrait window and runs the frame loop;
// screens join as they are built.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/main_thread.h"

namespace {

void PrintHelp() {
    std::puts(
        "usage: mixmerge [options]\n"
        "  --help            show this help\n"
        "  --frames N        quit after N frames (smoke runs)\n");
}

}  // namespace

int main(int argc, char** argv) {
    long max_frames = -1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            PrintHelp();
            return 0;
        } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            max_frames = std::strtol(argv[++i], nullptr, 10);
        } else {
            std::fprintf(stderr, "mixmerge: unknown option %s (see --help)\n", argv[i]);
            return 2;
        }
    }

    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        engine::Log::Error(std::string("SDL_Init failed: ") + SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("mixmerge", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        engine::Log::Error(std::string("SDL_CreateWindow failed: ") + SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);

    bool running = true;
    for (long frame = 0; running && (max_frames < 0 || frame < max_frames); ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) running = false;
        }
        engine::MainThreadQueue::Default().Drain();
        SDL_SetRenderDrawColor(renderer, 250, 236, 214, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        SDL_Delay(16);
    }

    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
