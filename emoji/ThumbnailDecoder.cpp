/*
 * Turns made-emoji PNGs into small images on one worker thread. Requests go into a deque guarded
 * by mutex_; the worker takes the front one, unlocks while it reads, decodes and shrinks, then
 * posts the result to the main-thread queue. The side and the store pointer are set before the
 * thread starts and never reassigned, so the worker reads them without the lock.
 */
#include "emoji/ThumbnailDecoder.h"

#include <algorithm>
#include <span>

#include "platform/engine/main_thread.h"
#include "platform/services/png_codec.h"

namespace Emoji {

ThumbnailDecoder::ThumbnailDecoder(int side, services::SaveStore* store) : side_(side), store_(store) {
    thread_ = std::thread([this] { Run(); });
}

ThumbnailDecoder::~ThumbnailDecoder() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        // Waiting jobs are dropped without their callbacks being called; a job already taken is
        // finished before the join returns.
        jobs_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void ThumbnailDecoder::Request(std::shared_ptr<const EmojiMergeData> record, Done done) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_front({std::move(record), std::move(done)});
    }
    wake_.notify_one();
}

void ThumbnailDecoder::CancelWaiting() {
    std::lock_guard lock(mutex_);
    jobs_.clear();
}

void ThumbnailDecoder::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
        if (stop_) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        std::shared_ptr<const services::Image> thumbnail = job.record ? Thumbnail(*job.record, side_, store_) : nullptr;
        // The posted lambda owns the callback and the image and holds no pointer to the decoder,
        // so it may run after the decoder is gone.
        engine::MainThreadQueue::Default().Post(
            [done = std::move(job.done), thumbnail = std::move(thumbnail)] { done(thumbnail); });
        lock.lock();
    }
}

std::shared_ptr<const services::Image> ThumbnailDecoder::Thumbnail(const EmojiMergeData& record, int side,
                                                                   services::SaveStore* store) {
    const services::StoredBinary::Bytes bytes = record.ByteIcon.Read(store);
    if (!bytes || !services::LooksLikePng(*bytes)) return nullptr;
    std::optional<services::Image> picture = services::DecodePng(*bytes);
    if (!picture) return nullptr;
    return std::make_shared<const services::Image>(Shrink(*picture, side));
}

services::Image ThumbnailDecoder::Shrink(const services::Image& picture, int side) {
    const int longest = std::max(picture.width, picture.height);
    if (picture.Empty() || side <= 0 || longest <= side) return picture;
    // Integer division can reach zero for a thin picture: 1000x5 at side 96 gives 96 by 480 / 1000
    // = 0, raised to 1.
    const int width = std::max(1, picture.width * side / longest);
    const int height = std::max(1, picture.height * side / longest);
    services::Image out;
    out.width = width;
    out.height = height;
    out.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        const int y0 = y * picture.height / height;
        // Each output row covers source rows y0 up to but not including y1: 5 rows into 2 give 0-1
        // and 2-4, with no gap or overlap. At least one row is taken, so count is never zero
        // below.
        const int y1 = std::max(y0 + 1, (y + 1) * picture.height / height);
        for (int x = 0; x < width; ++x) {
            const int x0 = x * picture.width / width;
            const int x1 = std::max(x0 + 1, (x + 1) * picture.width / width);
            // Colours are averaged by their alpha, so transparent pixels leave no dark fringe.
            std::uint64_t r = 0, g = 0, b = 0, a = 0, count = 0;
            for (int sy = y0; sy < y1; ++sy) {
                const std::uint8_t* row = picture.rgba.data() + (static_cast<std::size_t>(sy) * picture.width + x0) * 4;
                for (int sx = x0; sx < x1; ++sx, row += 4) {
                    r += std::uint64_t{row[0]} * row[3];
                    g += std::uint64_t{row[1]} * row[3];
                    b += std::uint64_t{row[2]} * row[3];
                    a += row[3];
                    ++count;
                }
            }
            std::uint8_t* pixel = out.rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
            // One opaque pixel of red 200 and one clear pixel give red 200 * 255 / 255 = 200 and
            // alpha 255 / 2 = 127.
            pixel[0] = a ? static_cast<std::uint8_t>(r / a) : 0;
            pixel[1] = a ? static_cast<std::uint8_t>(g / a) : 0;
            pixel[2] = a ? static_cast<std::uint8_t>(b / a) : 0;
            pixel[3] = static_cast<std::uint8_t>(a / count);
        }
    }
    return out;
}

}  // namespace Emoji
