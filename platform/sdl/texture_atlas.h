#pragma once

#include <cstdint>
#include <optional>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine {

// One large texture that small pictures (the UI sprites, icons, rendered text runs, a white texel
// for plain fills) are copied into, so a screen's quads draw from one texture in long runs: under a
// software GL driver every change of texture ends a draw call, and a draw call costs more than a
// whole small quad's pixels. Pictures go in on shelves with their edge pixels repeated around them,
// so filtering at an edge reads what the picture's own texture would have clamped to. When it is
// full nothing more goes in; the owner empties it (Clear) and adds what it needs again.
class TextureAtlas {
  public:
    // Where a picture lies: the atlas texture and its pixels' edges as texture coordinates (0..1,
    // v down).
    struct Place {
        SDL_Texture* texture = nullptr;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        // Clear pixels left out on each side of the picture (Add with `trim`); `clear`: all of them.
        int left = 0, top = 0, right = 0, bottom = 0;
        bool clear = false;
    };

    static constexpr int kSize = 2048;
    // Larger pictures keep textures of their own.
    static constexpr int kMaxWidth = 1024;
    static constexpr int kMaxHeight = 256;

    // `smooth`: filtered linearly, for pictures drawn at any size; otherwise each output pixel takes
    // the nearest picture pixel, which is the same for pictures drawn at their own size on whole
    // pixels (text runs) and a third cheaper per pixel under a software GL driver.
    explicit TextureAtlas(SDL_Renderer* renderer, bool smooth = true);
    ~TextureAtlas();
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    bool Ok() const { return texture_ != nullptr; }
    // Copies the surface in; nullopt when it is too large or there is no room left (Full()).
    // `trim`: without the fully clear rows and columns around it, for pictures drawn at their own
    // size on whole pixels from an unfiltered atlas, where they drew nothing anyway.
    std::optional<Place> Add(SDL_Surface* surface, bool trim = false);
    // A white texel's centre, for plain fills drawn from the atlas.
    Place White() const { return white_; }
    // Forgets every picture (the white texel stays); places handed out before are stale, which
    // Generation() tells.
    void Clear();
    bool Full() const { return full_; }
    std::uint64_t Generation() const { return generation_; }

  private:
    void Reset();

    SDL_Texture* texture_ = nullptr;
    Place white_;
    int shelf_x_ = 0;
    int shelf_y_ = 0;
    int shelf_height_ = 0;
    bool full_ = false;
    std::uint64_t generation_ = 1;
};

}  // namespace engine
