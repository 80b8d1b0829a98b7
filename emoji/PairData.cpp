#include "emoji/PairData.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <optional>

#include "content/content_dir.h"
#include "content/picture_address.h"
#include "emoji/Utilities.h"
#include "platform/engine/log.h"
#include "platform/services/json_events.h"

namespace Emoji {
namespace {

// Names are short; a longer one cannot be in the document's index anyway.
constexpr std::size_t kMaxName = 96;

constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

// The code-point form of a name without allocating: every "u" dropped, "_" turned into "-"; hashed on
// the way.
class CodePointForm {
  public:
    explicit CodePointForm(std::string_view name) {
        // Locals rather than members, so the loop keeps them in registers.
        std::size_t size = 0;
        std::uint64_t hash = kFnvOffset;
        for (char c : name) {
            if (c == 'u') continue;
            if (size == buffer_.size()) {
                overflow_ = true;
                return;
            }
            const char out = c == '_' ? '-' : c;
            buffer_[size++] = out;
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
    content::WritePictureFileNameOfNames(first, second, std::copy(root.begin(), root.end(), url.data()));
}

}  // namespace

// Told the document once and fills the index directly; no tree of the document is built.
class PairDataBuilder : public services::JsonEvents {
  public:
    explicit PairDataBuilder(PairData& data) : data_(data) {}

    const std::string& Error() const { return error_; }

    bool Other(Scalar kind) override {
        switch (kind) {
            case Scalar::Null:
                return ScalarValue("null");
            case Scalar::Boolean:
                return ScalarValue("a boolean");
            case Scalar::Number:
                break;
        }
        return ScalarValue("a number");
    }

    bool String(std::string_view value) override {
        if (skip_depth_ > 0) return true;
        if (level_ == Level::Entry) {
            if (pending_ == Pending::Left) {
                left_ = value;
                has_left_ = true;
            } else if (pending_ == Pending::Right) {
                right_ = value;
                has_right_ = true;
            }
            pending_ = Pending::None;
            return true;
        }
        return ScalarValue("a string");
    }

    bool StartObject() override {
        if (skip_depth_ > 0 || (level_ == Level::Entry && pending_ == Pending::Ignored)) return Skip();
        switch (level_) {
            case Level::Outside:
                level_ = Level::Document;
                return true;
            case Level::List:
                level_ = Level::Entry;
                has_left_ = has_right_ = false;
                pending_ = Pending::None;
                return true;
            case Level::Entry:
                return Fail(PendingEntry() + " is not a string");
            case Level::Document:
                return Fail("property " + std::string(property_) + " is not a list");
        }
        return Fail("unexpected object");
    }

    bool EndObject() override {
        if (skip_depth_ > 0) return Unskip();
        if (level_ == Level::Entry) {
            if (!has_left_ || !has_right_) {
                return Fail("an entry under " + std::string(property_) +
                            " lacks \"leftEmoji\" or \"rightEmoji\"");
            }
            AddEntry();
            level_ = Level::List;
            return true;
        }
        level_ = Level::Outside;  // the document's end
        return true;
    }

    bool StartArray() override {
        if (skip_depth_ > 0 || (level_ == Level::Entry && pending_ == Pending::Ignored)) return Skip();
        switch (level_) {
            case Level::Document:
                level_ = Level::List;
                // A repeated property replaces the earlier one, as a JSON object read into a tree would.
                property_id_ = Intern(property_);
                if (latest_.size() <= property_id_) latest_.resize(property_id_ + 1, 0);
                latest_[property_id_] = ++occurrence_;
                return true;
            case Level::Outside:
                return Fail("the document is not a JSON object");
            case Level::List:
                return Fail("an entry under " + std::string(property_) + " is not an object");
            case Level::Entry:
                return Fail(PendingEntry() + " is not a string");
        }
        return Fail("unexpected list");
    }

    bool EndArray() override {
        if (skip_depth_ > 0) return Unskip();
        level_ = Level::Document;
        return true;
    }

