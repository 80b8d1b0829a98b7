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

// `done` runs once on the main thread, also when there is no network client (at once, failed). A
// picture in the device's picture cache comes from there at once; one downloaded goes into it.
void FetchMixedPicture(const std::string& url, std::function<void(FetchedPicture)> done);

// How long a mixed picture may take, a merge's and a hint's alike (seconds of the engine's real-time
// clock): then it counts as failed and a late answer is dropped.
inline constexpr double kPictureWaitSeconds = 10;

// One download waited for within kPictureWaitSeconds. A sequence waits until `Over()`; the answer
// may come after the wait (or this object) is gone and changes nothing then.
class PictureWait {
  public:
    // Starts the download now.
    explicit PictureWait(const std::string& url);
    // The answer came, or the bound passed (the result then says so).
    bool Over() const;
    const FetchedPicture& Result() const;

  private:
    struct Answer {
        bool done = false;
        FetchedPicture result;
    };
    std::shared_ptr<Answer> answer_;
    double giveUpAt_ = 0;
    mutable FetchedPicture timedOut_;
};

// A new texture of the active texture store holding `image`, as a sprite over all of it; the caller
// releases it. Invalid without a texture store or for an empty picture.
engine::Sprite MakeSprite(const services::Image& image, std::string name = {});
// Releases the sprite's texture (nothing for an invalid one) and forgets it.
void ReleaseSprite(engine::Sprite& sprite);

}  // namespace Emoji
