#pragma once

#include <string>
#include <string_view>

namespace content {

// The folder the game's data files are read from. In order: the folder given to SetContentDir (the app
// passes its command-line choice), else $MIXMERGE_CONTENT_DIR, else the source tree's content/ folder.
std::string ContentDir();

// An empty string forgets an earlier choice.
void SetContentDir(std::string dir);

// ContentDir() joined with a relative path ("emoji/pair_data.json").
std::string ContentPath(std::string_view relative);

// The whole file, or nothing (with an error line) when it cannot be read.
bool ReadTextFile(const std::string& path, std::string& text);

}  // namespace content
