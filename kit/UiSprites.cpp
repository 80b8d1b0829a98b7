/*
 * Draws the kit's sprites in code and hands them out as engine sprites. Each shape is a signed
 * distance in pixels, negative inside; shapes are joined with min, intersected with max, and cut
 * out with max against a negated distance. Paint samples such a function at each pixel, and
 * Coverage turns the distance into alpha. GetUiSprite draws a sprite when it is first asked for
 * and keeps it for as long as the same texture store is active, while DrawUiSprite returns bare
 * pixels and needs no store.
 */
#include "kit/UiSprites.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
#include <initializer_list>

namespace kit {
namespace {

using engine::Vec2;

constexpr float kPi = 3.14159265358979f;
constexpr int kGlyphPixels = 128;
// Counts on SpinnerRing being the last enumerator: a sprite added after it would index past the
// end of the cache's array.
constexpr int kSpriteCount = static_cast<int>(UiSprite::SpinnerRing) + 1;

float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

float Circle(Vec2 p, Vec2 c, float r) {
    return (p - c).Length() - r;
}

// `half` includes the rounded corners: the box is shrunk by `r` and the distance then grown by it.
// With half {40, 32} and r 12, a point 50 right of the centre has qx 22 and qy -20, so it lies 22
// - 12 = 10 outside.
float RoundedBox(Vec2 p, Vec2 c, Vec2 half, float r) {
    float qx = std::fabs(p.x - c.x) - half.x + r;
    float qy = std::fabs(p.y - c.y) - half.y + r;
    // In double, where the squares are exact: the same float as std::hypot gives, without its
    // overflow care (these are pixel distances), which made it most of drawing the sprites at start.
    const double ox = std::max(qx, 0.f);
    const double oy = std::max(qy, 0.f);
    const auto outside = static_cast<float>(std::sqrt(ox * ox + oy * oy));
    return outside + std::min(std::max(qx, qy), 0.f) - r;
}

// Measures to the nearest point of the segment from `a` to `b`; the clamp gives the round ends.
// The two points must differ, or the division is by zero.
float Capsule(Vec2 p, Vec2 a, Vec2 b, float r) {
    Vec2 pa = p - a;
    Vec2 ba = b - a;
    float h = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.f, 1.f);
    return (pa - ba * h).Length() - r;
}

// Distance to a closed polygon, negative inside.
float Polygon(Vec2 p, std::initializer_list<Vec2> points) {
    const Vec2* v = points.begin();
    std::size_t n = points.size();
    // Stays a squared distance through the loop, so one square root at the end is enough.
    float d = Dot(p - v[0], p - v[0]);
    float sign = 1;
    for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        Vec2 e = v[j] - v[i];
        Vec2 w = p - v[i];
        Vec2 b = w - e * std::clamp(Dot(w, e) / Dot(e, e), 0.f, 1.f);
        d = std::min(d, Dot(b, b));
        // Each edge that crosses the point's horizontal line on one side of it flips the sign, so
        // an odd number of crossings means inside. Pairing >= with < counts a corner shared by two
        // edges once, and testing for all true or all false lets the points run in either
        // direction.
        bool c1 = p.y >= v[i].y;
        bool c2 = p.y < v[j].y;
        bool c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
    }
    return sign * std::sqrt(d);
}

// Ten corners 36 degrees apart, outer and inner in turn. As y grows downwards, starting at -90
// degrees puts the first tip at the top.
float Star(Vec2 p, Vec2 c, float outer, float inner) {
    std::array<Vec2, 10> v;
    for (int i = 0; i < 10; ++i) {
        float angle = -kPi / 2 + static_cast<float>(i) * kPi / 5;
        float r = i % 2 == 0 ? outer : inner;
        v[static_cast<std::size_t>(i)] = {c.x + r * std::cos(angle), c.y + r * std::sin(angle)};
    }
    return Polygon(p, {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]});
}

// Turns the sample point about `c`, not the shape, so the drawn shape appears turned the opposite
// way, anticlockwise on screen for positive degrees.
float Rotated(Vec2 p, Vec2 c, float degrees, const std::function<float(Vec2)>& shape) {
    float a = degrees * kPi / 180;
    Vec2 d = p - c;
    Vec2 q{d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a)};
    return shape(c + q);
}

