/*
 * Measures a mixed picture against its two ingredients and against versions drawn without one of
 * them, and words each missed limit as a sentence. CheckMix drives the three measures: the share
 * of the square that differs, the clear margin and the edge sharpness. The two that compare
 * colours first flatten transparency onto a plain background, while the margin reads alpha
 * directly. Nothing is kept between calls.
 */
#include "server/mix_checks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace services {
namespace {

// Cells along each side of the comparison grid, so a share moves in steps of 1/576.
constexpr int kCells = 24;

// The picture over a plain background of level `back` (0..255), channel by channel, as 8.8 fixed
// point. The measures run over every pixel of thousands of mixes, in unoptimised sanitizer builds too,
// so they read plain arrays.
std::vector<std::uint32_t> OverBackground(const Image& picture, std::uint32_t back) {
    const std::size_t pixels = static_cast<std::size_t>(picture.width) * picture.height;
    std::vector<std::uint32_t> out(pixels * 3);
    const std::uint8_t* in = picture.rgba.data();
    std::uint32_t* to = out.data();
    for (std::size_t p = 0; p < pixels; ++p, in += 4, to += 3) {
        const std::uint32_t alpha = in[3];
        // Multiplying by 256 before dividing keeps the fraction: colour 100 at alpha 128 over 255
        // gives 45185 * 256 / 255 = 45362, about 177.2. The largest product, 255 * 255 * 256, fits
        // in 32 bits.
        for (int c = 0; c < 3; ++c) to[c] = (in[c] * alpha + back * (255 - alpha)) * 256 / 255;
    }
    return out;
}

// A number with three decimals.
std::string Fixed(double value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.3f", value);
    return text;
}

}  // namespace

// Compares mean colours cell by cell, so a shift of fine detail inside a cell hardly counts.
// Pictures of different sizes, or an empty one, count as wholly changed.
double ChangedShare(const Image& a, const Image& b) {
    if (a.width != b.width || a.height != b.height || a.Empty()) return 1.0;
    const std::vector<std::uint32_t> over_a = OverBackground(a, 255), over_b = OverBackground(b, 255);
    int changed = 0;
    for (int cy = 0; cy < kCells; ++cy) {
        for (int cx = 0; cx < kCells; ++cx) {
            // Each cell ends where the next begins, so no pixel is missed or counted twice. At
            // width 100 the cells are 4 or 5 pixels wide: cell 0 covers 0 to 3, cell 5 covers 20
            // to 24.
            const int x0 = cx * a.width / kCells, x1 = (cx + 1) * a.width / kCells;
            const int y0 = cy * a.height / kCells, y1 = (cy + 1) * a.height / kCells;
            std::int64_t sum_a[3] = {0, 0, 0}, sum_b[3] = {0, 0, 0};
            for (int y = y0; y < y1; ++y) {
                const std::size_t row = (static_cast<std::size_t>(y) * a.width + x0) * 3;
                const std::uint32_t* pa = over_a.data() + row;
                const std::uint32_t* pb = over_b.data() + row;
                for (int x = x0; x < x1; ++x, pa += 3, pb += 3) {
                    sum_a[0] += pa[0], sum_a[1] += pa[1], sum_a[2] += pa[2];
                    sum_b[0] += pb[0], sum_b[1] += pb[1], sum_b[2] += pb[2];
                }
            }
            // Below 24 pixels a side some cells hold no pixels; the 1 avoids dividing by zero and
            // such a cell counts as unchanged. The factor 255 * 256 brings the means to 0..1.
            const double count = std::max(1, (x1 - x0) * (y1 - y0)) * 255.0 * 256.0;
            double most = 0;
            for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(static_cast<double>(sum_a[c] - sum_b[c])) / count);
            // One channel is enough: its mean must move by more than 0.12, about 31 levels of 255.
            changed += most > 0.12;
        }
    }
    return static_cast<double>(changed) / (kCells * kCells);
}

