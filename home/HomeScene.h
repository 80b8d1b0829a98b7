#pragma once

namespace engine {
class World;
}

// Builds the home scene (build index 0): the managers that live for the whole run, the loading
// screen and the home screen with its settings panel.
void BuildHomeScene(engine::World& world);