    bool Key(std::string_view name) override {
        if (skip_depth_ > 0) return true;
        if (level_ == Level::Document) {
            property_ = name;
        } else if (Is(name, "leftEmoji")) {
            pending_ = Pending::Left;
        } else if (Is(name, "rightEmoji")) {
            pending_ = Pending::Right;
        } else {
            pending_ = Pending::Ignored;
        }
        return true;
    }

  private:
    enum class Level { Outside, Document, List, Entry };
    enum class Pending { None, Left, Right, Ignored };

    // A compare of known length, which the compiler does in a register or two (a key is read
    // twice per entry).
    template <std::size_t N>
    static bool Is(std::string_view name, const char (&word)[N]) {
        return name.size() == N - 1 && std::memcmp(name.data(), word, N - 1) == 0;
    }

    std::string PendingName() const { return pending_ == Pending::Left ? "leftEmoji" : "rightEmoji"; }
    // `"leftEmoji" of an entry under P`, built by appending (GCC 12 warns wrongly of an overlap
    // in a literal + string sum at -O3).
    std::string PendingEntry() const {
        std::string text = "\"";
        text += PendingName();
        text += "\" of an entry under ";
        text += property_;
        return text;
    }

    bool ScalarValue(const char* what) {
        if (skip_depth_ > 0) return true;
        if (level_ == Level::Entry) {
            if (pending_ == Pending::Left || pending_ == Pending::Right) {
                return Fail(PendingEntry() + " is " + what + ", not a string");
            }
            pending_ = Pending::None;
            return true;
        }
        if (level_ == Level::Outside) return Fail("the document is not a JSON object");
        if (level_ == Level::Document) return Fail("property " + std::string(property_) + " is not a list");
        return Fail("an entry under " + std::string(property_) + " is not an object");
    }

    // A nested value of an ignored member: followed only to find its end.
    bool Skip() {
        ++skip_depth_;
        return true;
    }
    bool Unskip() {
        if (--skip_depth_ == 0) pending_ = Pending::None;
        return true;
    }

    void AddEntry() {
        const bool left_is_property = Same(left_, property_);
        if (!left_is_property && !Same(right_, property_)) {
            entries_.push_back({property_id_, occurrence_, kNoPartner, false});  // never matches a look-up
            return;
        }
        entries_.push_back(
            {property_id_, occurrence_, Intern(left_is_property ? right_ : left_), left_is_property});
    }

  public:
    // After a successful parse: the first entry of each pair, in document order, of each property's last
    // occurrence, goes into the table.
    void Finish() {
        std::unordered_map<std::string, std::uint32_t, PairData::StringHash, std::equal_to<>> names;
        names.reserve(names_by_id_.size());
        for (std::size_t id = 0; id < names_by_id_.size(); ++id)
            names.emplace(names_by_id_[id], static_cast<std::uint32_t>(id));
        data_.SetNames(names);
        const std::uint32_t count = data_.name_count_;
        const bool dense = count <= kDenseLimit;
        if (dense) data_.dense_.assign(static_cast<std::size_t>(count) * count, PairData::kNone);
        std::vector<bool> seen_property(latest_.size(), false);
        for (const Entry& entry : entries_) {
            if (latest_[entry.property] != entry.occurrence) continue;
            if (!seen_property[entry.property]) {
                seen_property[entry.property] = true;
                ++data_.property_count_;
            }
            ++data_.entry_count_;
            if (entry.partner == kNoPartner) continue;
            const auto order = entry.property_first ? PairData::kPropertyFirst : PairData::kPartnerFirst;
            if (dense) {
                auto& slot = data_.dense_[static_cast<std::size_t>(entry.property) * count + entry.partner];
                if (slot == PairData::kNone) slot = order;
            } else {
                data_.sparse_.try_emplace((static_cast<std::uint64_t>(entry.property) << 32) | entry.partner,
                                          order);
            }
        }
        // Properties that ended as empty lists still count as properties.
        for (std::size_t id = 0; id < latest_.size(); ++id) {
            if (latest_[id] != 0 && !seen_property[id]) ++data_.property_count_;
        }
    }

  private:
    static constexpr std::uint32_t kNoPartner = 0xFFFFFFFFu;
    static constexpr std::uint32_t kDenseLimit = 1024;