// Pixel coverage of a shape at signed distance `d` (one pixel of anti-aliasing).
float Coverage(float d) {
    // A pixel centre right on the edge gets 0.5; half a pixel further in gives 1, half a pixel
    // further out 0.
    return std::clamp(0.5f - d, 0.f, 1.f);
}

float Smoothstep(float edge0, float edge1, float x) {
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.f, 1.f);
    return t * t * (3 - 2 * t);
}

// Rows top to bottom, sampled at pixel centres, y growing downwards.
SpritePixels Paint(int width, int height, const std::function<engine::Color(Vec2)>& shade) {
    SpritePixels pixels{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height) * 4)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            engine::Color c = shade({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
            std::uint8_t* out = &pixels.rgba[static_cast<std::size_t>(y * width + x) * 4];
            // The clamp comes first, so a channel outside 0 to 1 saturates rather than wrapping
            // round in the byte; 0.5 becomes 128.
            auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
            out[0] = byte(c.r);
            out[1] = byte(c.g);
            out[2] = byte(c.b);
            out[3] = byte(c.a);
        }
    }
    return pixels;
}

// The shape lives in the alpha alone. The colour stays white even where alpha is 0, so filtering
// between neighbouring pixels brings in no dark rim.
SpritePixels Mask(const std::function<float(Vec2)>& distance) {
    return Paint(kGlyphPixels, kGlyphPixels, [&](Vec2 p) { return engine::Color{1, 1, 1, Coverage(distance(p))}; });
}

float PadlockShape(Vec2 p) {
    float body = RoundedBox(p, {64, 84}, {40, 32}, 12);
    // Taking fabs of a circle's distance makes a ring: radius 24 less 7 gives a band from 17 to
    // 31.
    float arch = std::fabs(Circle(p, {64, 50}, 24)) - 7;
    arch = std::max(arch, p.y - 54);  // the upper half only
    // The legs stand at 64 - 24 and 64 + 24 with the band's half width, so they carry the arch on
    // down into the body, whose top is at 84 - 32 = 52.
    float legs = std::min(Capsule(p, {40, 50}, {40, 60}, 7), Capsule(p, {88, 50}, {88, 60}, 7));
    float lock = std::min(body, std::min(arch, legs));
    float keyhole = std::min(Circle(p, {64, 78}, 8), RoundedBox(p, {64, 90}, {4, 10}, 2));
    return std::max(lock, -keyhole);
}

// A hand pointing up with its index finger; the folded fingers are drawn as separate rounded
// tips so the fist reads as a hand, not a lump.
struct Hand {
    float outline;  // the whole hand
    float creases;  // the lines between the folded fingers, inside the hand
};

Hand HandShape(Vec2 p) {
    float index = Capsule(p, {52, 14}, {52, 70}, 11);
    const Vec2 tips[3][2] = {{{71, 58}, {71, 78}}, {{87, 62}, {87, 80}}, {{102, 68}, {102, 84}}};
    const float radii[3] = {10, 9.5f, 8.5f};
    float folded = 1e9f;
    float creases = 1e9f;
    for (int i = 0; i < 3; ++i) {
        float tip = Capsule(p, tips[i][0], tips[i][1], radii[i]);
        folded = std::min(folded, tip);
        // Only the rounded top of each tip shows as a line, a little way down its sides: below
        // that the palm carries on.
        float crease = std::fabs(tip) - 2.5f;
        crease = std::max(crease, p.y - (tips[i][0].y + 8));
        creases = std::min(creases, crease);
    }
    float palm = RoundedBox(p, {76, 96}, {34, 24}, 18);
    float thumb = Capsule(p, {46, 100}, {28, 80}, 9.5f);
    float hand = std::min(std::min(index, folded), std::min(palm, thumb));
    // The max keeps the creases within the hand's outline.
    return {hand, std::max(creases, hand)};
}

