#pragma once

namespace engine {
class World;
}

namespace Little {

// Builds the Alchemy mode's scene (build index 2) into the world that is loading it.
void BuildAlchemyScene(engine::World& world);

}  // namespace Little
