#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

struct SDL_Texture;

namespace engine {

// A straight-alpha colour laid out as SDL_Color.
struct Tint {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;
    bool operator==(const Tint&) const = default;
};

// One vertex as SDL's geometry call takes it: output pixels, colour, texture coordinates (v down).
struct BatchVertex {
    float x = 0;
    float y = 0;
    Tint color;
    float u = 0;
    float v = 0;
};

// Texture coordinates of a rect's top-left (u0, v0) and bottom-right (u1, v1) corners.
struct UvRect {
    float u0 = 0;
    float v0 = 0;
    float u1 = 1;
    float v1 = 1;
};

// An area of the output in pixels: x0/y0 the top-left edges, x1/y1 the bottom-right ones.
struct PixelBox {
    float x0 = 0;
    float y0 = 0;
    float x1 = 0;
    float y1 = 0;

    bool operator==(const PixelBox&) const = default;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    // Shares area: boxes that only touch share no pixel, since a pixel belongs to a shape when its
    // centre lies inside.
    bool Overlaps(const PixelBox& other) const {
        return x0 < other.x1 && other.x0 < x1 && y0 < other.y1 && other.y0 < y1;
    }
    bool Contains(const PixelBox& other) const {
        return x0 <= other.x0 && y0 <= other.y0 && other.x1 <= x1 && other.y1 <= y1;
    }
    PixelBox Intersect(const PixelBox& other) const;
    PixelBox Union(const PixelBox& other) const;
};

// Replaces the boxes of `pieces` that overlap `hole` by the bands of them around it (above and
// below it across the whole piece, then beside it), so the pieces cover what they did but the hole.
void CutAway(std::vector<PixelBox>& pieces, const PixelBox& hole);

// The 32-pixel cells of the output (64 x 64 of them; shapes past the last count as in it) that a
// set of shapes touches: a quick "nothing here" before looking at the shapes one by one.
class CellMask {
  public:
    static constexpr int kCell = 32;
    static constexpr int kCells = 64;

    void Clear() { rows_.fill(0); }
    void Add(const PixelBox& box);
    // False only when no shape added can overlap `box`.
    bool Touches(const PixelBox& box) const;
    // The cells `box` touches, as first and last column and row.
    static void Span(const PixelBox& box, int& column0, int& column1, int& row0, int& row1);

  private:
    // The rows `box` touches, and the bits of its columns in each.
    static std::uint64_t Columns(const PixelBox& box, int& row0, int& row1);

    std::array<std::uint64_t, kCells> rows_{};
};

// What one SDL geometry call draws with: the texture (null: plain colour), whether it replaces
// what lies under it instead of blending (plain opaque fills: a software GL driver fills those far
// faster), and the scissor, which only what cannot be cut to its clip on the CPU keeps.
struct BatchState {
    SDL_Texture* texture = nullptr;
    bool opaque = false;
    bool scissored = false;
    PixelBox scissor;  // whole pixels; empty unless scissored

    // Unscissored: what the batcher is handed; it sets the scissor where one is needed.
    static BatchState Of(SDL_Texture* texture, bool opaque) {
        BatchState state;
        state.texture = texture;
        state.opaque = opaque;
        return state;
    }
    bool operator==(const BatchState&) const = default;
};

// Gathers a frame's shapes into as few geometry calls as their states allow, drawing none of what
// a later opaque fill hides. Under a software GL driver every change of state between two calls
// costs tens of microseconds, more than most small shapes' pixels, and a play screen alternates: a
// cell's plain fill, then its glyph from the atlas, then the next cell's fill. A shape therefore
// joins the earliest batch of its own state that it can reach without passing a shape it
// overlaps: only shapes that share no pixel change their order, so the picture stays the same.
// Before that, the part of an axis-aligned rect that later opaque fills cover across its whole
// width or height is cut away (a card's shadow under the card), a rect with a covered hole inside
// draws as the pieces around it (the background under a panel, a button's lip under its face),
// and a shape they cover whole is left out. Rects are cut to their clip here too, so clips cost no scissor change; turned shapes
// and meshes keep a scissor unless they lie inside it.
class DrawBatcher {
  public:
    struct Batch {
        BatchState state;
        std::vector<BatchVertex> vertices;
        std::vector<int> indices;
        std::vector<PixelBox> boxes;  // of each shape, to tell what a later shape may pass
        PixelBox bounds;
        CellMask cells;  // of the boxes
    };

    // Batches looked back through for one of the same state; a shape that finds none starts a new one.
    static constexpr std::size_t kLookBack = 32;
    // Shapes of the batches passed that one shape is checked against at most.
    static constexpr std::size_t kScanBudget = 1024;
    // Opaque fills smaller than this (pixels) are not looked at as covers.
    static constexpr float kMinCover = 256;
    // Pieces a rect is cut into around the covers inside it, at most.
    static constexpr std::size_t kMaxPieces = 16;

    // Forgets the frame's shapes and batches, keeping their storage.
    void Clear();

    // Shapes in the order they draw, later ones over earlier ones.
    // An axis-aligned rect (output pixels) in one colour, cut to `clip` (whole pixels) when one is
    // given, its texture coordinates cut with it; nothing when the cut leaves no area.
    // `state.scissored` is ignored.
    void AddRect(BatchState state, const PixelBox& rect, const UvRect& uv, Tint color, const PixelBox* clip);
    // Triangles (every three indices make one, relative to `vertices`) under `clip` when one is given.
    void AddTriangles(BatchState state, std::span<const BatchVertex> vertices, std::span<const int> indices,
                      const PixelBox* clip);

    // Leaves out what is hidden and makes the batches of what is left.
    void Build();

    std::span<const Batch> Batches() const { return {batches_.data(), used_}; }
    // Shapes drawn by the batches, and of those given, the ones left out whole or cut smaller
    // because later opaque fills cover them.
    std::size_t ShapeCount() const { return drawn_; }
    std::size_t HiddenCount() const { return hidden_; }
    std::size_t CutCount() const { return cut_; }

  private:
    struct Shape {
        BatchState state;
        PixelBox box;  // what it may draw on: its bounds inside its clip
        bool rect = false;
        PixelBox whole;  // rects: as given, before any cut, with their texture coordinates
        UvRect uv;
        Tint color;
        std::size_t first = 0;  // triangles: their vertices and indices in the shared pools
        std::size_t count = 0;
        std::size_t index_first = 0;
        std::size_t index_count = 0;
    };
    // Cuts `shape` to what the opaque fills after it leave showing, in `pieces_`; false when
    // nothing is left.
    bool Uncovered(std::size_t index, Shape& shape);
    Batch& BatchFor(const BatchState& state, const PixelBox& box);

    std::vector<Shape> shapes_;
    std::vector<BatchVertex> vertex_pool_;
    std::vector<int> index_pool_;
    std::vector<std::size_t> covers_;      // indices of the shapes that hide what lies under them
    std::vector<std::size_t> candidates_;  // Uncovered's covers that reach the shape
    std::vector<PixelBox> pieces_;         // what Uncovered leaves of the shape
    // Per cell, one more than the index of the last cover touching it (0: none), so that a shape
    // no later cover comes near skips the look at them.
    std::vector<std::size_t> last_cover_ = std::vector<std::size_t>(CellMask::kCells * CellMask::kCells, 0);
    std::vector<Batch> batches_;
    std::size_t used_ = 0;
    std::size_t drawn_ = 0;
    std::size_t hidden_ = 0;
    std::size_t cut_ = 0;
};

}  // namespace engine
