#pragma once

#include <functional>

#include "platform/engine/object.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace kit {

// How long the clear-workspace wipe takes to cover the workspace, and to uncover it again.
inline constexpr double kWipeCoverSeconds = 0.8;
inline constexpr double kWipeUncoverSeconds = 0.3;

// The wipe that clears a play screen's workspace: `cover` (a filled image) fills in from empty,
// `covered` runs while nothing shows under it (the pieces go then), the cover empties again and
// `hideAtEnd` is hidden. It stops quietly when the cover goes away during it. With less motion the
// whole cover fades in and out over the same times instead.
void PlayFillWipe(engine::Image& cover, std::function<void()> covered,
                  engine::Handle<engine::GameObject> hideAtEnd);

}  // namespace kit