// Finds the smallest distance from a visible pixel to a side. It starts at half the shorter side,
// which is also the answer for a fully transparent picture.
int ClearBorder(const Image& picture) {
    int border = std::min(picture.width, picture.height) / 2;
    const std::uint8_t* alpha = picture.rgba.data() + 3;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x, alpha += 4) {
            // Nearly transparent pixels, alpha 8 or less, do not count as reaching the border.
            if (*alpha <= 8) continue;
            // In a 128 by 128 picture a pixel at (10, 40) has distances 10, 40, 117 and 87, so the
            // border is at most 10.
            border = std::min({border, x, y, picture.width - 1 - x, picture.height - 1 - y});
        }
    }
    return border;
}

// A hard step such as 0, 0, 100 scores 2 and an even ramp 0, 50, 100 scores 1, so blurring an edge
// lowers the result. The mid-grey background lets both black and white shapes show an edge at
// their outline.
double Sharpness(const Image& picture) {
    if (picture.Empty()) return 0;
    const std::vector<std::uint32_t> over = OverBackground(picture, 128);
    std::vector<float> level(static_cast<std::size_t>(picture.width) * picture.height);
    const std::uint32_t* in = over.data();
    for (std::size_t p = 0; p < level.size(); ++p, in += 3)
        level[p] = (0.2126f * static_cast<float>(in[0]) + 0.7152f * static_cast<float>(in[1]) +
                    0.0722f * static_cast<float>(in[2])) / 256.0f;
    // Steps to the next pixel against steps over two pixels, where there is an edge at all.
    double near = 0, far = 0;
    const float* l = level.data();
    auto edge = [&](std::size_t a, std::size_t b, std::size_t c) {
        const double across = l[c] - l[a];
        // The test looks at the two ends only, so a one-pixel line such as 0, 100, 0 is skipped
        // too.
        if (std::abs(across) < 4) return;  // flat, or the gentle slope of a gradient
        const double first = l[b] - l[a], second = l[c] - l[b];
        near += first * first + second * second;
        far += across * across;
    };
    const std::size_t w = static_cast<std::size_t>(picture.width);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const std::size_t p = static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x);
            if (x + 2 < picture.width) edge(p, p + 1, p + 2);
            if (y + 2 < picture.height) edge(p, p + w, p + 2 * w);
        }
    }
    // Without a single edge there is nothing to divide by, and the picture scores 0.
    return far == 0 ? 0 : 2 * near / far;
}

// Runs every check even after one fails, so the list can hold several faults; an empty list means
// the mix passed.
std::vector<std::string> CheckMix(const MixPictures& pictures, const MixLimits& limits) {
    std::vector<std::string> faults;
    const Image& mix = pictures.mix;
    const Image* ingredients[2] = {&pictures.left, &pictures.right};
    const Image* without[2] = {&pictures.without_left, &pictures.without_right};
    const char* sides[2] = {"left", "right"};
    for (int k = 0; k < 2; ++k) {
        const double changed = ChangedShare(mix, *ingredients[k]);
        if (changed < limits.min_changed)
            faults.push_back(std::string("differs from the ") + sides[k] + " emoji in only " + Fixed(changed) +
                             " of the square (at least " + Fixed(limits.min_changed) + ")");
        // A small change when an ingredient is left out means that ingredient is barely visible in
        // the mix.
        const double shown = ChangedShare(mix, *without[k]);
        if (shown < limits.min_shown)
            faults.push_back(std::string("shows too little of the ") + sides[k] + " emoji: without it " +
                             Fixed(shown) + " of the square changes (at least " + Fixed(limits.min_shown) + ")");
    }
    const int border = ClearBorder(mix);
    // The limit is a fraction of the width: 0.05 at width 128 asks for 6.4 pixels, so 6 fails and
    // 7 passes.
    if (border < limits.min_border * mix.width)
        faults.push_back("reaches " + std::to_string(border) + " pixels from a side (keep " +
                         Fixed(limits.min_border * mix.width) + " clear)");
    const double sharp = Sharpness(mix);
    // Measuring against the duller ingredient keeps a mix from failing merely because one emoji is
    // softly drawn.
    const double duller = std::min(Sharpness(pictures.left), Sharpness(pictures.right));
    if (sharp < limits.min_sharpness * duller)
        faults.push_back("is blurred: sharpness " + Fixed(sharp) + " against " + Fixed(duller) +
                         " of its duller ingredient drawn at the same size");
    return faults;
}

}  // namespace services
