#pragma once

namespace engine {
class World;
}

namespace Emoji {

// Builds the Emoji mode's scene (build index 1) into the world that is loading it.
void BuildEmojiScene(engine::World& world);

}  // namespace Emoji
