/*
 * Draws a sprite as a plain, nine-part sliced or partly filled rect. Populate chooses the path:
 * slicing cuts the rect into up to nine textured parts, linear fills shrink to a smaller rect, and
 * radial fills become a triangle fan. The fill shapes are worked out on a unit square first, and
 * the same normalised points then give both positions and texture coordinates.
 */
#include "platform/engine/ui/image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/rect_transform.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// The result lies in -180..180, so code that compares angles has to wrap it first.
float Degrees(Vec2 v) {
    return std::atan2(v.y, v.x) * 180.f / kPi;
}

Vec2 Direction(float degrees) {
    float radians = degrees * kPi / 180.f;
    return {std::cos(radians), std::sin(radians)};
}

// Where a ray from `c` (inside or on the unit square) leaves the square.
Vec2 ExitPoint(Vec2 c, Vec2 d) {
    // The smallest distance to a side the ray is heading for wins. From (0.5, 0.5) along (1, 0), t
    // is 0.5 and the exit is (1, 0.5).
    float t = 1e9f;
    if (d.x > 1e-6f) t = std::min(t, (1 - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -c.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1 - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -c.y / d.y);
    // A direction without length meets no side; the point then stays at c.
    if (t > 1e8f) t = 0;
    Vec2 p = c + d * t;
    return {std::clamp(p.x, 0.f, 1.f), std::clamp(p.y, 0.f, 1.f)};
}

// The centre is in unit-square coordinates, with y pointing up.
struct RadialSetup {
    Vec2 centre;
    float start_degrees;  // direction of the first filled edge, when filling clockwise
    float sweep;          // degrees covered at amount 1
};

// Angles are counter-clockwise from the right, and a clockwise fill runs downwards from the start.
// Radial90 at the bottom left starts at 90 (up) and ends at 0 (right). An origin that doesn't
// belong to the method takes the default case, a bottom one.
RadialSetup Radial(Image::FillMethod method, Image::FillOrigin origin) {
    using O = Image::FillOrigin;
    if (method == Image::FillMethod::Radial90) {
        switch (origin) {
            case O::TopLeft:
                return {{0, 1}, 0, 90};
            case O::TopRight:
                return {{1, 1}, 270, 90};
            case O::BottomRight:
                return {{1, 0}, 180, 90};
            default:
                return {{0, 0}, 90, 90};
        }
    }
    if (method == Image::FillMethod::Radial180) {
        switch (origin) {
            case O::Left:
                return {{0, 0.5f}, 90, 180};
            case O::Top:
                return {{0.5f, 1}, 0, 180};
            case O::Right:
                return {{1, 0.5f}, 270, 180};
            default:
                return {{0.5f, 0}, 180, 180};
        }
    }
    switch (origin) {
        case O::Right:
            return {{0.5f, 0.5f}, 0, 360};
        case O::Top:
            return {{0.5f, 0.5f}, 90, 360};
        case O::Left:
            return {{0.5f, 0.5f}, 180, 360};
        default:
            return {{0.5f, 0.5f}, 270, 360};
    }
}

}  // namespace

void Image::SetFillMethod(FillMethod method) {
    fill_method_ = method;
    // Keep the origin meaningful for the new method, as an editor would.
    bool linear = method == FillMethod::Horizontal || method == FillMethod::Vertical;
    bool corner = fill_origin_ == FillOrigin::BottomLeft || fill_origin_ == FillOrigin::TopLeft ||
                  fill_origin_ == FillOrigin::TopRight || fill_origin_ == FillOrigin::BottomRight;
    if (method == FillMethod::Horizontal && fill_origin_ != FillOrigin::Left &&
        fill_origin_ != FillOrigin::Right) {
        fill_origin_ = FillOrigin::Left;
    } else if (method == FillMethod::Vertical && fill_origin_ != FillOrigin::Bottom &&
               fill_origin_ != FillOrigin::Top) {
        fill_origin_ = FillOrigin::Bottom;
    } else if (method == FillMethod::Radial90 && !corner) {
        // Radial90 turns around a corner, so an edge origin has no meaning for it.
        fill_origin_ = FillOrigin::BottomLeft;
    } else if (!linear && method != FillMethod::Radial90 && corner) {
        // The other radial methods start from an edge; an edge origin chosen earlier is kept as it
        // is.
        fill_origin_ = FillOrigin::Bottom;
    }
}

void Image::SetNativeSize() {
    if (!sprite_.IsValid()) return;
    Transform().SetSize(sprite_.size);
}

