#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Emoji {

// The pair-data document, indexed. It is one JSON object; each property is a base emoji in code-point
// form and holds a list of entries {"leftEmoji": ..., "rightEmoji": ...} (code-point forms; other
// members ignored), one per pair that has a mixed picture. A pair is found only from the emoji whose
// property lists it, and the first matching entry in document order decides the picture's address.
//
// The index keeps that rule and answers each look-up with two hash look-ups.
class PairData {
public:
    // An empty document: no pair has a picture.
    PairData() = default;

    // Parses and indexes a document. A document that is not valid JSON or not of the form above (not an
    // object, a property that is not a list, an entry that is not an object, a name that is missing or
    // not a string) gives no pairs and an error line: the whole file is suspect then.
    static PairData Parse(std::string_view text);
    // Reads the file; an unreadable file gives no pairs and an error line.
    static PairData Load(const std::string& path);
    // The shipped document, emoji/pair_data.json in the content folder.
    static PairData LoadShipped();

    // `CanLoadEmojiTexture`: whether the pair (enumerator names; the look-up starts from leftEmoji) has
    // a picture. On true, `url` is its address with the emojis in the matching entry's order and the
    // line "Check: <address>" is logged; on false `url` is empty.
    bool CanLoadEmojiTexture(std::string_view leftEmoji, std::string_view rightEmoji, std::string& url) const;

    // `CheckData`: the test of one entry (code-point forms) against the pair (enumerator names).
    static bool CheckData(std::string_view leftEmoji, std::string_view rightEmoji, std::string_view entryLeft,
                          std::string_view entryRight, std::string& url);

    std::size_t PropertyCount() const { return properties_.size(); }
    std::size_t EntryCount() const { return entry_count_; }
    bool Empty() const { return properties_.empty(); }

private:
    friend class PairDataBuilder;

    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    // For each partner, whether the first matching entry names the property's emoji first.
    using Partners = std::unordered_map<std::string, bool, StringHash, std::equal_to<>>;

    std::unordered_map<std::string, Partners, StringHash, std::equal_to<>> properties_;
    std::size_t entry_count_ = 0;
};

}  // namespace Emoji
