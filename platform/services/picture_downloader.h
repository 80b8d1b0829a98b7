#pragma once

#include "platform/services/http_client.h"
#include "platform/services/image.h"

#include <functional>
#include <string>

namespace services {

struct PictureResult {
    bool ok = false;
    Image image;        // decoded, RGBA
    std::string error;  // why it failed; empty on success
};

// Downloads a picture (a PNG) and decodes it off the main thread. The completion runs on
// the main thread; anything short of a decoded picture (no network, HTTP error, not an image,
// too large, too slow) is a failure with its reason, also written to the log.
class PictureDownloader {
  public:
    explicit PictureDownloader(HttpClient& http) : http_(http) {}

    void Download(std::string url, std::function<void(PictureResult)> done);

  private:
    HttpClient& http_;
};

}  // namespace services
