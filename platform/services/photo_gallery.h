#pragma once

#include "platform/engine/main_thread.h"
#include "platform/services/image.h"

#include <filesystem>
#include <functional>
#include <future>
#include <list>
#include <string>
#include <string_view>

namespace services {

// The device's photo gallery: saves a picture into a named album.
class PhotoGallery {
  public:
    // Runs on the main thread: whether it was saved, and where.
    using Completion = std::function<void(bool success, std::string path)>;

    virtual ~PhotoGallery() = default;
    virtual void SaveImage(const Image& picture, std::string_view album, std::string_view file_name,
                           Completion done) = 0;
};

// The desktop gallery: <pictures folder>/<album>/<file name>.png. Album and file name are
// sanitised, so whatever the game passes the file lands inside the album folder. An existing
// file is never overwritten: the new one gets " (2)", " (3)", ... as galleries do.
class DesktopPhotoGallery final : public PhotoGallery {
  public:
    explicit DesktopPhotoGallery(std::filesystem::path pictures_folder,
                                 engine::MainThreadQueue& queue = engine::MainThreadQueue::Default());
    // Waits for saves still being written.
    ~DesktopPhotoGallery() override;
    DesktopPhotoGallery(const DesktopPhotoGallery&) = delete;
    DesktopPhotoGallery& operator=(const DesktopPhotoGallery&) = delete;

    void SaveImage(const Image& picture, std::string_view album, std::string_view file_name,
                   Completion done) override;

    // Where SaveImage would put a picture of that album and name (before numbering).
    std::filesystem::path TargetPath(std::string_view album, std::string_view file_name) const;

  private:
    std::filesystem::path pictures_folder_;
    engine::MainThreadQueue& queue_;
    std::list<std::future<void>> saves_;
};

}  // namespace services
