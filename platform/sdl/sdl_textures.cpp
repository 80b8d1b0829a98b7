#include "platform/sdl/sdl_textures.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/engine/log.h"
#include "platform/services/png_codec.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <vector>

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
    // PNG and JPEG files go through the project's checked decoders, as downloaded bytes do;
    // the library's own PNG reader can spin forever on a file cut short.
    std::vector<std::uint8_t> bytes;
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    std::ifstream file(path, std::ios::binary);
    if (!error && file) {
        bytes.resize(static_cast<std::size_t>(size));
        file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        bytes.resize(static_cast<std::size_t>(file.gcount()));
    }
    if (services::LooksLikePng(bytes) || services::LooksLikeJpeg(bytes)) {
        std::string why;
        const std::optional<services::Image> image = services::DecodeImage(bytes, &why);
        if (!image) {
            Log::Error("Texture could not be loaded: " + path + " (" + why + ")");
            return kNoTexture;
        }
        return CreateRgba(image->width, image->height, image->rgba.data());
    }
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (!surface) {
        Log::Error("Texture could not be loaded: " + path + " (" + IMG_GetError() + ")");
        return kNoTexture;
    }
    return Adopt(surface);
}

TextureId SdlTextures::LoadPng(const std::uint8_t* bytes, std::size_t size) {
    if (!bytes || size == 0) {
        Log::Error("Texture from PNG bytes: no data");
        return kNoTexture;
    }
    // Only PNG is accepted here: the bytes come from downloads and the store, and decoding
    // other formats from them is not something the game needs. The project's decoder refuses
    // damaged and oversized pictures cleanly; the pixels are then uploaded as they are.
    std::string why;
    const std::optional<services::Image> image = services::DecodePng(std::span(bytes, size), &why);
    if (!image) {
        Log::Error("Texture from PNG bytes failed: " + why);
        return kNoTexture;
    }
    return CreateRgba(image->width, image->height, image->rgba.data());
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
