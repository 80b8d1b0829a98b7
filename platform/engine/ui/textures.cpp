/*
 * Builds sprites that cover a whole texture, and keeps the active texture set and the counter
 * behind the serials.
 */
#include "platform/engine/ui/textures.h"

namespace engine {
namespace {
Textures* active_textures = nullptr;
std::uint64_t next_serial = 1;
}  // namespace

// The counter only goes up, so a set built at a reused address still gets a new serial.
Textures::Textures() : serial_(next_serial++) {}

Textures::~Textures() {
    if (active_textures == this) active_textures = nullptr;
}

Sprite Textures::LoadSprite(const std::string& path, std::string name) {
    return SpriteOf(LoadFile(path), name.empty() ? path : std::move(name));
}

Sprite Textures::SpriteOf(TextureId id, std::string name) const {
    Sprite sprite;
    // A failed load ends here as an invalid sprite, without asking for its size.
    if (id == kNoTexture) return sprite;
    sprite.texture = id;
    sprite.size = Size(id);
    sprite.name = std::move(name);
    return sprite;
}

Textures* Textures::Active() {
    return active_textures;
}

Textures* Textures::SetActive(Textures* textures) {
    Textures* previous = active_textures;
    active_textures = textures;
    return previous;
}

}  // namespace engine
