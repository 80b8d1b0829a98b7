#include "server/mix_checks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace services {
namespace {

constexpr int kCells = 24;

float Alpha(const Image& picture, std::size_t pixel) {
    return picture.rgba[pixel * 4 + 3] / 255.0f;
}

// Channel c of the pixel over a background of level `back` (0..1).
float Over(const Image& picture, std::size_t pixel, int c, float back) {
    const float alpha = Alpha(picture, pixel);
    return picture.rgba[pixel * 4 + c] / 255.0f * alpha + back * (1 - alpha);
}

// A number with three decimals.
std::string Fixed(double value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.3f", value);
    return text;
}

}  // namespace

double ChangedShare(const Image& a, const Image& b) {
    if (a.width != b.width || a.height != b.height || a.Empty()) return 1.0;
    int changed = 0;
    for (int cy = 0; cy < kCells; ++cy) {
        for (int cx = 0; cx < kCells; ++cx) {
            const int x0 = cx * a.width / kCells, x1 = (cx + 1) * a.width / kCells;
            const int y0 = cy * a.height / kCells, y1 = (cy + 1) * a.height / kCells;
            std::array<double, 3> mean_a{}, mean_b{};
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    const std::size_t pixel = static_cast<std::size_t>(y) * a.width + x;
                    for (int c = 0; c < 3; ++c) {
                        mean_a[c] += Over(a, pixel, c, 1);
                        mean_b[c] += Over(b, pixel, c, 1);
                    }
                }
            }
            const double count = std::max(1, (x1 - x0) * (y1 - y0));
            double most = 0;
            for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(mean_a[c] - mean_b[c]) / count);
            changed += most > 0.12;
        }
    }
    return static_cast<double>(changed) / (kCells * kCells);
}

double Presence(const Image& ingredient, const Image& mix) {
    if (ingredient.width != mix.width || ingredient.height != mix.height || mix.Empty()) return 0;
    // Colours in 8 x 8 x 8 bins, weighted by opacity.
    std::vector<double> bins_a(512), bins_b(512);
    double mass_a = 0, mass_b = 0;
    long shared = 0, joined = 0;
    const std::size_t pixels = static_cast<std::size_t>(mix.width) * mix.height;
    for (std::size_t p = 0; p < pixels; ++p) {
        const float alpha_a = Alpha(ingredient, p), alpha_b = Alpha(mix, p);
        auto bin = [p](const Image& image) {
            return (image.rgba[p * 4] >> 5) * 64 + (image.rgba[p * 4 + 1] >> 5) * 8 + (image.rgba[p * 4 + 2] >> 5);
        };
        if (alpha_a > 0.5f) bins_a[static_cast<std::size_t>(bin(ingredient))] += alpha_a, mass_a += alpha_a;
        if (alpha_b > 0.5f) bins_b[static_cast<std::size_t>(bin(mix))] += alpha_b, mass_b += alpha_b;
        shared += alpha_a > 0.5f && alpha_b > 0.5f;
        joined += alpha_a > 0.5f || alpha_b > 0.5f;
    }
    if (mass_a == 0 || mass_b == 0) return 0;
    double colours = 0;
    for (std::size_t i = 0; i < bins_a.size(); ++i) colours += std::min(bins_a[i] / mass_a, bins_b[i] / mass_b);
    const double shape = joined == 0 ? 0 : static_cast<double>(shared) / static_cast<double>(joined);
    return std::max(colours, shape);
}

int ClearBorder(const Image& picture) {
    int border = std::min(picture.width, picture.height) / 2;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4 + 3] <= 8) continue;
            border = std::min({border, x, y, picture.width - 1 - x, picture.height - 1 - y});
        }
    }
    return border;
}

double Sharpness(const Image& picture) {
    if (picture.Empty()) return 0;
    std::vector<float> level(static_cast<std::size_t>(picture.width) * picture.height);
    for (std::size_t p = 0; p < level.size(); ++p) {
        level[p] = 255 * (0.2126f * Over(picture, p, 0, 0.5f) + 0.7152f * Over(picture, p, 1, 0.5f) +
                          0.0722f * Over(picture, p, 2, 0.5f));
    }
    double squares = 0, sum = 0;
    auto step = [&](std::size_t a, std::size_t b) {
        const double d = std::abs(level[a] - level[b]);
        if (d < 2) return;  // the gentle slopes of gradients are not edges
        squares += d * d;
        sum += d;
    };
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const std::size_t p = static_cast<std::size_t>(y) * picture.width + x;
            if (x + 1 < picture.width) step(p, p + 1);
            if (y + 1 < picture.height) step(p, p + static_cast<std::size_t>(picture.width));
        }
    }
    return sum == 0 ? 0 : squares / sum;
}

std::vector<std::string> CheckMix(const Image& mix, const Image& left, const Image& right, const MixLimits& limits) {
    std::vector<std::string> faults;
    const Image* ingredients[2] = {&left, &right};
    const char* sides[2] = {"left", "right"};
    for (int k = 0; k < 2; ++k) {
        const double changed = ChangedShare(mix, *ingredients[k]);
        if (changed < limits.min_changed)
            faults.push_back(std::string("differs from the ") + sides[k] + " emoji in only " + Fixed(changed) +
                             " of the square (at least " + Fixed(limits.min_changed) + ")");
        const double presence = Presence(*ingredients[k], mix);
        if (presence < limits.min_presence)
            faults.push_back(std::string("shows too little of the ") + sides[k] + " emoji: " + Fixed(presence) +
                             " (at least " + Fixed(limits.min_presence) + ")");
    }
    const int border = ClearBorder(mix);
    if (border < limits.min_border * mix.width)
        faults.push_back("reaches " + std::to_string(border) + " pixels from a side (keep " +
                         Fixed(limits.min_border * mix.width) + " clear)");
    const double sharp = Sharpness(mix);
    const double duller = std::min(Sharpness(left), Sharpness(right));
    if (sharp < limits.min_sharpness * duller)
        faults.push_back("is blurred: sharpness " + Fixed(sharp) + " against " + Fixed(duller) +
                         " of its duller ingredient drawn at the same size");
    return faults;
}

}  // namespace services
