#pragma once

namespace engine {
class GameObject;
}

namespace kit {

// The kit's own top canvas, over every scene and kept across scene loads: the toast view and
// the tap watch live on it. Made on first use; the game makes it at start-up.
engine::GameObject* KitLayer();

}  // namespace kit
