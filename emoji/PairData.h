#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Emoji {

// The pair-data document, indexed. It is one JSON object; each property is a base emoji in code-point
// form and holds a list of entries {"leftEmoji": ..., "rightEmoji": ...} (code-point forms; other
// members ignored), one per pair that has a mixed picture. A pair is found only from the emoji whose
// property lists it, and the first matching entry in document order decides the picture's address.
//
// The index keeps that rule and answers each look-up in constant time.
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

    std::size_t PropertyCount() const { return property_count_; }
    std::size_t EntryCount() const { return entry_count_; }
    bool Empty() const { return property_count_ == 0; }

private:
    friend class PairDataBuilder;

    struct StringHash {
        using is_transparent = void;
        // FNV-1a, inline: the keys are short emoji names and the look-up is on the hint search's hot path.
        std::size_t operator()(std::string_view text) const {
            std::uint64_t hash = 14695981039346656037ull;
            for (char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
            return static_cast<std::size_t>(hash);
        }
    };

    // Which emoji comes first in the address of a pair's picture.
    enum Order : std::uint8_t { kNone = 0, kPropertyFirst = 1, kPartnerFirst = 2 };

    // Looked up per (property, partner) pair of name ids.
    Order Find(std::uint32_t property, std::uint32_t partner) const;

    // Every name in the document, by id.
    std::unordered_map<std::string, std::uint32_t, StringHash, std::equal_to<>> names_;
    // A dense name-by-name table while the document names few emojis (the shipped one names 144: 20 KB
    // that stay in cache through a hint search); a hash table of pairs beyond that.
    std::vector<Order> dense_;
    std::unordered_map<std::uint64_t, Order> sparse_;
    std::size_t property_count_ = 0;
    std::size_t entry_count_ = 0;
};

}  // namespace Emoji
