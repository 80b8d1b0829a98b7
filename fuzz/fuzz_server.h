#pragma once

// One picture server per fuzz process, on an ephemeral port of 127.0.0.1, serving the game's
// own pair data; its collected batches go to the private folder.

#include "fuzz/fuzz_support.h"
#include "server/picture_server.h"

#include <filesystem>
#include <memory>

namespace fuzz {

inline services::PictureServer& Server() {
    static const std::unique_ptr<services::PictureServer> server = [] {
        services::PictureServerOptions options;
        options.port = 0;
        options.pairs_file = std::filesystem::path(MIXMERGE_SOURCE_DIR) / "content/emoji/pair_data.json";
        options.collect_file = Dir() / "collected.jsonl";
        auto started = std::make_unique<services::PictureServer>(options);
        if (!started->Start()) __builtin_trap();
        return started;
    }();
    return *server;
}

// Keeps the collect file small over millions of inputs.
inline void TrimCollected() {
    std::error_code ignored;
    const auto file = Dir() / "collected.jsonl";
    if (std::filesystem::file_size(file, ignored) > 16 * 1024 * 1024) std::filesystem::remove(file, ignored);
}

}  // namespace fuzz