float GearShape(Vec2 p) {
    Vec2 c{64, 64};
    float gear = Circle(p, c, 38);
    for (int i = 0; i < 8; ++i) {
        // A tooth reaches from 32 to 60 above the centre, so its root overlaps the disc of radius
        // 38 and leaves no gap.
        gear = std::min(gear, Rotated(p, c, static_cast<float>(i) * 45,
                                      [c](Vec2 q) { return RoundedBox(q, {c.x, c.y - 46}, {11, 14}, 4); }));
    }
    // The hole is cut after the teeth are joined on, so it goes through the finished wheel.
    return std::max(gear, -Circle(p, c, 15));
}

float HomeShape(Vec2 p) {
    // Subtracting 4 grows the triangle by 4 pixels and rounds its corners.
    float roof = Polygon(p, {{64, 14}, {116, 62}, {12, 62}}) - 4;
    float walls = RoundedBox(p, {64, 84}, {36, 30}, 6);
    float chimney = RoundedBox(p, {92, 32}, {7, 16}, 2);
    float house = std::min(std::min(roof, walls), chimney);
    // The door runs from 78 to 118, past the walls' bottom at 114, so the cut is open at the
    // floor.
    float door = RoundedBox(p, {64, 98}, {12, 20}, 5);
    return std::max(house, -door);
}

float CloseShape(Vec2 p) {
    return std::min(Capsule(p, {36, 36}, {92, 92}, 10), Capsule(p, {92, 36}, {36, 92}, 10));
}

float WifiShape(Vec2 p) {
    Vec2 c{64, 104};
    float shape = Circle(p, c, 10);
    // Three arcs in a 90-degree wedge that opens upwards, with round ends.
    for (float r : {32.f, 56.f, 80.f}) {
        // Bands 14 wide at radii 32, 56 and 80 leave gaps of 10 between them: the first ends at
        // 39, the second starts at 49.
        float arc = std::fabs(Circle(p, c, r)) - 7;
        Vec2 d = p - c;
        float angle = std::atan2(d.x, -d.y);  // 0 straight up
        if (std::fabs(angle) > kPi / 4) {
            // Beyond the wedge the nearest part of the arc is its end point, so measuring to that
            // point with the same half width draws the round cap.
            float side = angle > 0 ? kPi / 4 : -kPi / 4;
            Vec2 end{c.x + r * std::sin(side), c.y - r * std::cos(side)};
            arc = (p - end).Length() - 7;
        }
        shape = std::min(shape, arc);
    }
    return shape;
}

