/*
 * Value types for 2D geometry and colour, built from plain floats. Operations return new values,
 * apart from the compound assignments on Vec2, and equality compares floats exactly, with no
 * tolerance. Affine2 ties the geometry together: it maps Vec2 points, combines with other
 * transforms and turns a Rect into the box around its mapped corners.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_value, float y_value) : x(x_value), y(y_value) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;

    // Component-wise product, as layout code needs it (anchors times sizes).
    constexpr Vec2 Scale(Vec2 o) const { return {x * o.x, y * o.y}; }
    float Length() const { return std::sqrt(x * x + y * y); }
    // t is not clamped, so going from 0 to 10 at 1.5 gives 15. At t = 1 rounding may leave the
    // result slightly off b.
    static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
};

struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float x_value, float y_value, float z_value = 0) : x(x_value), y(y_value), z(z_value) {}
    // Explicit, so that a Vec2 does not become a Vec3 unnoticed with z at 0.
    constexpr explicit Vec3(Vec2 v, float z_value = 0) : x(v.x), y(v.y), z(z_value) {}

    constexpr Vec2 XY() const { return {x, y}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vec3&) const = default;
    static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
};

// Linear colour with straight alpha, each channel 0..1.
struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    constexpr bool operator==(const Color&) const = default;
    // Channels are blended separately, without weighting by alpha. Halfway from White to Clear is
    // 0.5 in all four, so the colour darkens as it fades.
    static constexpr Color Lerp(Color p, Color q, float t) {
        return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
    }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // 0xRRGGBB or 0xRRGGBBAA written as in design tools.
    static constexpr Color Hex(unsigned rgb, float alpha = 1) {
        return {static_cast<float>((rgb >> 16) & 0xff) / 255.f, static_cast<float>((rgb >> 8) & 0xff) / 255.f,
                static_cast<float>(rgb & 0xff) / 255.f, alpha};
    }
};

// Axis-aligned rectangle: x, y is the minimum corner (y up), w and h the size.
struct Rect {
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;

    constexpr Vec2 Min() const { return {x, y}; }
    constexpr Vec2 Max() const { return {x + w, y + h}; }
    constexpr Vec2 Size() const { return {w, h}; }
    constexpr Vec2 Center() const { return {x + w / 2, y + h / 2}; }
    // Edges count as inside, which assumes w and h are not negative.
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    // Strict, unlike Contains: rectangles that only share an edge do not overlap, though a point
    // on that edge is inside both.
    constexpr bool Overlaps(const Rect& o) const {
        return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
    constexpr Rect Intersect(const Rect& o) const {
        float x0 = x > o.x ? x : o.x;
        float y0 = y > o.y ? y : o.y;
        float x1 = x + w < o.x + o.w ? x + w : o.x + o.w;
        float y1 = y + h < o.y + o.h ? y + h : o.y + o.h;
        // A gap on one axis clamps only that size to 0. For (0, 0, 10, 10) and (20, 0, 5, 5) the
        // result is (20, 0, 0, 5), so test both sizes for emptiness.
        return {x0, y0, x1 > x0 ? x1 - x0 : 0, y1 > y0 ? y1 - y0 : 0};
    }
    constexpr bool operator==(const Rect&) const = default;
};

// 2D affine transform: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine2 {
    // The defaults are the identity. (a, b) is where the unit x vector lands, (c, d) where the
    // unit y vector does.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    constexpr Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Leaves out the translation, as differences between points need: moving both ends does not
    // change the vector.
    constexpr Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }

    // this * o: apply o first, then this.
    constexpr Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }

    // Undoes the linear part, then the translation mapped through it: scale 2 with tx 6 becomes
    // scale 0.5 with tx -3. A determinant of exactly 0 has no inverse and yields the identity, so
    // callers get no failure signal.
    Affine2 Inverse() const {
        float det = a * d - b * c;
        if (det == 0) return {};
        float inv = 1 / det;
        return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    }

    static Affine2 Translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    // Scales first, then turns counter-clockwise (y up), then moves. With t (5, 0), 90 degrees and
    // scale (2, 1), the point (1, 0) lands at about (5, 2).
    static Affine2 TRS(Vec2 t, float rotation_degrees, Vec2 scale) {
        float radians = rotation_degrees * 3.14159265358979f / 180.f;
        float cs = std::cos(radians);
        float sn = std::sin(radians);
        return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, t.x, t.y};
    }

    // The axis-aligned box around `rect` once transformed (turned or sheared rects grow to hold it).
    Rect ApplyToBounds(const Rect& rect) const {
        const Vec2 corners[4] = {Apply(rect.Min()), Apply({rect.x + rect.w, rect.y}), Apply(rect.Max()),
                                 Apply({rect.x, rect.y + rect.h})};
        // Starting from a real corner and not from zero keeps the origin out of the box. Taking
        // minima and maxima also keeps sizes non-negative when the transform mirrors.
        Vec2 lo = corners[0];
        Vec2 hi = corners[0];
        for (const Vec2& corner : corners) {
            lo = {std::min(lo.x, corner.x), std::min(lo.y, corner.y)};
            hi = {std::max(hi.x, corner.x), std::max(hi.y, corner.y)};
        }
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
};

}  // namespace engine
