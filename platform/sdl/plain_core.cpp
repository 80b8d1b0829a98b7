/*
 * Finds rects of uniform colour around a picture's centre and works out which output pixels can be
 * drawn from them without sampling anything else. FindPlainCore scans the surface once, growing
 * bands out from the centre column and then the centre row. PlainPart later maps one of those
 * rects through a draw's source-to-output scaling, one axis at a time, and Tinted gives the colour
 * to fill it with. Nothing is kept between calls.
 */
#include "platform/sdl/plain_core.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// A safety margin in picture pixels, so that rounding in the driver's texture coordinates can
// never reach a pixel outside the plain part.
constexpr double kMargin = 1.0 / 64;

// Reads a borrowed surface without bounds checks, so callers keep coordinates inside it, hold the
// lock while reading and pass only 32-bit pixels.
class Pixels {
  public:
    explicit Pixels(const SDL_Surface* surface) : surface_(surface) {}
    Uint32 At(int x, int y) const {
        // The pitch counts bytes and may include row padding, so the row is found in bytes before
        // the cast to pixels.
        const auto* row =
            static_cast<const Uint8*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch;
        return reinterpret_cast<const Uint32*>(row)[x];
    }
    bool ColumnIs(int x, int y0, int y1, Uint32 value) const {
        for (int y = y0; y < y1; ++y) {
            if (At(x, y) != value) return false;
        }
        return true;
    }
    bool RowIs(int y, int x0, int x1, Uint32 value) const {
        for (int x = x0; x < x1; ++x) {
            if (At(x, y) != value) return false;
        }
        return true;
    }

  private:
    const SDL_Surface* surface_;
};

// The first and one-past-the-last output pixel along one axis whose centres sample `area` safely.
void PlainSpan(float rect0, float rect1, float source0, float source1, float area0, float area1, float& out0,
               float& out1) {
    // Dividing by scale relies on PlainPart having turned away empty rects and a zero or backwards
    // source. For example, source 0..32 shown over rect 0..64 gives scale 0.5, and area 8..24 then
    // yields output pixels 17..47: pixel 17 samples 8.75, while pixel 16 would sample 8.25, too
    // near the edge.
    const double scale = (static_cast<double>(source1) - source0) / (static_cast<double>(rect1) - rect0);
    // Pixel p's centre (p + 0.5) samples source0 + (p + 0.5 - rect0) * scale.
    const double first = (area0 + 0.5 + kMargin - source0) / scale + rect0 - 0.5;
    const double last = (area1 - 0.5 - kMargin - source0) / scale + rect0 - 0.5;
    // An area too thin gives a reversed span: at 1:1, area 5..6 yields 6..5, which PlainPart turns
    // into an empty box.
    out0 = static_cast<float>(std::max<double>(rect0, std::ceil(first)));
    out1 = static_cast<float>(std::min<double>(rect1, std::floor(last) + 1));
}

}  // namespace

std::optional<PlainCore> FindPlainCore(SDL_Surface* surface) {
    if (!surface || surface->w < 3 || surface->h < 3) return std::nullopt;
    // One known 32-bit layout lets whole pixels be compared as integers and split by fixed shifts.
    SDL_Surface* source = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                              ? surface
                              : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!source) return std::nullopt;
    SDL_LockSurface(source);
    const Pixels pixels(source);
    const int w = source->w;
    const int h = source->h;
    const int cx = w / 2;
    const int cy = h / 2;
    // The match is exact and includes alpha, so clear pixels with different hidden colours count
    // as different.
    const Uint32 value = pixels.At(cx, cy);
    PlainCore core;
    core.color = {static_cast<std::uint8_t>((value >> 16) & 0xff),
                  static_cast<std::uint8_t>((value >> 8) & 0xff), static_cast<std::uint8_t>(value & 0xff),
                  static_cast<std::uint8_t>(value >> 24)};
    // The run of the centre column, then as many whole columns of it (shortened at both ends by
    // each step in turn) as sit beside it; the same across the centre row.
    constexpr int kShorter[] = {0, 1, 2, 4, 8};
    const auto add = [&core](int x0, int y0, int x1, int y1) {
        const PixelBox area{static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1),
                            static_cast<float>(y1)};
        // Five steps on two axes make at most 10 areas, exactly kMaxAreas; with a longer kShorter,
        // later bands would be dropped.
        if (area.Empty() || core.count == PlainCore::kMaxAreas) return;
        for (std::size_t i = 0; i < core.count; ++i) {
            // Short runs clamp several steps to the same band, so repeats are skipped.
            if (core.areas[i] == area) return;
        }
        core.areas[core.count++] = area;
    };
    {
        int top = cy;
        int bottom = cy + 1;
        while (top > 0 && pixels.At(cx, top - 1) == value) --top;
        while (bottom < h && pixels.At(cx, bottom) == value) ++bottom;
        for (int shorter : kShorter) {
            // Clamping keeps the centre row in the band: with cy 16 and a run of 14..19,
            // shortening by 4 gives 16..17 rather than a reversed range.
            const int y0 = std::min(top + shorter, cy);
            const int y1 = std::max(bottom - shorter, cy + 1);
            int x0 = cx;
            int x1 = cx + 1;
            while (x0 > 0 && pixels.ColumnIs(x0 - 1, y0, y1, value)) --x0;
            while (x1 < w && pixels.ColumnIs(x1, y0, y1, value)) ++x1;
            add(x0, y0, x1, y1);
        }
    }
    {
        int left = cx;
        int right = cx + 1;
        while (left > 0 && pixels.At(left - 1, cy) == value) --left;
        while (right < w && pixels.At(right, cy) == value) ++right;
        for (int shorter : kShorter) {
            const int x0 = std::min(left + shorter, cx);
            const int x1 = std::max(right - shorter, cx + 1);
            int y0 = cy;
            int y1 = cy + 1;
            while (y0 > 0 && pixels.RowIs(y0 - 1, x0, x1, value)) --y0;
            while (y1 < h && pixels.RowIs(y1, x0, x1, value)) ++y1;
            add(x0, y0, x1, y1);
        }
    }
    SDL_UnlockSurface(source);
    // Only the converted copy is freed; the caller keeps its own surface.
    if (source != surface) SDL_FreeSurface(source);
    return core;
}

PixelBox PlainPart(const PixelBox& rect, const PixelBox& source, const PixelBox& area) {
    if (rect.Empty() || source.x1 <= source.x0 || source.y1 <= source.y0) return {};
    PixelBox part;
    PlainSpan(rect.x0, rect.x1, source.x0, source.x1, area.x0, area.x1, part.x0, part.x1);
    PlainSpan(rect.y0, rect.y1, source.y0, source.y1, area.y0, area.y1, part.y0, part.y1);
    if (part.Empty()) return {};
    return part;
}

Tint Tinted(Tint picture, Tint tint) {
    const auto times = [](std::uint8_t a, std::uint8_t b) {
        // 255 leaves a channel unchanged; 200 times 128 gives 100.39, stored as 100.
        return static_cast<std::uint8_t>(std::lround(static_cast<double>(a) * b / 255.0));
    };
    return {times(picture.r, tint.r), times(picture.g, tint.g), times(picture.b, tint.b),
            times(picture.a, tint.a)};
}

}  // namespace engine
