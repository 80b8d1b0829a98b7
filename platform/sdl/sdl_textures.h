#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/engine/ui/textures.h"

struct SDL_Surface;

namespace engine {

// Decoded pictures kept as SDL surfaces (ARGB8888, straight alpha). Renderers make their own
// GPU or software textures from them. Ids are never reused, so a renderer's copy of a released
// id can never be mistaken for a newer picture.
class SdlTextures final : public Textures {
  public:
    // Pictures are PNG, from files and bytes alike; without a decoder they are refused.
    explicit SdlTextures(PictureDecoder decoder = {});
    ~SdlTextures() override;
    SdlTextures(const SdlTextures&) = delete;
    SdlTextures& operator=(const SdlTextures&) = delete;

    TextureId LoadFile(const std::string& path) override;
    TextureId LoadPng(const std::uint8_t* bytes, std::size_t size) override;
    TextureId CreateRgba(int width, int height, const std::uint8_t* rgba) override;
    Vec2 Size(TextureId id) const override;
    void Release(TextureId id) override;

    // Null for unknown or released ids.
    SDL_Surface* Surface(TextureId id) const;
    std::size_t Count() const { return entries_.size(); }

  private:
    TextureId Adopt(SDL_Surface* surface);

    TextureId FromPixels(std::span<const std::uint8_t> bytes, const std::string& what);

    PictureDecoder decoder_;
    std::unordered_map<TextureId, SDL_Surface*> entries_;
    TextureId next_id_ = 1;
};

}  // namespace engine
