/*
 * Gives tests paths inside the source tree, whole-file reads, and a way to run a generator script
 * so that its output can be compared with the committed files.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace content_test {

inline std::string SourcePath(const std::string& relative) {
    return std::string(MIXMERGE_SOURCE_DIR) + "/" + relative;
}

inline std::string ReadFile(const std::filesystem::path& path) {
    // Opened at the end so that tellg gives the size; binary mode keeps that size equal to the
    // bytes read.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) return {};
    std::string text(static_cast<std::size_t>(file.tellg()), '\0');
    file.seekg(0);
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    return text;
}

enum class Generator { Ran, Failed, NoPython };

// Runs a committed generator script with `out` as its output argument.
inline Generator RunGenerator(const std::string& script, const std::filesystem::path& out) {
    // Probed first, so that callers can tell a missing interpreter (skip) from a failing script
    // (error).
    if (std::system("python3 --version > /dev/null 2>&1") != 0) return Generator::NoPython;
    const std::string command = "python3 '" + SourcePath(script) + "' '" + out.string() + "' > /dev/null";
    return std::system(command.c_str()) == 0 ? Generator::Ran : Generator::Failed;
}

}  // namespace content_test
