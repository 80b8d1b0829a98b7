/*
 * Draws a cover with a round hole and tells whether a point falls on the cover or in the hole.
 * Both methods take the hole's centre and radius from the current local rect, so the picture and
 * the point test follow the same width.
 */
#include "shell/IrisCover.h"

#include <cmath>
#include <cstdint>
#include <numbers>

#include "platform/engine/rect_transform.h"

// Compares squared distances, which avoids a square root. At width 200 the radius is 100, and a
// point offset by (60, 80) gives 3600 + 6400 = 10000, so the rim itself counts as cover.
bool IrisCover::Covers(engine::Vec2 local_point) const {
    const engine::Rect rect = Transform().LocalRect();
    const engine::Vec2 centre = rect.Center();
    const float radius = rect.w * 0.5f;
    const float dx = local_point.x - centre.x;
    const float dy = local_point.y - centre.y;
    return dx * dx + dy * dy >= radius * radius;
}

void IrisCover::OnPopulateMesh(engine::VertexHelper& mesh) {
    mesh.Clear();
    const engine::Rect rect = Transform().LocalRect();
    const engine::Vec2 centre = rect.Center();
    const float radius = rect.w > 0 ? rect.w * 0.5f : 0;
    const engine::Color color = DrawColor();
    // A ring of quads from the hole's edge out to the reach; at width 0 the ring is a full disc.
    for (int i = 0; i <= kSegments; ++i) {
        // The loop runs to kSegments inclusive: the last pair of vertices lands on the first
        // again, so the closing quad needs no index wrap.
        const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kSegments;
        const engine::Vec2 direction{std::cos(angle), std::sin(angle)};
        mesh.AddVert({centre.x + direction.x * radius, centre.y + direction.y * radius}, color);
        mesh.AddVert({centre.x + direction.x * kReach, centre.y + direction.y * kReach}, color);
    }
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(kSegments); ++i) {
        // Even indices lie on the hole's edge, odd ones at the reach. The last quad, i = 95, uses
        // 190 to 193, the end of the 194 vertices.
        const std::uint32_t inner = 2 * i;
        mesh.AddTriangle(inner, inner + 1, inner + 3);
        mesh.AddTriangle(inner, inner + 3, inner + 2);
    }
}
