#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace content_test {

inline std::string SourcePath(const std::string& relative) {
    return std::string(MIXMERGE_SOURCE_DIR) + "/" + relative;
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) return {};
    std::string text(static_cast<std::size_t>(file.tellg()), '\0');
    file.seekg(0);
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    return text;
}

// A fresh empty folder under the system temp dir, removed when the object goes.
class TempDir {
  public:
    explicit TempDir(const std::string& tag) {
        path_ = std::filesystem::temp_directory_path() /
                ("mixmerge-content-" + tag + "-" + std::to_string(std::rand()) + "-" +
                 std::to_string(::getpid()));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

enum class Generator { Ran, Failed, NoPython };

// Runs a committed generator script with `out` as its output argument.
inline Generator RunGenerator(const std::string& script, const std::filesystem::path& out) {
    if (std::system("python3 --version > /dev/null 2>&1") != 0) return Generator::NoPython;
    const std::string command = "python3 '" + SourcePath(script) + "' '" + out.string() + "' > /dev/null";
    return std::system(command.c_str()) == 0 ? Generator::Ran : Generator::Failed;
}

}  // namespace content_test
