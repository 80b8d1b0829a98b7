#include "platform/engine/ui/hole_cover.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/engine/rect_transform.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
// Directions around the hole: enough for a smooth circle the size of the screen.
constexpr int kSegments = 128;

float RoundedBoxDistance(Vec2 p, Vec2 half, float radius) {
    float qx = std::fabs(p.x) - half.x + radius;
    float qy = std::fabs(p.y) - half.y + radius;
    float outside = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f));
    return outside + std::min(std::max(qx, qy), 0.f) - radius;
}

// Distance along `d` (unit) from `from` to the rect's edge; `from` lies inside the rect.
float ExitDistance(const Rect& r, Vec2 from, Vec2 d) {
    float t = 1e9f;
    if (d.x > 1e-6f) t = std::min(t, (r.x + r.w - from.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, (r.x - from.x) / d.x);
    if (d.y > 1e-6f) t = std::min(t, (r.y + r.h - from.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, (r.y - from.y) / d.y);
    return std::max(t, 0.f);
}

}  // namespace

void HoleCover::SetHole(const Shape& hole) {
    Shape fitted = hole;
    fitted.size = {std::max(hole.size.x, 0.f), std::max(hole.size.y, 0.f)};
    fitted.radius = std::clamp(hole.radius, 0.f, std::min(fitted.size.x, fitted.size.y) / 2);
    if (fitted == hole_) return;
    hole_ = fitted;
    SetVerticesDirty();
}

void HoleCover::SetFeather(float units) {
    feather_ = std::max(units, 0.f);
    SetVerticesDirty();
}

float HoleCover::Distance(Vec2 local_point) const {
    return RoundedBoxDistance(local_point - hole_.centre, hole_.size * 0.5f, hole_.radius);
}

bool HoleCover::InHole(Vec2 local_point) const {
    if (hole_.size.x <= 0 || hole_.size.y <= 0) return false;
    return Distance(local_point) < 0;
}

void HoleCover::OnPopulateMesh(VertexHelper& mesh) {
    mesh.Clear();
    Rect r = Transform().LocalRect();
    Color solid = DrawColor();
    if (r.w <= 0 || r.h <= 0 || solid.a <= 0) return;
    Vec2 half = hole_.size * 0.5f;
    bool open = hole_.size.x > 0 && hole_.size.y > 0;
    // A hole that takes in the whole rect leaves nothing to draw.
    if (open) {
        bool covers_all = true;
        for (Vec2 corner : {r.Min(), r.Max(), Vec2{r.x, r.y + r.h}, Vec2{r.x + r.w, r.y}}) {
            if (Distance(corner) > -feather_) covers_all = false;
        }
        if (covers_all) return;
    }
    if (!open) {
        mesh.AddVert(r.Min(), solid);
        mesh.AddVert({r.x + r.w, r.y}, solid);
        mesh.AddVert(r.Max(), solid);
        mesh.AddVert({r.x, r.y + r.h}, solid);
        mesh.AddTriangle(0, 1, 2);
        mesh.AddTriangle(2, 3, 0);
        return;
    }
    // Rays from the hole's centre: each meets the hole's edge, the end of the feather and the
    // rect's edge. The rect's corners get rays of their own so the cover keeps its corners.
    Vec2 centre{std::clamp(hole_.centre.x, r.x, r.x + r.w), std::clamp(hole_.centre.y, r.y, r.y + r.h)};
    thread_local std::vector<float> angles;
    angles.clear();
    for (int i = 0; i < kSegments; ++i) angles.push_back(2 * kPi * static_cast<float>(i) / kSegments);
    for (Vec2 corner : {r.Min(), r.Max(), Vec2{r.x, r.y + r.h}, Vec2{r.x + r.w, r.y}}) {
        float angle = std::atan2(corner.y - centre.y, corner.x - centre.x);
        if (angle < 0) angle += 2 * kPi;
        angles.push_back(angle);
    }
    std::sort(angles.begin(), angles.end());
    Color clear = solid;
    clear.a = 0;
    for (float angle : angles) {
        Vec2 d{std::cos(angle), std::sin(angle)};
        float outer = ExitDistance(r, centre, d);
        // The edge of the hole along this ray, found by halving (the shape is convex).
        float low = 0;
        float high = std::hypot(half.x, half.y) + 1;
        for (int step = 0; step < 24; ++step) {
            float middle = (low + high) / 2;
            if (RoundedBoxDistance(centre + d * middle - hole_.centre, half, hole_.radius) < 0) {
                low = middle;
            } else {
                high = middle;
            }
        }
        float edge = std::min(low, outer);
        float feathered = std::min(edge + feather_, outer);
        mesh.AddVert(centre + d * edge, clear);
        mesh.AddVert(centre + d * feathered, solid);
        mesh.AddVert(centre + d * outer, solid);
    }
    auto count = static_cast<std::uint32_t>(angles.size());
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t a = i * 3;
        std::uint32_t b = ((i + 1) % count) * 3;
        mesh.AddTriangle(a, b, b + 1);
        mesh.AddTriangle(b + 1, a + 1, a);
        mesh.AddTriangle(a + 1, b + 1, b + 2);
        mesh.AddTriangle(b + 2, a + 2, a + 1);
    }
}

}  // namespace engine
