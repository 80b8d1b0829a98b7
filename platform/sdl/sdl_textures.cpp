/*
 * Turns picture files, PNG bytes and raw RGBA pixels into SDL surfaces of one format and hands out
 * numeric ids for them. LoadFile and LoadPng check the PNG signature, FromPixels decodes,
 * CreateRgba copies the rows into a surface, and Adopt converts, stores and numbers it. A step
 * that fails logs the reason and returns kNoTexture. The map owns the stored surfaces until
 * Release or the destructor frees them.
 */
#include "platform/sdl/sdl_textures.h"

#include <SDL.h>

#include "platform/engine/log.h"
#include "platform/engine/png_signature.h"

#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

namespace engine {

SdlTextures::SdlTextures(PictureDecoder decoder) : decoder_(std::move(decoder)) {}

SdlTextures::~SdlTextures() {
    for (auto& [id, surface] : entries_) SDL_FreeSurface(surface);
}

// Takes ownership of the surface whatever the outcome: it is freed even when the conversion fails,
// so a caller must not use it afterwards. An id is spent only on success.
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

TextureId SdlTextures::FromPixels(std::span<const std::uint8_t> bytes, const std::string& what) {
    // This preset text is what the log shows when no decoder was given.
    std::string why = "no picture decoder";
    std::optional<DecodedPicture> picture = decoder_ ? decoder_(bytes, why) : std::nullopt;
    if (!picture) {
        Log::Error(what + " (" + why + ")");
        return kNoTexture;
    }
    return CreateRgba(picture->width, picture->height, picture->rgba.data());
}

TextureId SdlTextures::LoadFile(const std::string& path) {
    // The library's own PNG reader can spin forever on a file cut short, so it never sees one.
    std::vector<std::uint8_t> bytes;
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    std::ifstream file(path, std::ios::binary);
    // On an error file_size returns the largest possible value, so the resize has to stay behind
    // this test.
    if (!error && file) {
        bytes.resize(static_cast<std::size_t>(size));
        file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Keeps only the bytes really read, so a short read leaves no zero-filled tail for the
        // decoder.
        bytes.resize(static_cast<std::size_t>(file.gcount()));
    }
    if (!LooksLikePng(bytes)) {
        Log::Error("Texture could not be loaded: " + path +
                   (error || !file ? " (no such file)" : " (not a PNG)"));
        return kNoTexture;
    }
    return FromPixels(bytes, "Texture could not be loaded: " + path);
}

TextureId SdlTextures::LoadPng(const std::uint8_t* bytes, std::size_t size) {
    // Only PNG is accepted here: the bytes come from downloads and the store, and decoding
    // other formats from them is not something the game needs.
    if (!bytes || !LooksLikePng(std::span(bytes, size))) {
        Log::Error("Texture from PNG bytes failed: not a PNG");
        return kNoTexture;
    }
    return FromPixels(std::span(bytes, size), "Texture from PNG bytes failed");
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
        // The source rows are packed while the surface's pitch may be wider, hence one copy per
        // row. With a width of 3, source row 2 starts at byte 2 * 3 * 4 = 24.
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
