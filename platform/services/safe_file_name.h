#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace services {

// Turns any text into one plain file name: separators, control characters and leading dots go,
// "." and ".." cannot result, and the length is bounded. Empty results become `fallback`.
// A name made this way, joined to a folder, stays in that folder.
std::string SanitiseFileName(std::string_view name, std::string_view fallback);

// True when `path` lies inside `folder` once both are resolved (".." and symbolic links of
// the parts that exist).
bool IsInsideFolder(const std::filesystem::path& path, const std::filesystem::path& folder);

}  // namespace services
