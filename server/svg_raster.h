#pragma once

#include "platform/services/image.h"

#include <optional>
#include <string_view>

namespace services {

// Draws an SVG document into a transparent square of `size` pixels (straight-alpha RGBA), its
// view box fitted to the square. Nullopt when the document cannot be read. Safe to call from
// several threads at once: each call has its own document and surface.
//
// The drawing is librsvg's (over cairo): maintained, packaged by Debian, and it draws everything the
// emoji drawings use (gradients with their own transforms, clip paths, `use`, plain `href`) with
// anti-aliased edges at any size; one document per call keeps it free of shared state.
std::optional<Image> RasterSvg(std::string_view document, int size);

}  // namespace services
