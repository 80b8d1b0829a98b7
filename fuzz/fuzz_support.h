#pragma once

// What every fuzz target shares: a silent log, and a private folder for its files.

#include "platform/engine/log.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace fuzz {

// Damaged input is logged at every turn; millions of lines would only slow the run. FUZZ_LOG=1
// keeps the log, for reading what one crashing input did.
inline void Quiet() {
    const char* keep = std::getenv("FUZZ_LOG");
    if (keep != nullptr && *keep == '1') return;
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
}

// The folder made once per process and removed at exit.

inline const std::filesystem::path& Dir() {
    struct Owned {
        std::filesystem::path path;
        Owned() {
            std::string pattern = (std::filesystem::temp_directory_path() / "mixmerge-fuzz-XXXXXX").string();
            if (mkdtemp(pattern.data()) == nullptr) std::abort();
            path = pattern;
        }
        ~Owned() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const Owned dir;
    return dir.path;
}

// Empties the folder between inputs, so one input never sees another's files.
inline void Clear() {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(Dir(), ignored))
        std::filesystem::remove_all(entry.path(), ignored);
}

}  // namespace fuzz
