#pragma once

#include "platform/engine/ui/textures.h"

namespace engine {

// The services' PNG decoder as the textures take it: damaged, cut or oversized pictures
// are refused with a reason, never handed to a reader that may spin on them.
PictureDecoder CheckedPictureDecoder();

// The services' PNG encoder as the backend takes it, for screenshots.
PictureEncoder PngPictureEncoder();

}  // namespace engine
