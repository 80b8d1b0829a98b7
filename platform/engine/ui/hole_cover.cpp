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

bool HoleCover::InDrawnHole(Vec2 local_point) const {
    if (hole_.size.x <= 0 || hole_.size.y <= 0) return false;
    return Distance(local_point) < 0;
}

bool HoleCover::InHole(Vec2 local_point) const {
    if (pass_rect_) return pass_rect_->w > 0 && pass_rect_->h > 0 && pass_rect_->Contains(local_point);
    return InDrawnHole(local_point);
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
    // Around the hole's box, the cover is four plain rects (fills are what renderers draw
    // fastest); inside the box, rays from the hole's centre meet the hole's edge, the end of the
    // feather and the box's edge, and the box's corners get rays of their own.
    Vec2 centre{std::clamp(hole_.centre.x, r.x, r.x + r.w), std::clamp(hole_.centre.y, r.y, r.y + r.h)};
    float margin = feather_ + 1;
    float box_x0 = std::clamp(hole_.centre.x - half.x - margin, r.x, r.x + r.w);
    float box_x1 = std::clamp(hole_.centre.x + half.x + margin, r.x, r.x + r.w);
    float box_y0 = std::clamp(hole_.centre.y - half.y - margin, r.y, r.y + r.h);
    float box_y1 = std::clamp(hole_.centre.y + half.y + margin, r.y, r.y + r.h);
    Rect box{box_x0, box_y0, box_x1 - box_x0, box_y1 - box_y0};
    auto add_rect = [&mesh, &solid](float x0, float y0, float x1, float y1) {
        if (x1 - x0 <= 0 || y1 - y0 <= 0) return;
        auto first = static_cast<std::uint32_t>(mesh.VertexCount());
        mesh.AddVert({x0, y0}, solid);
        mesh.AddVert({x1, y0}, solid);
        mesh.AddVert({x1, y1}, solid);
        mesh.AddVert({x0, y1}, solid);
        mesh.AddTriangle(first, first + 1, first + 2);
        mesh.AddTriangle(first + 2, first + 3, first);
    };
    add_rect(r.x, r.y, r.x + r.w, box.y);
    add_rect(r.x, box.y + box.h, r.x + r.w, r.y + r.h);
    add_rect(r.x, box.y, box.x, box.y + box.h);
    add_rect(box.x + box.w, box.y, r.x + r.w, box.y + box.h);
    if (box.w <= 0 || box.h <= 0) return;
    auto ring_first = static_cast<std::uint32_t>(mesh.VertexCount());
    thread_local std::vector<float> angles;
    angles.clear();
    for (int i = 0; i < kSegments; ++i) angles.push_back(2 * kPi * static_cast<float>(i) / kSegments);
    for (Vec2 corner : {box.Min(), box.Max(), Vec2{box.x, box.y + box.h}, Vec2{box.x + box.w, box.y}}) {
        float angle = std::atan2(corner.y - centre.y, corner.x - centre.x);
        if (angle < 0) angle += 2 * kPi;
        angles.push_back(angle);
    }
    std::sort(angles.begin(), angles.end());
    Color clear = solid;
    clear.a = 0;
    struct Ray {
        float angle;
        float edge;
        float outer;
    };
    auto cast = [&](float angle) {
        Vec2 d{std::cos(angle), std::sin(angle)};
        float outer = ExitDistance(box, centre, d);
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
        return Ray{angle, std::min(low, outer), outer};
    };
    // Where the hole runs past the box (a big iris leaving the screen), the ray whose hole edge
    // just reaches the box edge is found and added, so no sliver of the cover goes missing there.
    thread_local std::vector<Ray> rays;
    rays.clear();
    for (std::size_t i = 0; i < angles.size(); ++i) {
        Ray from = cast(angles[i]);
        rays.push_back(from);
        float next_angle = i + 1 < angles.size() ? angles[i + 1] : angles[0] + 2 * kPi;
        Ray to = cast(next_angle);
        bool from_open = from.edge >= from.outer - 1e-3f;
        bool to_open = to.edge >= to.outer - 1e-3f;
        if (from_open == to_open) continue;
        float lo = from.angle;
        float hi = next_angle;
        for (int step = 0; step < 16; ++step) {
            float middle = (lo + hi) / 2;
            Ray probe = cast(middle);
            bool probe_open = probe.edge >= probe.outer - 1e-3f;
            (probe_open == from_open ? lo : hi) = middle;
        }
        rays.push_back(cast(from_open ? lo : hi));
        rays.push_back(cast(from_open ? hi : lo));
    }
    for (const Ray& ray : rays) {
        Vec2 d{std::cos(ray.angle), std::sin(ray.angle)};
        float feathered = std::min(ray.edge + feather_, ray.outer);
        mesh.AddVert(centre + d * ray.edge, clear);
        mesh.AddVert(centre + d * feathered, solid);
        mesh.AddVert(centre + d * ray.outer, solid);
    }
    auto count = static_cast<std::uint32_t>(rays.size());
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t a = ring_first + i * 3;
        std::uint32_t b = ring_first + ((i + 1) % count) * 3;
        mesh.AddTriangle(a, b, b + 1);
        mesh.AddTriangle(b + 1, a + 1, a);
        mesh.AddTriangle(a + 1, b + 1, b + 2);
        mesh.AddTriangle(b + 2, a + 2, a + 1);
    }
}

}  // namespace engine