// Callers rely on the point order. Linear fills give four points with 0 and 2 at opposite corners;
// radial fills put the centre first, followed by the outline in sweep order. An amount of zero
// leaves the output empty, and vertex colours are left for the caller to set.
void Image::FillPolygon(const Rect& rect, const Rect& uv, FillMethod method, FillOrigin origin, float amount,
                        bool clockwise, std::vector<DrawVertex>& out) {
    out.clear();
    amount = std::clamp(amount, 0.f, 1.f);
    if (amount <= 0) return;
    std::vector<Vec2> points;  // normalised, 0..1 over the rect
    if (method == FillMethod::Horizontal || method == FillMethod::Vertical) {
        float lo = 0;
        float hi = amount;
        // Filling from the far side keeps the end at 1: an amount of 0.25 covers 0.75 to 1.
        if (origin == FillOrigin::Right || origin == FillOrigin::Top) {
            lo = 1 - amount;
            hi = 1;
        }
        if (method == FillMethod::Horizontal) {
            points = {{lo, 0}, {hi, 0}, {hi, 1}, {lo, 1}};
        } else {
            points = {{0, lo}, {1, lo}, {1, hi}, {0, hi}};
        }
    } else {
        RadialSetup setup = Radial(method, origin);
        // Counter-clockwise fills start from the other end of the same arc.
        float start = clockwise ? setup.start_degrees : setup.start_degrees - setup.sweep;
        float sweep = setup.sweep * amount;
        float sign = clockwise ? -1.f : 1.f;
        points.push_back(setup.centre);
        points.push_back(ExitPoint(setup.centre, Direction(start)));
        struct Corner {
            float along;
            Vec2 point;
        };
        std::vector<Corner> corners;
        for (Vec2 corner : {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}}) {
            Vec2 to = corner - setup.centre;
            // For Radial90 the centre is itself a corner, which has no direction and is already
            // the first point.
            if (to.Length() < 1e-6f) continue;
            // Degrees travelled from the start in the fill direction, wrapped to 0..360. For a
            // clockwise Radial360 from the bottom (start 270) at amount 0.5, the sweep is 180:
            // corner (0, 0) at -135 gives 405, wrapped to 45, and (0, 1) gives 135, so both are
            // kept, while (1, 1) at 225 and (1, 0) at 315 are left out.
            float along = (Degrees(to) - start) * sign;
            along = std::fmod(along, 360.f);
            if (along < 0) along += 360.f;
            // Corners on either end of the arc are skipped because the exit points already stand
            // there; the tolerance absorbs rounding in the angles.
            if (along > 1e-3f && along < sweep - 1e-3f) corners.push_back({along, corner});
        }
        // The corners were visited in a fixed order; without sorting by travel the outline would
        // cross itself.
        std::sort(corners.begin(), corners.end(),
                  [](const Corner& a, const Corner& b) { return a.along < b.along; });
        for (const Corner& corner : corners) points.push_back(corner.point);
        points.push_back(ExitPoint(setup.centre, Direction(start + sign * sweep)));
    }
    for (Vec2 n : points) {
        DrawVertex vertex;
        // Position and uv share the same fraction, so a partial fill crops the picture and does
        // not squeeze it.
        vertex.position = {rect.x + n.x * rect.w, rect.y + n.y * rect.h};
        vertex.uv = {uv.x + n.x * uv.w, uv.y + n.y * uv.h};
        out.push_back(vertex);
    }
}

Rect Image::DrawRect(const Rect& local) const {
    if (!preserve_aspect_ || !sprite_.IsValid() || sprite_.size.x <= 0 || sprite_.size.y <= 0) return local;
    float sprite_aspect = sprite_.size.x / sprite_.size.y;
    // A rect without height borrows the sprite's aspect, which avoids dividing by zero.
    float rect_aspect = local.h > 0 ? local.w / local.h : sprite_aspect;
    Rect fitted = local;
    // The sprite is relatively wider, so the width limits it: a 200 by 100 sprite in a 100 by 100
    // rect becomes 100 by 50, moved up by 25.
    if (sprite_aspect > rect_aspect) {
        fitted.h = local.w / sprite_aspect;
        fitted.y = local.y + (local.h - fitted.h) / 2;
    } else {
        fitted.w = local.h * sprite_aspect;
        fitted.x = local.x + (local.w - fitted.w) / 2;
    }
    return fitted;
}

