/*
 * Adapts the PNG functions of the services layer to the engine's picture decoder and encoder
 * types.
 */
#include "app/checked_picture_decoder.h"

#include "platform/services/png_codec.h"

#include <utility>

namespace engine {

PictureDecoder CheckedPictureDecoder() {
    return [](std::span<const std::uint8_t> bytes, std::string& why) -> std::optional<DecodedPicture> {
        std::optional<services::Image> image = services::DecodePng(bytes, &why);
        if (!image) return std::nullopt;
        return DecodedPicture{image->width, image->height, std::move(image->rgba)};
    };
}

PictureEncoder PngPictureEncoder() {
    return [](const DecodedPicture& picture) {
        // The picture is const, so its pixels are copied here, while the decoder can move them.
        return services::EncodePng(services::Image{picture.width, picture.height, picture.rgba});
    };
}

}  // namespace engine
