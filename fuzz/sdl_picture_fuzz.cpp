// Stored and downloaded picture bytes made into textures, the way the game shows a made emoji.
#include "app/checked_picture_decoder.h"
#include "fuzz/fuzz_support.h"
#include "platform/sdl/sdl_textures.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::SdlTextures textures(engine::CheckedPictureDecoder());
    const engine::TextureId id = textures.LoadPng(data, size);
    if (id == engine::kNoTexture) return 0;
    const engine::Vec2 picture = textures.Size(id);
    if (picture.x < 1 || picture.y < 1) __builtin_trap();
    textures.Release(id);
    return 0;
}