void Image::SlicedParts(const Rect& rect, const Sprite& sprite, float pixels_per_unit, bool fill_center,
                        std::vector<SlicedPart>& parts) {
    parts.clear();
    if (rect.w <= 0 || rect.h <= 0) return;
    if (pixels_per_unit <= 0) pixels_per_unit = 1;
    const SpriteBorder& border = sprite.border;
    float left = std::max(border.left, 0.f) / pixels_per_unit;
    float right = std::max(border.right, 0.f) / pixels_per_unit;
    float bottom = std::max(border.bottom, 0.f) / pixels_per_unit;
    float top = std::max(border.top, 0.f) / pixels_per_unit;
    // A rect narrower than its two borders keeps their proportions and loses the middle.
    if (left + right > rect.w) {
        // Borders of 30 and 10 in a rect 20 wide shrink by 0.5 to 15 and 5, and the middle column
        // gets no width.
        float shrink = rect.w / (left + right);
        left *= shrink;
        right *= shrink;
    }
    if (bottom + top > rect.h) {
        float shrink = rect.h / (bottom + top);
        bottom *= shrink;
        top *= shrink;
    }
    const Rect& uv = sprite.uv;
    float sx = sprite.size.x > 0 ? uv.w / sprite.size.x : 0;
    float sy = sprite.size.y > 0 ? uv.h / sprite.size.y : 0;
    const float xs[4] = {rect.x, rect.x + left, rect.x + rect.w - right, rect.x + rect.w};
    const float ys[4] = {rect.y, rect.y + bottom, rect.y + rect.h - top, rect.y + rect.h};
    // The texture cuts use the sprite's own borders, not the shrunken or rescaled ones, so a
    // squeezed border still shows its whole artwork. A border of 20 on a sprite 100 wide with uv.w
    // 0.5 cuts 0.1 into the uv.
    const float us[4] = {uv.x, uv.x + border.left * sx, uv.x + uv.w - border.right * sx, uv.x + uv.w};
    const float vs[4] = {uv.y, uv.y + border.bottom * sy, uv.y + uv.h - border.top * sy, uv.y + uv.h};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (!fill_center && row == 1 && column == 1) continue;
            float w = xs[column + 1] - xs[column];
            float h = ys[row + 1] - ys[row];
            // Drops the columns and rows that a zero border or a shrunken middle leaves empty.
            if (w <= 0 || h <= 0) continue;
            parts.push_back({{xs[column], ys[row], w, h},
                             {us[column], vs[row], us[column + 1] - us[column], vs[row + 1] - vs[row]}});
        }
    }
}

void Image::AddSliced(const DrawContext& context, const Rect& rect, const Sprite& sprite, float pixels_per_unit,
                      Color color, bool fill_center) {
    // An invisible image returns before any parts are built.
    if (color.a * context.alpha <= 0) return;
    thread_local std::vector<SlicedPart> parts;
    SlicedParts(rect, sprite, pixels_per_unit, fill_center, parts);
    for (const SlicedPart& part : parts) context.AddRect(part.rect, sprite.texture, color, part.uv);
}

void Image::Populate(const DrawContext& context) {
    Color color = DrawColor();
    // A sliced image without borders falls through and is drawn as one rect. With borders it uses
    // the whole local rect, so the aspect setting has no effect there.
    if (type_ == Type::Sliced && sprite_.IsValid() && !sprite_.border.IsEmpty()) {
        AddSliced(context, context.local_rect, sprite_, pixels_per_unit_multiplier_, color, fill_center_);
        return;
    }
    Rect rect = DrawRect(context.local_rect);
    Rect uv = sprite_.IsValid() ? sprite_.uv : Rect{0, 0, 1, 1};
    // A complete fill is the same as the plain rect, so it skips the polygon work.
    if (type_ != Type::Filled || fill_amount_ >= 1) {
        context.AddRect(rect, sprite_.texture, color, uv);
        return;
    }
    // Must come before the linear branch, which reads points 0 and 2 of a polygon that would be
    // empty at amount zero.
    if (fill_amount_ <= 0) return;
    if (fill_method_ == FillMethod::Horizontal || fill_method_ == FillMethod::Vertical) {
        std::vector<DrawVertex> polygon;
        FillPolygon(rect, uv, fill_method_, fill_origin_, fill_amount_, fill_clockwise_, polygon);
        // Opposite corners are enough to rebuild the filled part as a rect, which can then go
        // through AddRect instead of a mesh.
        Rect part{polygon[0].position.x, polygon[0].position.y, polygon[2].position.x - polygon[0].position.x,
                  polygon[2].position.y - polygon[0].position.y};
        Rect part_uv{polygon[0].uv.x, polygon[0].uv.y, polygon[2].uv.x - polygon[0].uv.x,
                     polygon[2].uv.y - polygon[0].uv.y};
        context.AddRect(part, sprite_.texture, color, part_uv);
        return;
    }
    thread_local std::vector<DrawVertex> polygon;
    thread_local std::vector<std::uint32_t> indices;
    FillPolygon(rect, uv, fill_method_, fill_origin_, fill_amount_, fill_clockwise_, polygon);
    indices.clear();
    // A fan around the centre: five points give (0, 1, 2), (0, 2, 3) and (0, 3, 4). It also holds
    // for sweeps beyond a half turn, where the shape is no longer convex but each outline point is
    // still visible from the centre.
    for (std::uint32_t i = 1; i + 1 < polygon.size(); ++i) {
        indices.push_back(0);
        indices.push_back(i);
        indices.push_back(i + 1);
    }
    for (DrawVertex& vertex : polygon) vertex.color = color;
    context.AddMesh(polygon.data(), polygon.size(), indices.data(), indices.size(), sprite_.texture);
}

void RawImage::Populate(const DrawContext& context) {
    context.AddRect(context.local_rect, texture_, DrawColor(), uv_rect_);
}

}  // namespace engine
