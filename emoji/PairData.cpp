/*
 * Answers whether two emojis have a mixed picture and builds that picture's address. SetNames
 * turns the names collected by the builder into a probe table, then resolves each enum emoji to a
 * name id, so it has to run before look-ups. A look-up by text converts and hashes both names to
 * reach their ids, while one by enum value reads the ids directly. Both then go through Find,
 * whose order value tells Answer which name comes first in the address. CheckData applies the same
 * matching rule to a single entry without using the index.
 */
#include "emoji/PairData.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "content/content_dir.h"
#include "content/picture_address.h"
#include "emoji/Utilities.h"
#include "platform/engine/log.h"

namespace Emoji {
namespace {

// Names are short; a longer one cannot be in the document's index anyway.
constexpr std::size_t kMaxName = 96;

// The 64-bit FNV-1a offset basis and prime. CodePointForm hashes the names looked up and HashName
// the names stored, so both must use the same constants.
constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

// The code-point form of a name without allocating: every "u" dropped, "_" turned into "-"; hashed on
// the way.
class CodePointForm {
  public:
    // Turns "u1f32a_ufe0f" into "1f32a-fe0f". On overflow it returns before size_ and hash_ are
    // set, so callers must test View() before they use Hash().
    explicit CodePointForm(std::string_view name) {
        // Locals rather than members, so the loop keeps them in registers.
        std::size_t size = 0;
        std::uint64_t hash = kFnvOffset;
        for (char c : name) {
            // Skipped before the size test, so a dropped "u" takes no room: 96 kept characters
            // still fit and the 97th overflows.
            if (c == 'u') continue;
            if (size == buffer_.size()) {
                overflow_ = true;
                return;
            }
            const char out = c == '_' ? '-' : c;
            buffer_[size++] = out;
            // Hashes the converted character, not the original, so the result equals HashName of
            // the stored code-point form.
            hash = (hash ^ static_cast<unsigned char>(out)) * kFnvPrime;
        }
        size_ = size;
        hash_ = hash;
    }
    std::optional<std::string_view> View() const {
        if (overflow_) return std::nullopt;
        return std::string_view(buffer_.data(), size_);
    }
    std::uint64_t Hash() const { return hash_; }

