#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "emoji/EmojiMergeData.h"
#include "platform/services/image.h"

namespace services {
class SaveStore;
}

namespace Emoji {

// Decodes made-emoji pictures into small thumbnails on a thread of its own, newest request first
// (the items the player looks at now), and hands each back on the main thread. A request that is
// no longer wanted is dropped by the caller's `done` (it checks whether the item still needs it).
// Pictures kept in the save store are read on that thread too, and let go once shrunk.
class ThumbnailDecoder {
  public:
    using Done = std::function<void(std::shared_ptr<const services::Image> thumbnail)>;

    // `side`: the thumbnail's longest side in pixels. `store` gives the pictures kept there (null: only
    // pictures held in memory decode); it must outlive the decoder.
    ThumbnailDecoder(int side, services::SaveStore* store);
    ~ThumbnailDecoder();
    ThumbnailDecoder(const ThumbnailDecoder&) = delete;
    ThumbnailDecoder& operator=(const ThumbnailDecoder&) = delete;

    // `done` runs on the main thread; with null when the bytes are no picture.
    void Request(std::shared_ptr<const EmojiMergeData> record, Done done);
    // Forgets requests not started yet (the library closed).
    void CancelWaiting();

    // A picture shrunk so its longer side is at most `side` (box filter; never enlarged).
    static services::Image Shrink(const services::Image& picture, int side);
    // The thumbnail of a record's picture, made on the calling thread; null when the bytes are no
    // picture. What the decoder's thread does for each request.
    static std::shared_ptr<const services::Image> Thumbnail(const EmojiMergeData& record, int side,
                                                            services::SaveStore* store);

  private:
    struct Job {
        std::shared_ptr<const EmojiMergeData> record;
        Done done;
    };
    void Run();

    int side_;
    services::SaveStore* store_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace Emoji
