#pragma once

#include "server/emoji_names.h"

#include <filesystem>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

namespace services {

// The pairs that have a mixed picture, read from the game's pair-data document: one JSON
// object whose properties are base emojis (code-point form) holding arrays of entries with
// "leftEmoji" and "rightEmoji". The picture of an entry is named left first, as listed.
//
// Reading is tolerant: a malformed property or entry is skipped with an error line and the
// rest is still served.
class PairData {
  public:
    static PairData Parse(std::string_view json_text);
    static PairData Load(const std::filesystem::path& file);

    bool Has(const CodePoints& left, const CodePoints& right) const {
        return pairs_.count({left, right}) > 0;
    }
    const std::set<std::pair<CodePoints, CodePoints>>& Pairs() const { return pairs_; }
    std::size_t Size() const { return pairs_.size(); }
    // Malformed parts that were skipped.
    int Skipped() const { return skipped_; }
    bool Loaded() const { return loaded_; }

  private:
    std::set<std::pair<CodePoints, CodePoints>> pairs_;
    int skipped_ = 0;
    bool loaded_ = false;
};

}  // namespace services