SpritePixels Draw(UiSprite which) {
    switch (which) {
        case UiSprite::Rounded: {
            // Two pixels of flat middle between the corners: all a sliced image stretches.
            int size = static_cast<int>(kRoundedPixels) * 2 + 2;
            float half = static_cast<float>(size) / 2;
            return Paint(size, size, [half](Vec2 p) {
                return engine::Color{1, 1, 1, Coverage(RoundedBox(p, {half, half}, {half, half}, kRoundedPixels))};
            });
        }
        case UiSprite::Shadow: {
            int size = static_cast<int>(kRoundedPixels + kShadowBlurPixels) * 2 + 2;
            float half = static_cast<float>(size) / 2;
            // The box is inset by the blur on each side, so the fade has room to reach 0 at the
            // sprite's edge. On the box's own edge d is 0 and alpha is 0.5.
            float box = half - kShadowBlurPixels;
            return Paint(size, size, [half, box](Vec2 p) {
                float d = RoundedBox(p, {half, half}, {box, box}, kRoundedPixels);
                return engine::Color{1, 1, 1, 1 - Smoothstep(-kShadowBlurPixels, kShadowBlurPixels, d)};
            });
        }
        case UiSprite::Star:
            return Mask([](Vec2 p) { return Star(p, {64, 68}, 56, 24) - 4; });
        case UiSprite::StarOutline:
            // A band 10 wide around the star's edge moved out by 2, so it covers from 3 inside
            // that star to 7 outside it.
            return Mask([](Vec2 p) { return std::fabs(Star(p, {64, 68}, 54, 23) - 2) - 5; });
        case UiSprite::Padlock:
            return Mask(PadlockShape);
        case UiSprite::HandPointer: {
            const engine::Color ink = engine::Color::Hex(0x2B2D42);
            return Paint(kGlyphPixels, kGlyphPixels, [ink](Vec2 p) {
                Hand hand = HandShape(p);
                // The silhouette is grown by 6 pixels for a dark rim, and its coverage becomes the
                // pixel's alpha.
                float outline = Coverage(hand.outline - 6);
                // Also keeps the division below from being by zero.
                if (outline <= 0) return engine::Color::Clear();
                // White's share of the colour, 0 in the rim and the creases. Dividing by the alpha
                // keeps the colour straight, not premultiplied; it cannot pass 1, as the grown
                // outline covers at least as much as the hand.
                float fill = Coverage(hand.outline) * (1 - Coverage(hand.creases)) / outline;
                return engine::Color{ink.r + (1 - ink.r) * fill, ink.g + (1 - ink.g) * fill,
                                     ink.b + (1 - ink.b) * fill, outline};
            });
        }
        case UiSprite::Gear:
            return Mask(GearShape);
        case UiSprite::Home:
            return Mask(HomeShape);
        case UiSprite::Close:
            return Mask(CloseShape);
        case UiSprite::Wifi:
            return Mask(WifiShape);
        case UiSprite::SpinnerRing:
            // Three quarters of a ring whose tail fades, so the turn reads at a glance.
            return Paint(kGlyphPixels, kGlyphPixels, [](Vec2 p) {
                Vec2 d = p - Vec2{64, 64};
                float ring = std::fabs(d.Length() - 52) - 8;
                float angle = std::atan2(d.x, -d.y);  // 0 up, growing clockwise
                if (angle < 0) angle += 2 * kPi;
                float along = angle / (2 * kPi);
                // The first quarter turn is empty; from there alpha climbs from 0.15 to 1 just
                // before the top. Half way round it is 0.15 + 0.85 / 3, about 0.43.
                float alpha = along < 0.25f ? 0 : 0.15f + 0.85f * (along - 0.25f) / 0.75f;
                return engine::Color{1, 1, 1, Coverage(ring) * alpha};
            });
    }
    // Reached for a value that matches no case: the pixels are empty.
    return {};
}

// The borders must match the sizes used in Draw: each spans a whole corner, with the shadow's blur
// margin, and leaves the two middle pixels to stretch. The other sprites are not sliced.
engine::SpriteBorder BorderOf(UiSprite which) {
    if (which == UiSprite::Rounded) return {kRoundedPixels, kRoundedPixels, kRoundedPixels, kRoundedPixels};
    if (which == UiSprite::Shadow) {
        float b = kRoundedPixels + kShadowBlurPixels;
        return {b, b, b, b};
    }
    return {};
}

// The sprites made in the texture store with this serial; an invalid entry has not been drawn yet.
struct Cache {
    std::uint64_t serial = 0;
    std::array<engine::Sprite, kSpriteCount> sprites;
};

}  // namespace

SpritePixels DrawUiSprite(UiSprite which) {
    return Draw(which);
}

// With no active texture store the result is an empty sprite and the cache is left alone, so a
// later call can still draw it.
engine::Sprite GetUiSprite(UiSprite which) {
    static Cache cache;
    engine::Textures* textures = engine::Textures::Active();
    if (!textures) return {};
    // Another serial means another store, so the sprites kept from the old one are dropped and
    // drawn again as they are asked for.
    if (cache.serial != textures->Serial()) {
        cache = Cache{};
        cache.serial = textures->Serial();
    }
    // A reference into the cache, so the new sprite and the border set on it below are kept for
    // later calls.
    engine::Sprite& sprite = cache.sprites[static_cast<std::size_t>(which)];
    if (!sprite.IsValid()) {
        SpritePixels pixels = Draw(which);
        sprite = textures->SpriteOf(textures->CreateRgba(pixels.width, pixels.height, pixels.rgba.data()),
                                    "kit-sprite");
        sprite.border = BorderOf(which);
    }
    return sprite;
}

}  // namespace kit
