/*
 * Places local-space rects and meshes into the draw list. The matrix is applied to positions and
 * the group alpha to colours, and the clip index is passed along unchanged. AddRect picks one of
 * three forms by the shape of the matrix: an upright quad, a quad with an angle, or a four-vertex
 * mesh when mirroring rules out a plain quad.
 */
#include "platform/engine/ui/graphic.h"

#include <cmath>
#include <vector>

namespace engine {

// The lengths of (a, b) and (c, d), so a mirrored axis still gives a positive scale; mirroring has
// to be read from the signs in the matrix or from its determinant.
Vec2 DrawContext::Scale() const {
    return {std::sqrt(matrix.a * matrix.a + matrix.b * matrix.b),
            std::sqrt(matrix.c * matrix.c + matrix.d * matrix.d)};
}

float DrawContext::Rotation() const {
    // An unrotated matrix gives exactly 0. With b zero and a negative it falls through, and atan2
    // yields a half turn.
    if (matrix.b == 0 && matrix.a >= 0) return 0;
    return std::atan2(matrix.b, matrix.a) * 180.f / 3.14159265358979f;
}

void DrawContext::AddRect(const Rect& local, TextureId texture, Color color, const Rect& uv) const {
    color.a *= alpha;
    if (color.a <= 0 || local.w <= 0 || local.h <= 0) return;
    bool axis_aligned = matrix.b == 0 && matrix.c == 0;
    if (axis_aligned) {
        Vec2 p0 = matrix.Apply(local.Min());
        Vec2 p1 = matrix.Apply(local.Max());
        // A negative scale swaps the transformed corners, so the minimum and the absolute size are
        // taken again.
        Rect rect{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y)};
        if (matrix.a < 0 || matrix.d < 0) {
            // A mirrored rect: swap the texture coordinates instead of the corners.
            Rect flipped = uv;
            // With uv {0, 0, 1, 1} this gives x = 1 and w = -1: the left edge samples u = 1 and
            // the right edge u = 0.
            if (matrix.a < 0) {
                flipped.x = uv.x + uv.w;
                flipped.w = -uv.w;
            }
            if (matrix.d < 0) {
                flipped.y = uv.y + uv.h;
                flipped.h = -uv.h;
            }
            DrawVertex quad[4] = {{rect.Min(), {flipped.x, flipped.y}, color},
                                  {{rect.x + rect.w, rect.y}, {flipped.x + flipped.w, flipped.y}, color},
                                  {rect.Max(), {flipped.x + flipped.w, flipped.y + flipped.h}, color},
                                  {{rect.x, rect.y + rect.h}, {flipped.x, flipped.y + flipped.h}, color}};
            static constexpr std::uint32_t kQuad[6] = {0, 1, 2, 2, 3, 0};
            list.AddMesh(quad, 4, kQuad, 6, texture, clip);
            return;
        }
        list.AddQuad(rect, texture, color, uv, clip);
        return;
    }
    Vec2 scale = Scale();
    float determinant = matrix.a * matrix.d - matrix.b * matrix.c;
    if (determinant > 0) {
        // Rotation and positive scale: a rotated quad the renderer draws directly.
        Vec2 centre = matrix.Apply(local.Center());
        // Scaled but not turned: the rect is laid out around the transformed centre, and the angle
        // goes to the list separately.
        Rect rect{centre.x - local.w * scale.x / 2, centre.y - local.h * scale.y / 2, local.w * scale.x,
                  local.h * scale.y};
        list.AddQuad(rect, texture, color, uv, clip, Rotation());
        return;
    }
    DrawVertex quad[4] = {{local.Min(), {uv.x, uv.y}, color},
                          {{local.x + local.w, local.y}, {uv.x + uv.w, uv.y}, color},
                          {local.Max(), {uv.x + uv.w, uv.y + uv.h}, color},
                          {{local.x, local.y + local.h}, {uv.x, uv.y + uv.h}, color}};
    // A negative or zero determinant ends up here. Each corner keeps its own uv while it moves, so
    // a mirrored image needs no swapping.
    for (DrawVertex& vertex : quad) vertex.position = matrix.Apply(vertex.position);
    static constexpr std::uint32_t kQuad[6] = {0, 1, 2, 2, 3, 0};
    list.AddMesh(quad, 4, kQuad, 6, texture, clip);
}

void DrawContext::AddMesh(const DrawVertex* vertices, std::size_t vertex_count, const std::uint32_t* indices,
                          std::size_t index_count, TextureId texture) const {
    // A per-thread scratch copy leaves the caller's vertices untouched and keeps its capacity
    // between calls.
    thread_local std::vector<DrawVertex> placed;
    placed.assign(vertices, vertices + vertex_count);
    for (DrawVertex& vertex : placed) {
        vertex.position = matrix.Apply(vertex.position);
        vertex.color.a *= alpha;
    }
    list.AddMesh(placed.data(), placed.size(), indices, index_count, texture, clip);
}

}  // namespace engine
