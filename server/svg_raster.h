#pragma once

#include "platform/services/image.h"

#include <optional>
#include <string_view>

namespace services {

// Draws an SVG document into a transparent square of `size` pixels (straight-alpha RGBA), its
// view box fitted to the square. Nullopt when the document cannot be read. Safe to call from
// several threads at once: each call has its own document and surface.
std::optional<Image> RasterSvg(std::string_view document, int size);

}  // namespace services
