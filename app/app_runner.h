#pragma once

#include <functional>

#include "app/options.h"

namespace engine {

class World;

// Builds the first screen into the world: the game (its home scene, or the scene asked for), or
// the widget gallery.
using SceneSetup = std::function<void(World& world)>;

// Runs the game: a window with a real-time frame loop at the game's target frame rate, or
// headless at a fixed step; either way optionally driven by a script. Returns the exit code.
int RunApp(const AppOptions& options, const SceneSetup& setup);

}  // namespace engine