    struct Entry {
        std::uint32_t property;
        std::uint32_t occurrence;
        std::uint32_t partner;
        bool property_first;
    };

    // Names by id, and an open-addressed table over them: every entry asks for its partner's id,
    // and a node map's look-up was a quarter of the whole read.
    struct InternSlot {
        std::uint64_t hash = 0;
        std::string_view name;          // into names_by_id_, whose strings never move
        std::uint32_t id = kNoPartner;  // kNoPartner: free
    };
    std::uint32_t Intern(std::string_view name) {
        if (intern_.empty()) intern_.resize(256);
        const std::uint64_t hash = QuickHash(name);
        std::size_t mask = intern_.size() - 1;
        for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
            InternSlot& slot = intern_[at];
            if (slot.id == kNoPartner) break;
            if (slot.hash == hash && Same(slot.name, name)) return slot.id;
        }
        const auto id = static_cast<std::uint32_t>(names_by_id_.size());
        const std::string_view kept = names_by_id_.emplace_back(name);
        if (names_by_id_.size() * 2 > intern_.size()) {
            // At most half full: grow and put every name back.
            std::vector<InternSlot> old(intern_.size() * 2);
            old.swap(intern_);
            mask = intern_.size() - 1;
            for (const InternSlot& slot : old) {
                if (slot.id != kNoPartner) Place(slot, mask);
            }
        }
        Place({hash, kept, id}, mask);
        return id;
    }
    // Equal names, compared in a few word loads for the usual few bytes (a library call per
    // compare was a sixth of the read).
    static bool Same(std::string_view x, std::string_view y) {
        const std::size_t n = x.size();
        if (n != y.size()) return false;
        if (n > 16) return x == y;
        const char* p = x.data();
        const char* q = y.data();
        if (n >= 8) {
            std::uint64_t a0, a1, b0, b1;
            std::memcpy(&a0, p, 8);
            std::memcpy(&a1, p + n - 8, 8);
            std::memcpy(&b0, q, 8);
            std::memcpy(&b1, q + n - 8, 8);
            return ((a0 ^ b0) | (a1 ^ b1)) == 0;
        }
        if (n >= 4) {
            std::uint32_t a0, a1, b0, b1;
            std::memcpy(&a0, p, 4);
            std::memcpy(&a1, p + n - 4, 4);
            std::memcpy(&b0, q, 4);
            std::memcpy(&b1, q + n - 4, 4);
            return ((a0 ^ b0) | (a1 ^ b1)) == 0;
        }
        for (std::size_t i = 0; i < n; ++i) {
            if (p[i] != q[i]) return false;
        }
        return true;
    }

    // A hash of a name's first and last eight bytes and its length: names are a few bytes long
    // and a byte-at-a-time hash was most of a look-up. Longer names only collide more often.
    static std::uint64_t QuickHash(std::string_view name) {
        const char* p = name.data();
        const std::size_t n = name.size();
        std::uint64_t a = 0;
        std::uint64_t b = 0;
        if (n >= 8) {
            std::memcpy(&a, p, 8);
            std::memcpy(&b, p + n - 8, 8);
        } else if (n >= 4) {
            std::uint32_t x = 0;
            std::uint32_t y = 0;
            std::memcpy(&x, p, 4);
            std::memcpy(&y, p + n - 4, 4);
            a = x;
            b = y;
        } else {
            for (std::size_t i = 0; i < n; ++i) a = (a << 8) | static_cast<unsigned char>(p[i]);
        }
        std::uint64_t h = (a ^ (static_cast<std::uint64_t>(n) << 56)) * 0x9E3779B97F4A7C15ull;
        h ^= b * 0xC2B2AE3D27D4EB4Full;
        // Mixed down to the low bits the table indexes by (names share their first and last
        // characters, which a product alone leaves in the high bits).
        h ^= h >> 33;
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 33;
        return h;
    }
    void Place(const InternSlot& slot, std::size_t mask) {
        std::size_t at = slot.hash & mask;
        while (intern_[at].id != kNoPartner) at = (at + 1) & mask;
        intern_[at] = slot;
    }

