#pragma once

#include "platform/services/image.h"

#include <string>
#include <vector>

namespace services {

// Measures that tell a designed mix from a bad one. Every picture is a square of straight-alpha RGBA;
// the mix and its two ingredients (the base emojis drawn alone) are compared at the same size.

// The share of the square that looks different: the picture is cut into 24 x 24 cells, each cell's
// mean colour over white is compared, and a cell counts when a channel moved by more than 12 %.
// Cells, not pixels, so that a drawing moved or scaled by a few pixels does not count as new.
double ChangedShare(const Image& a, const Image& b);

// How much of an ingredient shows in a mix: the larger of the two
// - colours: the overlap of the two pictures' colour histograms (each as shares of its own pixels),
// - shape: the overlap of their silhouettes (shared / joined area of pixels more than half opaque).
double Presence(const Image& ingredient, const Image& mix);

// The empty ring round the picture: pixels from the nearest side to the first one with alpha above 8.
int ClearBorder(const Image& picture);

// How steep the picture's edges are: over the luminance (over mid grey) of neighbouring pixels,
// sum(d^2) / sum(|d|), in levels of 255. A step of height h drawn over w pixels gives h / w, so a
// drawing enlarged from a small bitmap or blurred scores a fraction of the same drawing drawn sharp.
double Sharpness(const Image& picture);

// The thresholds, and why they are what they are (measured over the base emojis and all mixes).
struct MixLimits {
    // At least this share of cells must differ from each ingredient. The two most alike base emojis
    // that are still told apart (the grinning faces, whose eyes alone differ) differ by more.
    double min_changed = 0.05;
    // Each ingredient must show at least this much. Unrelated base emojis score lower in a mix.
    double min_presence = 0.25;
    // The empty ring, as a share of the side: mixes are fitted with room to spare.
    double min_border = 0.03;
    // Sharpness at least this share of the duller ingredient's, both drawn at the same size.
    double min_sharpness = 0.8;
};

// The faults found, in words; empty for a good mix.
std::vector<std::string> CheckMix(const Image& mix, const Image& left, const Image& right,
                                  const MixLimits& limits = {});

}  // namespace services