  private:
    std::uint64_t hash_ = kFnvOffset;
    std::array<char, kMaxName> buffer_;  // only the first size_ chars are ever read
    std::size_t size_ = 0;
    bool overflow_ = false;
};

// The same text as GetMixedEmojiUrl of the two names' address forms, written in one pass into `url`'s
// own storage: look-ups run by the thousand in a hint search.
void BuildUrl(std::string& url, std::string_view first, std::string_view second) {
    const std::string& root = Utilities::RootUrl();
    url.resize(root.size() + content::PictureFileNameSize(first, second));
    // std::copy returns the position just past the root, where the file name starts; the resize
    // above must already have made room for both.
    content::WritePictureFileNameOfNames(first, second, std::copy(root.begin(), root.end(), url.data()));
}

}  // namespace

PairData PairData::Load(const std::string& path) {
    std::string text;
    if (!content::ReadTextFile(path, text)) return {};
    return Parse(text);
}

PairData PairData::LoadShipped() {
    return Load(content::ContentPath("emoji/pair_data.json"));
}

bool PairData::CanLoadEmojiTexture(std::string_view leftEmoji, std::string_view rightEmoji,
                                   std::string& url) const {
    url.clear();
    const CodePointForm left_form(leftEmoji);
    const CodePointForm right_form(rightEmoji);
    const auto left = left_form.View();
    const auto right = right_form.View();
    if (!left || !right) return false;
    const std::uint32_t property = NameId(*left, left_form.Hash());
    if (property == kEmptySlot) return false;
    const std::uint32_t partner = NameId(*right, right_form.Hash());
    if (partner == kEmptySlot) return false;
    return Answer(property, partner, leftEmoji, rightEmoji, url);
}

bool PairData::CanLoadEmojiTexture(TypeEmoji leftEmoji, TypeEmoji rightEmoji, std::string& url) const {
    url.clear();
    // A negative enumerator would become a huge size_t here, so the single upper-bound test below
    // rejects it too.
    const auto left = static_cast<std::size_t>(leftEmoji);
    const auto right = static_cast<std::size_t>(rightEmoji);
    if (left >= emoji_ids_.size() || right >= emoji_ids_.size()) return false;
    // kEmptySlot must not reach Find, where it would index far outside the dense table.
    if (emoji_ids_[left] == kEmptySlot || emoji_ids_[right] == kEmptySlot) return false;
    return Answer(emoji_ids_[left], emoji_ids_[right], GetName(leftEmoji), GetName(rightEmoji), url);
}

bool PairData::HasPicture(TypeEmoji leftEmoji, TypeEmoji rightEmoji) const {
    const auto left = static_cast<std::size_t>(leftEmoji);
    const auto right = static_cast<std::size_t>(rightEmoji);
    if (left >= emoji_ids_.size() || right >= emoji_ids_.size()) return false;
    if (emoji_ids_[left] == kEmptySlot || emoji_ids_[right] == kEmptySlot) return false;
    return Find(emoji_ids_[left], emoji_ids_[right]) != kNone;
}

// The address is built from the names as the caller passed them, not from their code-point forms;
// only their order comes from the index.
bool PairData::Answer(std::uint32_t property, std::uint32_t partner, std::string_view leftEmoji,
                      std::string_view rightEmoji, std::string& url) const {
    const Order order = Find(property, partner);
    if (order == kNone) return false;
    if (order == kPropertyFirst) {
        BuildUrl(url, leftEmoji, rightEmoji);
    } else {
        BuildUrl(url, rightEmoji, leftEmoji);
    }
    // Kept per thread so its storage is reused between look-ups without sharing it across threads.
    thread_local std::string line;
    line.assign("Check: ");
    line += url;
    engine::Log::Info(line);
    return true;
}

std::uint64_t PairData::HashName(std::string_view name) {
    std::uint64_t hash = kFnvOffset;  // FNV-1a: the names are a few bytes long
    for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * kFnvPrime;
    return hash;
}

// Ids are positions in `ends`: with ends {5, 15}, name 0 is bytes 0 to 4 and name 1 is the ten
// bytes from 5. The names must be distinct, since insertion does not look for duplicates.
void PairData::SetNames(std::string text, const std::vector<std::uint32_t>& ends) {
    name_count_ = static_cast<std::uint32_t>(ends.size());
    name_text_ = std::move(text);
    // Stays a power of two because probing masks with capacity - 1. For 144 names it doubles until
    // it reaches 288 or more, which gives 512.
    std::size_t capacity = 16;
    while (capacity < ends.size() * 2) capacity *= 2;  // at most half full
    name_slots_.assign(capacity, NameSlot{});
    std::uint32_t begin = 0;
    for (std::uint32_t id = 0; id < name_count_; ++id) {
        const std::uint32_t length = ends[id] - begin;
        NameSlot slot{HashName(std::string_view(name_text_).substr(begin, length)), begin, length, id};
        std::size_t at = slot.hash & (capacity - 1);
        while (name_slots_[at].length != kEmptySlot) at = (at + 1) & (capacity - 1);
        name_slots_[at] = slot;
        begin = ends[id];
    }
    // Needs the filled table, since NameId searches it.
    for (std::size_t i = 0; i < emoji_ids_.size(); ++i) {
        const CodePointForm form(GetName(static_cast<TypeEmoji>(i)));
        emoji_ids_[i] = form.View() ? NameId(*form.View(), form.Hash()) : kEmptySlot;
    }
}

// `hash` must be HashName of `name`; any other value makes a stored name look absent.
std::uint32_t PairData::NameId(std::string_view name, std::uint64_t hash) const {
    // An empty document has no slots, and size() - 1 would wrap around.
    if (name_slots_.empty()) return kEmptySlot;
    const std::size_t mask = name_slots_.size() - 1;
    // Ends at a match or a free slot; one exists because the table is at most half full.
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const NameSlot& slot = name_slots_[at];
        if (slot.length == kEmptySlot) return kEmptySlot;
        if (slot.hash == hash && slot.length == name.size() &&
            std::string_view(name_text_).substr(slot.offset, slot.length) == name) {
            return slot.id;
        }
    }
}

// Both ids must be below name_count_. Rows are properties and columns partners: with 144 names,
// property 2 and partner 5 read cell 2 * 144 + 5 = 293.
PairData::Order PairData::Find(std::uint32_t property, std::uint32_t partner) const {
    if (!dense_.empty()) return dense_[static_cast<std::size_t>(property) * name_count_ + partner];
    // The property goes in the high 32 bits and the partner in the low ones, the same packing
    // PairDataBuilder::Finish uses for its keys.
    auto found = sparse_.find((static_cast<std::uint64_t>(property) << 32) | partner);
    return found == sparse_.end() ? kNone : found->second;
}

bool PairData::CheckData(std::string_view leftEmoji, std::string_view rightEmoji, std::string_view entryLeft,
                         std::string_view entryRight, std::string& url) {
    const std::string left_address = content::AddressFormOfName(leftEmoji);
    const std::string right_address = content::AddressFormOfName(rightEmoji);
    std::string l;
    std::string r;
    for (char c : left_address) {
        if (c != 'u') l += c;
    }
    for (char c : right_address) {
        if (c != 'u') r += c;
    }
    // Tested first, so an emoji paired with itself matches here, just as the builder records such
    // an entry as kPropertyFirst.
    if (entryLeft == l && entryRight == r) {
        url = Utilities::GetMixedEmojiUrl(left_address, right_address);
        return true;
    }
    // The entry lists the pair the other way round, so the address forms swap to keep the entry's
    // order.
    if (entryLeft == r && entryRight == l) {
        url = Utilities::GetMixedEmojiUrl(right_address, left_address);
        return true;
    }
    url.clear();
    return false;
}

}  // namespace Emoji
