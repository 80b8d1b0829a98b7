#include "platform/sdl/sdl_textures.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/engine/log.h"

namespace engine {

SdlTextures::SdlTextures() = default;

SdlTextures::~SdlTextures() {
    for (auto& [id, surface] : entries_) SDL_FreeSurface(surface);
}

TextureId SdlTextures::Adopt(SDL_Surface* surface) {
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    if (!converted) {
        Log::Error(std::string("Texture conversion failed: ") + SDL_GetError());
        return kNoTexture;
    }
    SDL_SetSurfaceBlendMode(converted, SDL_BLENDMODE_BLEND);
    TextureId id = next_id_++;
    entries_[id] = converted;
    return id;
}

TextureId SdlTextures::LoadFile(const std::string& path) {
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (!surface) {
        Log::Error("Texture could not be loaded: " + path + " (" + IMG_GetError() + ")");
        return kNoTexture;
    }
    return Adopt(surface);
}

TextureId SdlTextures::LoadPng(const std::uint8_t* bytes, std::size_t size) {
    if (!bytes || size == 0 || size > static_cast<std::size_t>(INT32_MAX)) {
        Log::Error("Texture from PNG bytes: no data");
        return kNoTexture;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    if (!stream) {
        Log::Error(std::string("Texture from PNG bytes failed: ") + SDL_GetError());
        return kNoTexture;
    }
    // Only PNG is accepted here: the bytes come from downloads and the store, and decoding
    // other formats from them is not something the game needs. SDL_image takes a type name
    // only as a hint and decodes whatever format it recognises, so the signature is checked
    // and the PNG decoder called directly.
    bool png = IMG_isPNG(stream) != 0;
    SDL_Surface* surface = png ? IMG_LoadPNG_RW(stream) : nullptr;
    SDL_RWclose(stream);
    if (!surface) {
        Log::Error(std::string("Texture from PNG bytes failed: ") + (png ? IMG_GetError() : "not a PNG"));
        return kNoTexture;
    }
    return Adopt(surface);
}

TextureId SdlTextures::CreateRgba(int width, int height, const std::uint8_t* rgba) {
    if (width <= 0 || height <= 0 || !rgba) {
        Log::Error("Texture from pixels: bad size or no data");
        return kNoTexture;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error(std::string("Texture from pixels failed: ") + SDL_GetError());
        return kNoTexture;
    }
    auto* dst = static_cast<std::uint8_t*>(surface->pixels);
    for (int row = 0; row < height; ++row) {
        SDL_memcpy(dst + row * surface->pitch, rgba + static_cast<std::size_t>(row) * width * 4,
                   static_cast<std::size_t>(width) * 4);
    }
    return Adopt(surface);
}

Vec2 SdlTextures::Size(TextureId id) const {
    SDL_Surface* surface = Surface(id);
    if (!surface) return {};
    return {static_cast<float>(surface->w), static_cast<float>(surface->h)};
}

void SdlTextures::Release(TextureId id) {
    auto found = entries_.find(id);
    if (found == entries_.end()) return;
    SDL_FreeSurface(found->second);
    entries_.erase(found);
}

SDL_Surface* SdlTextures::Surface(TextureId id) const {
    auto found = entries_.find(id);
    return found == entries_.end() ? nullptr : found->second;
}

}  // namespace engine
