#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "emoji/TypeEmoji.h"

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
    PairData() { emoji_ids_.fill(kEmptySlot); }

    // Parses and indexes a document. A document that is not valid JSON or not of the form above (not an
    // object, a property that is not a list, an entry that is not an object, a name that is missing or
    // not a string) gives no pairs and an error line: the whole file is suspect then. Read in one pass
    // of simdjson's on-demand reader straight into the index (PairDataBuilder.cpp).
    static PairData Parse(std::string_view text);
    // Reads the file; an unreadable file gives no pairs and an error line.
    static PairData Load(const std::string& path);
    // The shipped document, emoji/pair_data.json in the content folder.
    static PairData LoadShipped();

    // `CanLoadEmojiTexture`: whether the pair (enumerator names; the look-up starts from leftEmoji) has
    // a picture. On true, `url` is its address with the emojis in the matching entry's order and the
    // line "Check: <address>" is logged; on false `url` is empty.
    bool CanLoadEmojiTexture(std::string_view leftEmoji, std::string_view rightEmoji, std::string& url) const;
    // The same for two emojis of the enum, without reading their names: what the merge and the hint
    // search call, with name(emoji) as the names.
    bool CanLoadEmojiTexture(TypeEmoji leftEmoji, TypeEmoji rightEmoji, std::string& url) const;

    // Whether the pair has a picture, without making its address or logging: what a search that
    // passes over most pairs asks before it asks CanLoadEmojiTexture for the one it takes.
    bool HasPicture(TypeEmoji leftEmoji, TypeEmoji rightEmoji) const;

    // `CheckData`: the test of one entry (code-point forms) against the pair (enumerator names).
    static bool CheckData(std::string_view leftEmoji, std::string_view rightEmoji, std::string_view entryLeft,
                          std::string_view entryRight, std::string& url);

    std::size_t PropertyCount() const { return property_count_; }
    std::size_t EntryCount() const { return entry_count_; }
    bool Empty() const { return property_count_ == 0; }

  private:
    friend class PairDataBuilder;

    // Which emoji comes first in the address of a pair's picture.
    enum Order : std::uint8_t { kNone = 0, kPropertyFirst = 1, kPartnerFirst = 2 };

    // Looked up per (property, partner) pair of name ids.
    Order Find(std::uint32_t property, std::uint32_t partner) const;

    // Every name in the document, by id, in an open-addressing table: a look-up hashes the name once and
    // usually reads one slot.
    struct NameSlot {
        std::uint64_t hash = 0;
        std::uint32_t offset = 0;  // into name_text_
        std::uint32_t length = kEmptySlot;
        std::uint32_t id = 0;
    };
    static constexpr std::uint32_t kEmptySlot = 0xFFFFFFFFu;
    static std::uint64_t HashName(std::string_view name);
    // Takes the document's names, by id, end to end in `text`; name i ends at ends[i].
    void SetNames(std::string text, const std::vector<std::uint32_t>& ends);
    // The id of a name (with its hash), or kEmptySlot.
    std::uint32_t NameId(std::string_view name, std::uint64_t hash) const;
    // Both ids known: the address, the log line and the answer.
    bool Answer(std::uint32_t property, std::uint32_t partner, std::string_view leftEmoji,
                std::string_view rightEmoji, std::string& url) const;

    std::vector<NameSlot> name_slots_;
    std::string name_text_;
    std::uint32_t name_count_ = 0;
    // The name id of each TypeEmoji's code-point form, kEmptySlot for one the document does not name.
    std::array<std::uint32_t, kTypeEmojiCount> emoji_ids_{};
    // A dense name-by-name table while the document names few emojis (the shipped one names 144: 20 KB
    // that stay in cache through a hint search); a hash table of pairs beyond that.
    std::vector<Order> dense_;
    std::unordered_map<std::uint64_t, Order> sparse_;
    std::size_t property_count_ = 0;
    std::size_t entry_count_ = 0;
};

}  // namespace Emoji
