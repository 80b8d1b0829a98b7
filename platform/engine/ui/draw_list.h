#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"

namespace engine {

// Texture ids come from a Textures implementation; 0 draws plain colour.
using TextureId = std::uint32_t;
inline constexpr TextureId kNoTexture = 0;

// Texture coordinates are normalised with (0, 0) at the bottom-left of the picture (v grows
// upward like canvas y), so a rect's minimum corner maps to the picture's minimum corner.
struct DrawVertex {
    Vec2 position;  // canvas units, y up
    Vec2 uv;
    Color color;
    bool operator==(const DrawVertex&) const = default;
};

enum class HorizontalAlign : std::uint8_t { Left, Center, Right };
enum class VerticalAlign : std::uint8_t { Upper, Middle, Lower };

enum class DrawKind : std::uint8_t { Quad, Mesh, Text };

// One entry of the ordered draw list; later entries draw over earlier ones.
struct DrawCommand {
    DrawKind kind = DrawKind::Quad;
    HorizontalAlign h_align = HorizontalAlign::Left;  // Text only
    VerticalAlign v_align = VerticalAlign::Upper;     // Text only
    bool wrap = false;                                // Text only
    bool rich = false;                                // Text only
    std::int32_t clip = -1;                           // index into DrawList::Clips(), -1: none
    TextureId texture = kNoTexture;
    Color color;          // Quad, Text: tint (alpha includes canvas groups); Mesh: vertices carry colour
    Rect rect;            // Quad: destination; Text: layout box (canvas units)
    Rect uv{0, 0, 1, 1};  // Quad only
    float font_size = 0;  // Text: canvas units, before `scale`
    // Quad, Text: degrees counter-clockwise about the rect's centre. Text: the run is laid out in
    // rect / scale and drawn scaled, so a text that grows or shrinks keeps its line breaks.
    float rotation = 0;
    float scale = 1;
    // Mesh: range in Vertices() and Indices(). Text: the string (first, count) in the text arena
    // and the font name (font_first, font_count).
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    std::uint32_t index_first = 0;
    std::uint32_t index_count = 0;
    std::uint32_t font_first = 0;
    std::uint32_t font_count = 0;
    bool operator==(const DrawCommand&) const = default;
};

// The frame's drawing in canvas units, built by the UI and consumed by a renderer. Clearing keeps
// the storage, so a steady screen builds its list without allocating.
class DrawList {
  public:
    void Clear();
    // Same commands, geometry, clips and texts: drawing either gives the same picture. Textures
    // compare by id, which is never reused for other pixels.
    bool operator==(const DrawList&) const = default;

    // The canvas area that maps onto the screen (the reference resolution, y up from 0).
    void SetCanvasSize(Vec2 size) { canvas_size_ = size; }
    Vec2 CanvasSize() const { return canvas_size_; }

    // Clips are axis-aligned canvas rects; nested clipping is resolved before a clip is added.
    std::int32_t AddClip(const Rect& rect);

    void AddQuad(const Rect& rect, TextureId texture, Color color, const Rect& uv = {0, 0, 1, 1},
                 std::int32_t clip = -1, float rotation = 0);
    // Indices are relative to the first vertex given here; every three make a triangle.
    void AddMesh(const DrawVertex* vertices, std::size_t vertex_count, const std::uint32_t* indices,
                 std::size_t index_count, TextureId texture, std::int32_t clip = -1);
    void AddText(std::string_view text, std::string_view font, float font_size, Color color, const Rect& box,
                 HorizontalAlign h_align, VerticalAlign v_align, bool wrap, bool rich, std::int32_t clip = -1,
                 float scale = 1, float rotation = 0);

    const std::vector<DrawCommand>& Commands() const { return commands_; }
    const std::vector<DrawVertex>& Vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& Indices() const { return indices_; }
    const std::vector<Rect>& Clips() const { return clips_; }

    std::string_view Text(const DrawCommand& command) const {
        return std::string_view(text_arena_).substr(command.first, command.count);
    }
    std::string_view Font(const DrawCommand& command) const {
        return std::string_view(text_arena_).substr(command.font_first, command.font_count);
    }
    // Mesh vertices and indices of a command (indices relative to its first vertex).
    const DrawVertex* MeshVertices(const DrawCommand& command) const {
        return vertices_.data() + command.first;
    }
    const std::uint32_t* MeshIndices(const DrawCommand& command) const {
        return indices_.data() + command.index_first;
    }

  private:
    Vec2 canvas_size_{1080, 1920};
    std::vector<DrawCommand> commands_;
    std::vector<DrawVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<Rect> clips_;
    std::string text_arena_;
};

}  // namespace engine
