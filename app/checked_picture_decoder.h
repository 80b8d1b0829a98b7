#pragma once

#include "platform/engine/ui/textures.h"

namespace engine {

// The services' PNG and JPEG decoder as the textures take it: damaged, cut or oversized pictures
// are refused with a reason, never handed to a reader that may spin on them.
PictureDecoder CheckedPictureDecoder();

}  // namespace engine
