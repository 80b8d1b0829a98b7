/*
 * Packs small surfaces into one fixed-size texture from left to right on shelves stacked
 * downwards. Add finds the part to keep, reserves room on the current shelf or a new one, uploads
 * the padded pixels and returns their texture coordinates. Room is never given back piece by
 * piece: Clear starts again from the top and raises the generation, so callers can tell that
 * places they hold are out of date.
 */
#include "platform/sdl/texture_atlas.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "platform/engine/log.h"

namespace engine {
namespace {

// Pixels of repeated edge around each picture: enough for linear filtering when the picture is
// drawn smaller than its size by up to half.
constexpr int kPad = 2;

}  // namespace

TextureAtlas::TextureAtlas(SDL_Renderer* renderer, bool smooth) {
    // Without a texture the atlas stays usable but empty: Add returns nullopt and Clear does
    // nothing.
    texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kSize, kSize);
    if (!texture_) {
        Log::Error(std::string("No texture atlas: ") + SDL_GetError());
        return;
    }
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture_, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    Reset();
}

TextureAtlas::~TextureAtlas() {
    if (texture_) SDL_DestroyTexture(texture_);
}

void TextureAtlas::Reset() {
    shelf_x_ = 0;
    shelf_y_ = 0;
    shelf_height_ = 0;
    full_ = false;
    // The white texel: a 4 x 4 block at the top-left, sampled at its centre.
    std::vector<Uint32> white(16, 0xffffffffu);
    const SDL_Rect block{0, 0, 4, 4};
    SDL_UpdateTexture(texture_, &block, white.data(), 4 * 4);
    const float centre = 2.f / kSize;
    // All four coordinates are the same point, 2 / 2048, so a fill samples white everywhere, and
    // linear filtering reads only white neighbours inside the block.
    white_ = {texture_, centre, centre, centre, centre};
    // The first shelf begins to the right of the white block, so no picture overwrites it.
    shelf_x_ = 4;
    shelf_height_ = 4;
}

void TextureAtlas::Clear() {
    if (!texture_) return;
    ++generation_;
    Reset();
}

std::optional<TextureAtlas::Place> TextureAtlas::Add(SDL_Surface* surface, bool trim) {
    if (!texture_ || !surface || surface->w <= 0 || surface->h <= 0) return std::nullopt;
    if (surface->w > kMaxWidth || surface->h > kMaxHeight) return std::nullopt;
    SDL_Surface* source = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                              ? surface
                              : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!source) return std::nullopt;
    SDL_LockSurface(source);
    const auto row_of = [source](int y) {
        return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(source->pixels) + y * source->pitch);
    };
    // The part of the picture that is not fully clear (all of it unless trimming).
    int x0 = 0;
    int y0 = 0;
    int x1 = source->w;
    int y1 = source->h;
    if (trim) {
        // The box starts inside out and grows with each visible pixel; if there is none, x1 stays
        // 0 and the test below catches it.
        x0 = source->w;
        y0 = source->h;
        x1 = 0;
        y1 = 0;
        for (int y = 0; y < source->h; ++y) {
            const Uint32* row = row_of(y);
            for (int x = 0; x < source->w; ++x) {
                // The top byte of an ARGB8888 pixel is its alpha.
                if ((row[x] >> 24) == 0) continue;
                x0 = std::min(x0, x);
                x1 = std::max(x1, x + 1);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y + 1);
            }
        }
        if (x1 <= x0 || y1 <= y0) {
            SDL_UnlockSurface(source);
            if (source != surface) SDL_FreeSurface(source);
            // A fully clear picture takes no room, and the flag tells this success apart from a
            // failed Add.
            Place nothing;
            nothing.texture = texture_;
            nothing.clear = true;
            return nothing;
        }
    }
    const int pw = x1 - x0;
    const int ph = y1 - y0;
    const int w = pw + 2 * kPad;
    const int h = ph + 2 * kPad;
    // At x 2000 a padded width of 104 would end at 2104, past 2048, so a new shelf opens below the
    // tallest picture of this one.
    if (shelf_x_ + w > kSize) {
        shelf_y_ += shelf_height_;
        shelf_x_ = 0;
        shelf_height_ = 0;
    }
    if (shelf_y_ + h > kSize) {
        full_ = true;
        SDL_UnlockSurface(source);
        if (source != surface) SDL_FreeSurface(source);
        return std::nullopt;
    }
    // The picture with its edges repeated kPad pixels outwards.
    std::vector<Uint32> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    // Clamping repeats the border pixels: for a picture 10 wide, x of 0 to 2 reads column 0 and x
    // of 11 to 13 reads column 9. The offsets x0 and y0 then skip the trimmed part.
    for (int y = 0; y < h; ++y) {
        const Uint32* row = row_of(std::clamp(y - kPad, 0, ph - 1) + y0);
        for (int x = 0; x < w; ++x) {
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] =
                row[std::clamp(x - kPad, 0, pw - 1) + x0];
        }
    }
    SDL_UnlockSurface(source);
    // Read before the free, since source may be a converted copy.
    const int surface_w = source->w;
    const int surface_h = source->h;
    if (source != surface) SDL_FreeSurface(source);
    const SDL_Rect area{shelf_x_, shelf_y_, w, h};
    // The shelf has not advanced yet, so after a failed upload the next picture reuses this area.
    if (SDL_UpdateTexture(texture_, &area, pixels.data(), w * 4) != 0) return std::nullopt;
    const float size = kSize;
    // The coordinates leave the padding out: a picture 10 wide placed at shelf x 4 spans 6 / 2048
    // to 16 / 2048.
    Place place{texture_, static_cast<float>(shelf_x_ + kPad) / size,
                static_cast<float>(shelf_y_ + kPad) / size, static_cast<float>(shelf_x_ + kPad + pw) / size,
                static_cast<float>(shelf_y_ + kPad + ph) / size};
    place.left = x0;
    place.top = y0;
    place.right = surface_w - x1;
    place.bottom = surface_h - y1;
    shelf_x_ += w;
    shelf_height_ = std::max(shelf_height_, h);
    return place;
}

}  // namespace engine
