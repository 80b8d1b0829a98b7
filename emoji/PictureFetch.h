#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/ui/textures.h"
#include "platform/services/image.h"

// The download of a mixed picture: a GET of its address whose answer must be a PNG that decodes.
// The decoding runs on the transfer thread; the answer comes back on the main thread.
namespace Emoji {

struct FetchedPicture {
    bool ok = false;
    // The PNG file as the server sent it (what a made emoji keeps), and the picture decoded from it.
    std::vector<std::uint8_t> png;
    std::shared_ptr<const services::Image> image;
    std::string error;
};

// `done` runs once on the main thread, also when there is no network client (at once, failed).
void FetchMixedPicture(const std::string& url, std::function<void(FetchedPicture)> done);

// A new texture of the active texture store holding `image`, as a sprite over all of it; the caller
// releases it. Invalid without a texture store or for an empty picture.
engine::Sprite MakeSprite(const services::Image& image, std::string name = {});
// Releases the sprite's texture (nothing for an invalid one) and forgets it.
void ReleaseSprite(engine::Sprite& sprite);

}  // namespace Emoji
