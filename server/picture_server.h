#pragma once

#include "content/picture_address.h"
#include "server/emoji_names.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace services {

struct PictureServerOptions {
    std::string host = "127.0.0.1";
    int port = content::kPictureServerPort;  // 0: any free port
    std::string root = "/";  // path under which the pictures are served; starts and ends with "/"
    std::filesystem::path pairs_file;
    std::filesystem::path vectors_file;  // the base emojis' drawings; empty: the content's vectors.json
    std::filesystem::path config_file;   // empty: the built-in remote configuration
    std::filesystem::path collect_file;  // where POST /collect appends its batches
    std::size_t cache_entries = 4096;    // pictures kept rendered; 0: none
    // A request not whole this long after its first byte is answered 408 and its connection
    // dropped, however slowly it drips.
    std::chrono::milliseconds request_deadline{10000};
};

// mixmerge-server: answers GET <root><left>_<right>.png for every pair the pair data lists
// with a mixed picture drawn from the base emojis' vector drawings (cached), GET /config with the remote
// configuration document, and POST /collect by appending the batch to a file.
class PictureServer {
  public:
    explicit PictureServer(PictureServerOptions options);
    ~PictureServer();
    PictureServer(const PictureServer&) = delete;
    PictureServer& operator=(const PictureServer&) = delete;

    // Binds and serves on a thread of its own. False (logged) when the address is taken.
    bool Start();
    void Stop();
    int Port() const;
    // e.g. http://127.0.0.1:8765/ : the picture root URL to give the game.
    std::string RootUrl() const;

    // The PNG for a picture file name such as "u1f600_u1f3d6-ufe0f.png"; nullopt when the name
    // is malformed or the pair is not listed. Drawn once, then cached.
    std::optional<std::string> Picture(std::string_view file_name);

    // Writes every listed pair's picture into `folder` for a static web server or CDN.
    // Returns how many were written, or -1 when the folder cannot be made.
    int RenderAll(const std::filesystem::path& folder);

    std::size_t PairCount() const;

    // The remote configuration served when no file is given.
    static std::string DefaultConfigDocument();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace services
