#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/ui/draw_list.h"
#include "platform/engine/ui/viewport.h"
#include "platform/sdl/text_rasterizer.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine {

class FontLibrary;
class SdlTextures;

// Draws a draw list through an SDL renderer: a window's (GPU or not) or a software renderer over
// a surface for headless frames. Textures and rendered text runs are cached per renderer.
class SdlRenderer {
  public:
    SdlRenderer(SDL_Renderer* renderer, SdlTextures& textures, FontLibrary& fonts);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Clears the output (letterbox colour outside the game area, `background` inside) and draws
    // the list into the viewport's game area. The caller presents.
    void Draw(const DrawList& list, const Viewport& viewport, Color background = Color::Black(),
              Color letterbox = Color::Black());

    // Reads the current output into a new ARGB surface (the caller frees it); null on failure.
    SDL_Surface* ReadPixels();

    SDL_Renderer* Raw() const { return renderer_; }
    std::size_t CachedTextCount() const { return text_cache_.size(); }
    TextRasterizer& Text() { return rasterizer_; }

  private:
    struct TextEntry {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        std::uint64_t last_used = 0;
    };
    SDL_Texture* TextureFor(TextureId id);
    const TextEntry* TextFor(const DrawList& list, const DrawCommand& command, float pixels_per_unit);
    void ApplyClip(const DrawList& list, std::int32_t clip, const Viewport& viewport);
    void DrawQuad(const DrawCommand& command, const Viewport& viewport);
    void DrawMesh(const DrawList& list, const DrawCommand& command, const Viewport& viewport);
    void DrawText(const DrawList& list, const DrawCommand& command, const Viewport& viewport);
    void Trim();

    SDL_Renderer* renderer_;
    SdlTextures& textures_;
    FontLibrary& fonts_;
    TextRasterizer rasterizer_;
    SDL_Texture* white_ = nullptr;
    std::unordered_map<TextureId, SDL_Texture*> texture_cache_;
    std::unordered_map<std::string, TextEntry> text_cache_;
    std::string key_;
    std::vector<float> mesh_xy_;
    std::vector<int> mesh_indices_;
    std::uint64_t frame_ = 0;
    std::int32_t current_clip_ = -2;
    Rect clip_rect_;  // output pixels, of the clip in force
};

}  // namespace engine
