/*
 * Gets a picture by its URL, from the picture cache or over HTTP, and hands the answer to a
 * callback. A downloaded body is checked and decoded in the worker callback, which leaves the
 * image in a shared holder; the completion then builds the result, caches the PNG bytes and
 * reports. The waiting class puts a deadline on one such fetch, and the sprite helpers turn a
 * decoded image into a texture and give it back.
 */
#include "emoji/PictureFetch.h"

#include <span>

#include "emoji/CachedPictures.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/services/device_services.h"
#include "platform/services/http_client.h"
#include "platform/services/png_codec.h"

namespace Emoji {

namespace {

// Filled on the transfer thread, read on the main thread after the completion was posted.
struct Decoded {
    std::shared_ptr<const services::Image> image;
};

}  // namespace

void FetchMixedPicture(const std::string& url, std::function<void(FetchedPicture)> done) {
    // A picture downloaded before is never asked for again, with or without a network.
    if (FetchedPicture cached; TakeCachedPicture(url, cached)) {
        // The callback runs before this function returns here, so a caller must have its state
        // ready before it calls.
        done(std::move(cached));
        return;
    }
    services::HttpClient* http = services::Devices().http;
    if (!http) {
        FetchedPicture failed;
        failed.error = "no network client";
        engine::Log::Error("Emoji picture " + url + ": " + failed.error);
        done(std::move(failed));
        return;
    }
    // Both callbacks hold this, since they run after this function has returned.
    auto decoded = std::make_shared<Decoded>();
    services::HttpRequest request;
    request.url = url;
    request.on_worker = [decoded](services::HttpResponse& response) {
        if (!response.ok) return;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(response.body.data());
        const std::span<const std::uint8_t> body(bytes, response.body.size());
        // Only a PNG is kept: the made emoji stores these very bytes and shows them again later.
        std::string error;
        std::optional<services::Image> image =
            services::LooksLikePng(body) ? services::DecodePng(body, &error) : std::nullopt;
        // A body without the PNG signature skips the decoder and leaves `error` empty, hence the
        // general message. Clearing `ok` sends the completion down its failure branch, so these
        // bytes are never cached.
        if (!image || image->Empty()) {
            response.ok = false;
            response.error = error.empty() ? "the answer is not a PNG picture" : error;
            return;
        }
        decoded->image = std::make_shared<const services::Image>(std::move(*image));
    };
    http->Send(std::move(request), [url, decoded, done = std::move(done)](services::HttpResponse response) {
        FetchedPicture result;
        if (response.ok && decoded->image) {
            result.ok = true;
            result.png.assign(response.body.begin(), response.body.end());
            result.image = decoded->image;
            KeepPicture(url, result.png);
        } else {
            // With no error text the status stands in, so a 404 reads "status 404".
            result.error = response.error.empty() ? "status " + std::to_string(response.status) : response.error;
            engine::Log::Error("Emoji picture " + url + ": " + result.error);
        }
        done(std::move(result));
    });
}

PictureWait::PictureWait(const std::string& url)
    : answer_(std::make_shared<Answer>()),
      giveUpAt_(engine::World::Current().GetTime().UnscaledTime() + kPictureWaitSeconds) {
    // Only a weak reference goes into the callback, so a destroyed wait frees its answer and the
    // callback then does nothing.
    std::weak_ptr<Answer> answer = answer_;
    FetchMixedPicture(url, [answer](FetchedPicture result) {
        if (const std::shared_ptr<Answer> waiting = answer.lock()) {
            waiting->result = std::move(result);
            waiting->done = true;
        }
    });
}

bool PictureWait::Over() const {
    return answer_->done || engine::World::Current().GetTime().UnscaledTime() >= giveUpAt_;
}

const FetchedPicture& PictureWait::Result() const {
    if (answer_->done) return answer_->result;
    if (timedOut_.error.empty()) {
        // The cast keeps the text at "10 s"; to_string of the double would give "10.000000".
        timedOut_.error = "no picture within " + std::to_string(static_cast<int>(kPictureWaitSeconds)) + " s";
    }
    return timedOut_;
}

engine::Sprite MakeSprite(const services::Image& image, std::string name) {
    engine::Textures* textures = engine::Textures::Active();
    if (!textures || image.Empty()) return {};
    return textures->SpriteOf(textures->CreateRgba(image.width, image.height, image.rgba.data()), std::move(name));
}

void ReleaseSprite(engine::Sprite& sprite) {
    if (sprite.IsValid()) {
        if (engine::Textures* textures = engine::Textures::Active()) textures->Release(sprite.texture);
    }
    // Clearing the caller's sprite makes a second call harmless.
    sprite = {};
}

}  // namespace Emoji
