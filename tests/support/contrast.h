#pragma once

#include <algorithm>
#include <cmath>

#include "platform/engine/math.h"

namespace test_support {

// Relative luminance of an sRGB colour (alpha ignored), as the accessibility guidance defines it.
inline float Luminance(engine::Color c) {
    auto linear = [](float channel) {
        return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

// From 1 (the same) to 21 (black on white); text wants 4.5, large text (48 units and up) 3.
inline float Contrast(engine::Color a, engine::Color b) {
    float la = Luminance(a);
    float lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// A see-through colour as it shows over an opaque one beneath.
inline engine::Color Over(engine::Color top, engine::Color below) {
    return {top.r * top.a + below.r * (1 - top.a), top.g * top.a + below.g * (1 - top.a),
            top.b * top.a + below.b * (1 - top.a), 1};
}

}  // namespace test_support
