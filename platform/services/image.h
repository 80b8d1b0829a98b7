#pragma once

#include <cstdint>
#include <vector>

namespace services {

// A decoded picture: 8-bit RGBA, straight (not premultiplied) alpha, rows top to bottom with no
// padding. What the renderer uploads as a texture and what the PNG encoder takes.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    bool Empty() const { return width <= 0 || height <= 0; }
    bool operator==(const Image&) const = default;
};

}  // namespace services
