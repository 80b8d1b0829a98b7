/*
 * Fetches a picture over HTTP and hands the caller its pixels. The on_worker hook decodes the body
 * into a result shared with the completion, which then moves the image out. A body that does not
 * decode turns the response into a failed one, so network and decoding failures reach the caller
 * the same way.
 */
#include "platform/services/picture_downloader.h"

#include "platform/services/png_codec.h"

#include <memory>
#include <span>

namespace services {

void PictureDownloader::Download(std::string url, std::function<void(PictureResult)> done) {
    // Held by both callbacks, so it lives on after Download returns.
    auto decoded = std::make_shared<PictureResult>();
    HttpRequest request;
    request.url = std::move(url);
    request.on_worker = [decoded](HttpResponse& response) {
        if (!response.ok) return;
        const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(response.body.data()),
                                                  response.body.size());
        std::string why;
        std::optional<Image> image = DecodePng(bytes, &why);
        if (!image) {
            response.ok = false;
            response.error = "not a picture: " + why;
            return;
        }
        decoded->image = std::move(*image);
        response.body.clear();  // the pixels are all the caller needs
    };
    // The client has already logged a failure with its reason.
    http_.Send(std::move(request), [decoded, done = std::move(done)](HttpResponse response) {
        PictureResult result;
        if (response.ok) {
            result.ok = true;
            result.image = std::move(decoded->image);
        } else {
            result.error = response.error;
        }
        if (done) done(std::move(result));
    });
}

}  // namespace services
