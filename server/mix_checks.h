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

// The empty ring round the picture: pixels from the nearest side to the first one with alpha above 8.
int ClearBorder(const Image& picture);

// How sharp the picture's edges are, whatever their colours: over each run of three pixels across an
// edge (luminance over mid grey), the energy of the one-pixel steps against that of the two-pixel step,
// 2 * sum(d1^2) / sum(d2^2). An edge drawn within one pixel scores 1, within two 2/3, within four
// about 0.57: a drawing enlarged from a small bitmap or blurred scores well under the same drawing
// drawn sharp at that size, and recolouring (which changes contrast, not width) does not move it.
double Sharpness(const Image& picture);

// A mix and what it is judged against, all drawn at the same size: its two ingredients alone, and the
// mix drawn without what each of them brings (MixComposer's Leave).
struct MixPictures {
    Image mix, left, right, without_left, without_right;
};

// The limits, and why they are what they are (the mix_check tool prints what the mixes score).
struct MixLimits {
    // At least this share of cells must differ from each ingredient: the two most alike base emojis
    // (the slightly smiling face and the one with a tear) differ in 0.049 of the square at 128 pixels.
    double min_changed = 0.05;
    // Each ingredient must change at least this share of the square: taking it out of the mix must
    // show, so a piece that is covered, empty or drawn off the picture is caught. 0.02 is 11 cells, a
    // mouth or a small badge.
    double min_shown = 0.02;
    // The empty ring, as a share of the side: mixes are fitted with room to spare.
    double min_border = 0.03;
    // Sharpness at least this share of the duller ingredient's. Vector mixes score 0.95 to 1.1 of it;
    // the same drawing enlarged four times from a bitmap, or blurred by two pixels, well under 0.8.
    double min_sharpness = 0.8;
};

// The faults found, in words; empty for a good mix.
std::vector<std::string> CheckMix(const MixPictures& pictures, const MixLimits& limits = {});

}  // namespace services
