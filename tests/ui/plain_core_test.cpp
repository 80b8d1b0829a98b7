// A picture's plain middle draws as a fill instead of from its texture; that is only right where
// linear filtering reads nothing but plain pixels. Checked here by filtering on the CPU, pixel by
// pixel, for rects that stretch and shrink the picture as sliced cards do.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/sdl/plain_core.h"

namespace engine {
namespace {

// A white rounded square on clear with an anti-aliased rim, as the kit draws its cards' picture,
// or a ring (clear inside).
SDL_Surface* RoundedSquare(int side, float radius, bool ring) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // Distance outside the rounded square (negative inside).
            const float px = std::abs(static_cast<float>(x) + 0.5f - static_cast<float>(side) / 2);
            const float py = std::abs(static_cast<float>(y) + 0.5f - static_cast<float>(side) / 2);
            const float inner = static_cast<float>(side) / 2 - radius;
            const float dx = std::max(px - inner, 0.f);
            const float dy = std::max(py - inner, 0.f);
            float distance = std::sqrt(dx * dx + dy * dy) - radius;
            if (ring) distance = std::max(distance, -distance - static_cast<float>(side) / 6);
            const float alpha = std::clamp(0.5f - distance, 0.f, 1.f);
            const auto a = static_cast<Uint32>(std::lround(alpha * 255));
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
            row[x] = (a << 24) | 0xffffffu;
        }
    }
    return surface;
}

Uint32 PixelAt(const SDL_Surface* surface, int x, int y) {
    x = std::clamp(x, 0, surface->w - 1);
    y = std::clamp(y, 0, surface->h - 1);
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                           y * surface->pitch)[x];
}

// Whether every picture pixel linear filtering reads at this output pixel's centre is `value`.
bool ReadsOnly(const SDL_Surface* surface, const PixelBox& rect, const PixelBox& source, int ox, int oy,
               Uint32 value) {
    const double u = source.x0 + (ox + 0.5 - rect.x0) * (source.x1 - source.x0) / (rect.x1 - rect.x0);
    const double v = source.y0 + (oy + 0.5 - rect.y0) * (source.y1 - source.y0) / (rect.y1 - rect.y0);
    const int x0 = static_cast<int>(std::floor(u - 0.5));
    const int y0 = static_cast<int>(std::floor(v - 0.5));
    for (int y = y0; y <= y0 + 1; ++y) {
        for (int x = x0; x <= x0 + 1; ++x) {
            if (PixelAt(surface, x, y) != value) return false;
        }
    }
    return true;
}

TEST(PlainCore, FoundAsACrossOfBandsInARoundedSquareAndClearInARing) {
    SDL_Surface* card = RoundedSquare(130, 64, false);
    const std::optional<PlainCore> core = FindPlainCore(card);
    ASSERT_TRUE(core);
    EXPECT_EQ(core->color, (Tint{255, 255, 255, 255}));
    ASSERT_GE(core->count, 4u);
    for (std::size_t i = 0; i < core->count; ++i) {
        const PixelBox& area = core->areas[i];
        // Every pixel of every area is the plain colour, and each holds the centre.
        for (int y = static_cast<int>(area.y0); y < static_cast<int>(area.y1); ++y)
            for (int x = static_cast<int>(area.x0); x < static_cast<int>(area.x1); ++x)
                ASSERT_EQ(PixelAt(card, x, y), 0xffffffffu) << x << "," << y;
        EXPECT_TRUE(area.Contains({65, 65, 66, 66}));
    }
    // Shortened bands are wider: the widest column band spans far more than the flat middle.
    float widest = 0;
    for (std::size_t i = 0; i < core->count; ++i)
        widest = std::max(widest, core->areas[i].x1 - core->areas[i].x0);
    EXPECT_GT(widest, 10.f);
    SDL_FreeSurface(card);

    SDL_Surface* ring = RoundedSquare(128, 64, true);
    const std::optional<PlainCore> clear = FindPlainCore(ring);
    ASSERT_TRUE(clear);
    EXPECT_EQ(clear->color.a, 0);
    SDL_FreeSurface(ring);

    EXPECT_FALSE(FindPlainCore(nullptr));
}

TEST(PlainCore, ThePlainPartOfARectReadsOnlyPlainPixelsAndIsNotNeedlesslySmall) {
    SDL_Surface* card = RoundedSquare(130, 64, false);
    const std::optional<PlainCore> core = FindPlainCore(card);
    ASSERT_TRUE(core);
    struct Case {
        const char* what;
        PixelBox rect;         // output pixels
        PixelBox source;       // picture pixels at its edges
        std::size_t at_least;  // plain output pixels in the best part
    };
    // Along a card's stretched edges nearly everything is plain: at most the outermost rows are not.
    const Case cases[] = {
        {"a card's top edge: the flat middle stretched long, its rows shrunk",
         {42, 500, 498, 518},
         {63.7f, 0, 66.3f, 63.7f},
         456 * 16},
        {"a side edge", {24, 518, 42, 867}, {0, 63.7f, 63.7f, 66.3f}, 16 * 349},
        {"the whole picture shrunk", {10, 10, 50, 50}, {0, 0, 130, 130}, 1},
        {"the whole picture grown", {0, 0, 400, 400}, {0, 0, 130, 130}, 1},
        {"a corner, little plain", {0, 0, 18, 18}, {0, 0, 64, 64}, 0},
    };
    for (const Case& c : cases) {
        std::size_t plain_pixels = 0;
        for (std::size_t i = 0; i < core->count; ++i) {
            const PixelBox part = PlainPart(c.rect, c.source, core->areas[i]);
            if (part.Empty()) continue;
            EXPECT_TRUE(c.rect.Contains(part)) << c.what;
            for (int y = static_cast<int>(part.y0); y < static_cast<int>(part.y1); ++y) {
                for (int x = static_cast<int>(part.x0); x < static_cast<int>(part.x1); ++x) {
                    ASSERT_TRUE(ReadsOnly(card, c.rect, c.source, x, y, 0xffffffffu))
                        << c.what << ": output pixel " << x << "," << y;
                }
            }
            plain_pixels =
                std::max(plain_pixels, static_cast<std::size_t>((part.x1 - part.x0) * (part.y1 - part.y0)));
        }
        EXPECT_GE(plain_pixels, c.at_least) << c.what;
    }
    // A picture drawn mirrored has no plain part here.
    EXPECT_TRUE(PlainPart({0, 0, 100, 100}, {130, 0, 0, 130}, core->areas[0]).Empty());
    SDL_FreeSurface(card);
}

TEST(PlainCore, TintedRoundsToTheNearestLevel) {
    struct Case {
        Tint picture;
        Tint tint;
        Tint shown;
    };
    const Case cases[] = {
        {{255, 255, 255, 255}, {12, 200, 99, 140}, {12, 200, 99, 140}},  // white takes the tint as it is
        {{0, 0, 0, 64}, {255, 255, 255, 64}, {0, 0, 0, 16}},             // 64 * 64 / 255 = 16.06
        {{128, 1, 254, 255}, {128, 255, 128, 255}, {64, 1, 127, 255}},   // 64.25, 1, 127.498
    };
    for (const Case& c : cases) {
        const Tint shown = Tinted(c.picture, c.tint);
        EXPECT_EQ(shown.r, c.shown.r);
        EXPECT_EQ(shown.g, c.shown.g);
        EXPECT_EQ(shown.b, c.shown.b);
        EXPECT_EQ(shown.a, c.shown.a);
    }
}

}  // namespace
}  // namespace engine