    std::vector<InternSlot> intern_;
    std::deque<std::string> names_by_id_;

    bool Fail(std::string message) {
        if (error_.empty()) error_ = std::move(message);
        return false;
    }

    PairData& data_;
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> latest_;  // per property id: its last occurrence (0 = never a property)
    std::uint32_t occurrence_ = 0;
    std::uint32_t property_id_ = 0;
    Level level_ = Level::Outside;
    Pending pending_ = Pending::None;
    int skip_depth_ = 0;
    // Views into the reader's buffers, good until the read returns (entries keep ids, not text).
    std::string_view property_;
    std::string_view left_;
    std::string_view right_;
    bool has_left_ = false;
    bool has_right_ = false;
    std::string error_;
};

PairData PairData::Parse(std::string_view text) {
    PairData data;
    PairDataBuilder builder(data);
    std::string why;
    switch (services::ReadJsonEvents(text, builder, why)) {
        case services::JsonRead::Done:
            builder.Finish();
            return data;
        case services::JsonRead::Stopped:
            why = builder.Error().empty() ? std::string("bad document") : builder.Error();
            break;
        case services::JsonRead::NotJson:
            break;
    }
    engine::Log::Error("pair data unreadable: " + why);
    return {};
}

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
    const auto left = static_cast<std::size_t>(leftEmoji);
    const auto right = static_cast<std::size_t>(rightEmoji);
    if (left >= emoji_ids_.size() || right >= emoji_ids_.size()) return false;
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

bool PairData::Answer(std::uint32_t property, std::uint32_t partner, std::string_view leftEmoji,
                      std::string_view rightEmoji, std::string& url) const {
    const Order order = Find(property, partner);
    if (order == kNone) return false;
    if (order == kPropertyFirst) {
        BuildUrl(url, leftEmoji, rightEmoji);
    } else {
        BuildUrl(url, rightEmoji, leftEmoji);
    }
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

void PairData::SetNames(
    const std::unordered_map<std::string, std::uint32_t, StringHash, std::equal_to<>>& names) {
    name_count_ = static_cast<std::uint32_t>(names.size());
    std::size_t capacity = 16;
    while (capacity < names.size() * 2) capacity *= 2;  // at most half full
    name_slots_.assign(capacity, NameSlot{});
    name_text_.clear();
    for (const auto& [name, id] : names) {
        NameSlot slot{HashName(name), static_cast<std::uint32_t>(name_text_.size()),
                      static_cast<std::uint32_t>(name.size()), id};
        name_text_ += name;
        std::size_t at = slot.hash & (capacity - 1);
        while (name_slots_[at].length != kEmptySlot) at = (at + 1) & (capacity - 1);
        name_slots_[at] = slot;
    }
    for (std::size_t i = 0; i < emoji_ids_.size(); ++i) {
        const std::string form = ToCodePointForm(GetName(static_cast<TypeEmoji>(i)));
        emoji_ids_[i] = NameId(form, HashName(form));
    }
}

std::uint32_t PairData::NameId(std::string_view name, std::uint64_t hash) const {
    if (name_slots_.empty()) return kEmptySlot;
    const std::size_t mask = name_slots_.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const NameSlot& slot = name_slots_[at];
        if (slot.length == kEmptySlot) return kEmptySlot;
        if (slot.hash == hash && slot.length == name.size() &&
            std::string_view(name_text_).substr(slot.offset, slot.length) == name) {
            return slot.id;
        }
    }
}

PairData::Order PairData::Find(std::uint32_t property, std::uint32_t partner) const {
    if (!dense_.empty()) return dense_[static_cast<std::size_t>(property) * name_count_ + partner];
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
    if (entryLeft == l && entryRight == r) {
        url = Utilities::GetMixedEmojiUrl(left_address, right_address);
        return true;
    }
    if (entryLeft == r && entryRight == l) {
        url = Utilities::GetMixedEmojiUrl(right_address, left_address);
        return true;
    }
    url.clear();
    return false;
}

}  // namespace Emoji
