#pragma once

#include <string>

// Draws 64 listed mixes, a fixed spread of the composer's rules (see mix_sheet.cpp), each `cell`
// pixels a side with its two ingredients under it, into one PNG at `path`.
bool MixSheet(const std::string& path, int cell);
