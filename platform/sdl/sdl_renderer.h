#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/ui/draw_list.h"
#include "platform/engine/ui/viewport.h"
#include "platform/sdl/draw_batcher.h"
#include "platform/sdl/plain_core.h"
#include "platform/sdl/text_rasterizer.h"
#include "platform/sdl/texture_atlas.h"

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
    // Batched drawing: quads, texts and meshes go to SDL as few geometry calls as their states
    // allow (DrawBatcher), small pictures from one atlas. On for a window's renderer; off for the
    // software renderer of headless frames, whose pictures stay exactly as its own blits draw them.
    void SetBatching(bool on);
    bool Batching() const { return batching_; }
    // Draw calls handed to SDL by the last Draw (geometry, copies and fills).
    std::size_t LastDrawCalls() const { return draw_calls_; }
    // State changes the last batched Draw asked SDL for: scissors set or lifted, draw blend modes
    // switched, texture modulations reset.
    std::size_t LastStateChanges() const { return state_changes_; }
    // The last batched Draw's batches, in the order they were drawn.
    const DrawBatcher& Batcher() const { return batcher_; }
    std::size_t CachedTextCount() const { return text_cache_.size(); }
    TextRasterizer& Text() { return rasterizer_; }

  private:
    struct TextEntry {
        SDL_Texture* texture = nullptr;
        // Batching: the rendered run, kept to copy into the atlas again after it was emptied.
        SDL_Surface* surface = nullptr;
        TextureAtlas::Place place;
        std::uint64_t generation = 0;  // the atlas generation `place` belongs to; 0: not in it
        // In the text atlas, for drawing at its own size on whole pixels.
        TextureAtlas::Place sharp_place;
        std::uint64_t sharp_generation = 0;
        int width = 0;
        int height = 0;
        std::uint64_t last_used = 0;
    };
    struct AtlasEntry {
        TextureAtlas::Place place;
        std::uint64_t generation = 0;
        bool core_known = false;
        std::optional<PlainCore> core;
    };
    // Where a texture's pixels are drawn from: the atlas or the texture's own copy.
    std::optional<TextureAtlas::Place> PlaceOf(TextureId id);
    // `sharp`: drawn at its own size on whole pixels, so from the text atlas when it fits there.
    std::optional<TextureAtlas::Place> PlaceOf(TextEntry& entry, bool sharp);
    // The plain middle of a picture, found the first time it is drawn batched.
    const PlainCore* CoreOf(TextureId id);
    // Draws an unturned picture's rect: its plain part as a fill (or nothing, where it is clear), the
    // rest from the texture. False when the picture has no plain part worth splitting off there.
    bool AddSplitAtCore(TextureId id, const BatchState& state, const PixelBox& rect, const UvRect& uv,
                        const UvRect& picture_uv, Tint tint, const PixelBox& clip);
    // The plain part `rect` is split at when it shows `source` of a picture with this core, cut to
    // `clip`; none when it is not most of the rect.
    static std::optional<PixelBox> PlainPartOf(const PlainCore& core, const PixelBox& rect, const PixelBox& source,
                                               const PixelBox& clip);
    void DrawQuadBatched(const DrawCommand& command, const Viewport& viewport, const PixelBox& clip);
    void DrawTextBatched(const DrawList& list, const DrawCommand& command, const Viewport& viewport,
                         const PixelBox& clip);
    void DrawMeshBatched(const DrawList& list, const DrawCommand& command, const Viewport& viewport,
                         const PixelBox& clip);
    // Four corners (output pixels, clockwise from the top-left) with their texture coordinates.
    void AddCorners(const BatchState& state, const float (&xy)[4][2], const float (&uv)[4][2], Color color,
                    const PixelBox& clip);
    // Hands the batches to SDL, changing only the state that differs from the batch before.
    void Submit();
    // Output pixels a command with this clip may draw on: the game area, cut to the clip.
    PixelBox ClipBox(const DrawList& list, std::int32_t clip, const Viewport& viewport) const;
    static bool OpensWithOpaqueBackground(const DrawList& list);
    static void FreeText(TextEntry& entry);
    SDL_Texture* TextureFor(TextureId id);
    TextEntry* TextFor(const DrawList& list, const DrawCommand& command, float pixels_per_unit);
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
    bool batching_ = false;
    std::unique_ptr<TextureAtlas> atlas_;
    std::uint64_t atlas_cleared_ = 0;  // the frame it was last emptied
    // Text runs drawn at their own size: sampled without filtering.
    std::unique_ptr<TextureAtlas> text_atlas_;
    std::uint64_t text_atlas_cleared_ = 0;
    std::unordered_map<TextureId, AtlasEntry> atlas_entries_;
    DrawBatcher batcher_;
    // A picture's rect as drawn (output rect, picture pixels shown, clip), and its plain part.
    struct SplitKey {
        TextureId id = kNoTexture;
        std::array<float, 12> edges{};
        bool operator==(const SplitKey&) const = default;
    };
    struct SplitKeyHash {
        std::size_t operator()(const SplitKey& key) const {
            std::uint64_t hash = 1469598103934665603ull ^ static_cast<std::uint64_t>(key.id);
            for (float edge : key.edges) {
                edge += 0.f;  // -0 and 0 are the same edge
                std::uint32_t bits = 0;
                std::memcpy(&bits, &edge, sizeof bits);
                hash = (hash ^ bits) * 1099511628211ull;
            }
            return static_cast<std::size_t>(hash);
        }
    };
    struct SplitEntry {
        std::optional<PixelBox> plain;
        std::uint64_t last_used = 0;
    };
    std::unordered_map<SplitKey, SplitEntry, SplitKeyHash> split_cache_;
    std::vector<BatchVertex> mesh_vertices_;
    std::vector<int> mesh_batch_indices_;
    std::size_t draw_calls_ = 0;
    std::size_t state_changes_ = 0;
    std::int32_t current_clip_ = -2;
    Rect clip_rect_;  // output pixels, of the clip in force
};

}  // namespace engine
