#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/ui/draw_list.h"

namespace engine {

// The edges of a sliced sprite that keep their size when the image stretches, in pixels of the
// sprite (corners of a rounded card, the ends of a pill).
struct SpriteBorder {
    float left = 0;
    float bottom = 0;
    float right = 0;
    float top = 0;

    bool IsEmpty() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
    bool operator==(const SpriteBorder&) const = default;
};

// A picture, or a part of one, as images show it. `size` is the native size in pixels (what
// "set native size" gives the image); `uv` is the part of the texture, v up; `border` is what a
// sliced image keeps unstretched.
struct Sprite {
    TextureId texture = kNoTexture;
    Rect uv{0, 0, 1, 1};
    Vec2 size;
    std::string name;
    SpriteBorder border;

    bool IsValid() const { return texture != kNoTexture; }
    bool operator==(const Sprite&) const = default;
};

// Straight-alpha RGBA pixels, rows top to bottom, as a picture decoder gives them.
struct DecodedPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// Turns PNG bytes into pixels, or nullopt with the reason in `why`. The program hands
// the backend its one checked decoder, so stored and downloaded pictures are decoded the same way
// everywhere and a damaged one is refused rather than trusted to a reader that may spin.
using PictureDecoder =
    std::function<std::optional<DecodedPicture>(std::span<const std::uint8_t> bytes, std::string& why)>;
// Its other half: the complete PNG file of the pixels, or empty when they cannot be written. The
// program hands the backend the services' encoder for screenshots.
using PictureEncoder = std::function<std::vector<std::uint8_t>(const DecodedPicture& picture)>;

// Where pictures come from. Game code reaches it through Active(); the SDL backend installs
// itself there. Failures return kNoTexture and log; they never throw.
class Textures {
  public:
    Textures();
    virtual ~Textures();
    Textures(const Textures&) = delete;
    Textures& operator=(const Textures&) = delete;

    // Tells texture sets apart over a run, so a cache of textures made for one set is never
    // used with a later set that happens to live at the same address.
    std::uint64_t Serial() const { return serial_; }

    virtual TextureId LoadFile(const std::string& path) = 0;
    virtual TextureId LoadPng(const std::uint8_t* bytes, std::size_t size) = 0;
    // Straight-alpha RGBA, rows top to bottom.
    virtual TextureId CreateRgba(int width, int height, const std::uint8_t* rgba) = 0;
    virtual Vec2 Size(TextureId id) const = 0;
    virtual void Release(TextureId id) = 0;

    // A sprite covering the whole texture (invalid when the file could not be read).
    Sprite LoadSprite(const std::string& path, std::string name = {});
    Sprite SpriteOf(TextureId id, std::string name = {}) const;

    static Textures* Active();
    // Returns the previous one.
    static Textures* SetActive(Textures* textures);

  private:
    std::uint64_t serial_;
};

}  // namespace engine
