// Reading the pair document: one walk of simdjson's on-demand reader, straight into the index. The
// shape is known (an object of lists of {"leftEmoji", "rightEmoji"} objects), so the walk asks for
// what it expects where it expects it; every other value is still read through, so a document the
// parser would refuse anywhere is refused whole.
#include <simdjson.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "emoji/PairData.h"
#include "platform/engine/log.h"

namespace Emoji {
namespace {

namespace od = simdjson::ondemand;

constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

// The first `count` bytes (0 to 8) of a word, the others zero. No branch on the count: names of
// five and of ten bytes alternate in the document, and a mispredicted branch per name cost more than
// the rest of its reading.
constexpr std::uint64_t Word(std::uint64_t word, unsigned count) {
    const unsigned half = 4 * count;  // two shifts of up to 32: one of 64 would be no shift at all
    if constexpr (std::endian::native == std::endian::little) {
        return word & ~((~std::uint64_t{0} << half) << half);
    } else {
        return word & ~((~std::uint64_t{0} >> half) >> half);
    }
}

// The first `count` bytes (0 to 8) of the eight at `p`.
std::uint64_t Word(const char* p, std::size_t count) {
    std::uint64_t word = 0;
    std::memcpy(&word, p, sizeof word);
    return Word(word, static_cast<unsigned>(count));
}

// The high bit of each zero byte of a word set. Above a true zero byte a byte may be marked wrongly
// (a borrow), so this answers "is there a zero byte" exactly.
constexpr std::uint64_t ZeroBytes(std::uint64_t word) {
    return (word - 0x0101010101010101ull) & ~word & 0x8080808080808080ull;
}

// By a name's size (0 to 15): which bytes of its first and of its second word are its own.
constexpr std::array<std::uint64_t, 16> KeepMasks(bool tail) {
    std::array<std::uint64_t, 16> masks{};
    for (unsigned size = 0; size < 16; ++size) {
        const unsigned head = size < 8 ? size : 8;
        masks[size] = Word(~std::uint64_t{0}, tail ? size - head : head);
    }
    return masks;
}
constexpr std::array<std::uint64_t, 16> kKeepHead = KeepMasks(false);
constexpr std::array<std::uint64_t, 16> kKeepTail = KeepMasks(true);

// A name in two words, where the names are code points in hex ("1f32a-fe0f"): two word compares tell
// two of them apart, no byte loop runs per entry, and a name is passed and returned in registers (a
// name read back from memory word by word after it was written whole stalled the read at every
// entry). A name of up to fifteen bytes is its bytes, zero past its end: the document holds no zero
// byte in a string unescaped, and one with an escaped zero is treated as long. A longer name is a
// hash of it and a mark no short name has (its sixteenth byte is never zero), and is compared by its
// text as well.
struct PackedName {
    std::uint64_t a = 0;
    std::uint64_t b = 0;

    static constexpr std::uint64_t kLong = ~std::uint64_t{0};
    bool Long() const { return b == kLong; }
    bool SameWords(const PackedName& other) const { return ((a ^ other.a) | (b ^ other.b)) == 0; }
    // Fibonacci hashing: the product's top bits depend on every bit of the words, where names differ
    // (in their last few characters).
    std::uint64_t Hash() const { return (a ^ std::rotl(b, 23)) * 0x9E3779B97F4A7C15ull; }
};

// Memory a name may be read from in whole words: the document's buffer, padding included.
struct Readable {
    const char* begin = nullptr;
    const char* end = nullptr;
    bool Holds(const char* p, std::size_t count) const {
        const std::less_equal<const char*> at_most;
        return at_most(begin, p) && at_most(p + count, end);
    }
};

// A name read by the parser (it had escapes, or is long).
PackedName Pack(std::string_view name) {
    if (name.size() < 16 && name.find('\0') == std::string_view::npos) {
        char copy[16] = {};
        if (!name.empty()) std::memcpy(copy, name.data(), name.size());
        return {Word(copy, 8), Word(copy + 8, 8)};
    }
    std::uint64_t hash = kFnvOffset;
    for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * kFnvPrime;
    return {hash, PackedName::kLong};
}

// "a", "b", "c" end to end (GCC 12 warns wrongly of an overlap in a literal + string sum at -O3).
std::string Join(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (std::string_view part : parts) text += part;
    return text;
}

// What a scalar is, in a refusal's words.
const char* ScalarWords(od::json_type type) {
    switch (type) {
        case od::json_type::null:
            return "null";
        case od::json_type::boolean:
            return "a boolean";
        case od::json_type::string:
            return "a string";
        default:
            break;
    }
    return "a number";
}

// Reads a scalar through, so a malformed one is refused even where nobody wants its value.
simdjson::error_code CheckScalar(od::value& value, od::json_type type) {
    switch (type) {
        case od::json_type::string: {
            std::string_view text;
            return value.get_string().get(text);
        }
        case od::json_type::number: {
            double number = 0;
            return value.get_double().get(number);
        }
        case od::json_type::boolean: {
            bool flag = false;
            return value.get_bool().get(flag);
        }
        case od::json_type::null: {
            bool null = false;
            if (auto code = value.is_null().get(null)) return code;
            return null ? simdjson::SUCCESS : simdjson::N_ATOM_ERROR;
        }
        default:
            break;
    }
    return simdjson::INCORRECT_TYPE;
}

// A value nobody reads, and everything inside it. Nesting is bounded by the parser's depth limit.
simdjson::error_code CheckValue(od::value& value) {
    od::json_type type;
    if (auto code = value.type().get(type)) return code;
    if (type == od::json_type::object) {
        od::object object;
        if (auto code = value.get_object().get(object)) return code;
        for (auto member : object) {
            if (auto code = member.error()) return code;
            od::field&& field = std::move(member).value_unsafe();
            std::string_view key;
            if (auto code = field.unescaped_key().get(key)) return code;
            if (auto code = CheckValue(field.value())) return code;
        }
        return simdjson::SUCCESS;
    }
    if (type == od::json_type::array) {
        od::array array;
        if (auto code = value.get_array().get(array)) return code;
        for (auto element : array) {
            if (auto code = element.error()) return code;
            od::value&& item = std::move(element).value_unsafe();
            if (auto code = CheckValue(item)) return code;
        }
        return simdjson::SUCCESS;
    }
    return CheckScalar(value, type);
}

// A scalar document, read from the document itself (it is not reachable as a value).
simdjson::error_code CheckScalarRoot(od::document& document, od::json_type type) {
    switch (type) {
        case od::json_type::string: {
            std::string_view text;
            return document.get_string().get(text);
        }
        case od::json_type::number: {
            double number = 0;
            return document.get_double().get(number);
        }
        case od::json_type::boolean: {
            bool flag = false;
            return document.get_bool().get(flag);
        }
        default:
            break;
    }
    bool null = false;
    if (auto code = document.is_null().get(null)) return code;
    return null ? simdjson::SUCCESS : simdjson::N_ATOM_ERROR;
}

constexpr std::uint32_t kNoId = 0xFFFFFFFFu;
// A free slot of the name table: words no name has (the last byte of a short name's second word is
// zero, a long name's second word is kLong).
constexpr PackedName kFreeSlot{0, 0x8000000000000001ull};

// One list of a property, as a run of entries.
struct Run {
    std::uint32_t property;
    std::uint32_t begin;
    std::uint32_t end;
};

// What one read needs and the next one on the thread reuses: the pair data is read again with each
// visit to the Emoji scene, and fresh buffers of its size (the document, the parser's, the entries)
// cost more in page faults than the read itself.
struct Scratch {
    std::vector<char> text;  // the document and the parser's padding after it
    od::parser parser;
    // The name table the read interns into: the names in sixteen bytes a slot, so that the table
    // stays in the first-level cache beside the document streaming through it, and their ids apart.
    std::vector<PackedName> slots;
    std::vector<std::uint32_t> slot_ids;
    // Per entry, in document order: (partner id << 2) | order, or 0 for an entry that does not
    // name its property.
    std::vector<std::uint32_t> entries;
    std::vector<Run> runs;
    std::vector<std::uint32_t> latest_run;  // per name id: its property's last list, kNoId if none
};

Scratch& ThreadScratch() {
    // On the heap, so the thread's own storage holds a pointer rather than the parser and vectors:
    // with them in it, the look-ups (whose log line is thread-local too) measured 5 % slower.
    thread_local const std::unique_ptr<Scratch> scratch = std::make_unique<Scratch>();
    return *scratch;
}

}  // namespace

class PairDataBuilder {
  public:
    explicit PairDataBuilder(PairData& data) : data_(data), s_(ThreadScratch()) {
        s_.slots.assign(1024, kFreeSlot);
        s_.slot_ids.assign(1024, kNoId);
        SizeTable();
        s_.entries.clear();
        s_.runs.clear();
        s_.latest_run.clear();
    }

    const std::string& Error() const { return error_; }

    // Reads the whole document; false with Error() saying why when it is refused.
    bool Read(std::string_view text) {
        s_.text.resize(text.size() + simdjson::SIMDJSON_PADDING);
        if (!text.empty()) std::memcpy(s_.text.data(), text.data(), text.size());
        readable_ = {s_.text.data(), s_.text.data() + s_.text.size()};
        s_.entries.reserve(text.size() / 32);  // an entry takes about 44 bytes of the document
        const simdjson::padded_string_view padded(s_.text.data(), text.size(), s_.text.size());
        od::document document;
        if (auto code = s_.parser.iterate(padded).get(document)) return NotJson(code);
        od::json_type type;
        if (auto code = document.type().get(type)) return NotJson(code);
        if (type != od::json_type::object) {
            if (type != od::json_type::array) {
                if (auto code = CheckScalarRoot(document, type)) return NotJson(code);
            }
            return Fail("the document is not a JSON object");
        }
        od::object root;
        if (auto code = document.get_object().get(root)) return NotJson(code);
        for (auto member : root) {
            if (auto code = member.error()) return NotJson(code);
            od::field&& field = std::move(member).value_unsafe();
            std::string_view name;
            if (auto code = field.unescaped_key().get(name)) return NotJson(code);
            if (!List(name, field.value())) return false;
        }
        // Past the last token there is no location; anything else is a second value.
        const char* location = nullptr;
        if (document.current_location().get(location) == simdjson::SUCCESS)
            return NotJson(simdjson::TRAILING_CONTENT);
        return true;
    }

    // After a successful read: the first entry of each pair, in document order, of each property's last
    // list, goes into the table.
    void Finish() {
        data_.SetNames(std::move(names_), ends_);
        const std::uint32_t count = data_.name_count_;
        const bool dense = count <= kDenseLimit;
        if (dense) data_.dense_.assign(static_cast<std::size_t>(count) * count, PairData::kNone);
        for (std::uint32_t r = 0; r < s_.runs.size(); ++r) {
            const Run& run = s_.runs[r];
            if (s_.latest_run[run.property] != r) continue;  // replaced by a later list of the property
            ++data_.property_count_;
            data_.entry_count_ += run.end - run.begin;
            for (std::uint32_t i = run.begin; i < run.end; ++i) {
                const std::uint32_t entry = s_.entries[i];
                const auto order = static_cast<PairData::Order>(entry & 3u);
                if (order == PairData::kNone) continue;
                const std::uint32_t partner = entry >> 2;
                if (dense) {
                    auto& slot = data_.dense_[static_cast<std::size_t>(run.property) * count + partner];
                    if (slot == PairData::kNone) slot = order;
                } else {
                    data_.sparse_.try_emplace((static_cast<std::uint64_t>(run.property) << 32) | partner,
                                              order);
                }
            }
        }
    }

  private:
    enum class Side { Left, Right, Other };

    // Past about a thousand names a dense table of pairs would be megabytes.
    static constexpr std::uint32_t kDenseLimit = 1024;

    bool List(std::string_view name, od::value& list) {
        property_ = name;
        od::array entries;
        if (list.get_array().get(entries) != simdjson::SUCCESS) {
            od::json_type type;
            if (auto code = list.type().get(type)) return NotJson(code);
            if (type != od::json_type::array)
                return Refuse(list, type, Join({"property ", name, " is not a list"}));
            if (auto code = list.get_array().get(entries)) return NotJson(code);
        }
        const PackedName property = Pack(name);
        const std::uint32_t id = Intern(property, [name] { return name; });
        // A repeated property replaces the earlier one, as a JSON object read into a tree would.
        if (s_.latest_run.size() <= id) s_.latest_run.resize(id + 1, kNoId);
        s_.latest_run[id] = static_cast<std::uint32_t>(s_.runs.size());
        const auto begin = static_cast<std::uint32_t>(s_.entries.size());
        for (auto element : entries) {
            if (auto code = element.error()) return NotJson(code);
            od::value&& entry = std::move(element).value_unsafe();
            if (!Entry(entry, property)) return false;
        }
        s_.runs.push_back({id, begin, static_cast<std::uint32_t>(s_.entries.size())});
        return true;
    }

    bool Entry(od::value& entry, PackedName property) {
        od::object members;
        if (entry.get_object().get(members) != simdjson::SUCCESS) {
            od::json_type type;
            if (auto code = entry.type().get(type)) return NotJson(code);
            if (type == od::json_type::object) {
                if (auto code = entry.get_object().get(members)) return NotJson(code);
            } else {
                return Refuse(entry, type, Join({"an entry under ", property_, " is not an object"}));
            }
        }
        PackedName left;
        PackedName right;
        std::string_view left_text;
        std::string_view right_text;
        bool has_left = false;
        bool has_right = false;
        for (auto member : members) {
            if (auto code = member.error()) return NotJson(code);
            od::field&& field = std::move(member).value_unsafe();
            Side side = Side::Other;
            if (auto code = SideOf(field, side)) return NotJson(code);
            // A repeated name: the last one counts, as in a tree.
            if (side == Side::Left) {
                if (!ReadName(field.value(), side, left_text, left)) return false;
                has_left = true;
            } else if (side == Side::Right) {
                if (!ReadName(field.value(), side, right_text, right)) return false;
                has_right = true;
            } else if (auto code = CheckValue(field.value())) {
                return NotJson(code);
            }
        }
        if (!has_left || !has_right)
            return Fail(Join({"an entry under ", property_, " lacks \"leftEmoji\" or \"rightEmoji\""}));
        AddEntry(left, right, left_text, right_text, property);
        return true;
    }

    // Which of the two names a member is: compared as it stands in the document first, which is the
    // whole answer unless the name is written with escapes.
    static simdjson::error_code SideOf(od::field& field, Side& side) {
        const od::raw_json_string raw = field.key();
        if (raw.unsafe_is_equal(std::string_view("leftEmoji"))) {
            side = Side::Left;
            return simdjson::SUCCESS;
        }
        if (raw.unsafe_is_equal(std::string_view("rightEmoji"))) {
            side = Side::Right;
            return simdjson::SUCCESS;
        }
        std::string_view key;
        if (auto code = field.unescaped_key().get(key)) return code;
        side = key == "leftEmoji" ? Side::Left : key == "rightEmoji" ? Side::Right : Side::Other;
        return simdjson::SUCCESS;
    }

    // A name's string, and packed. The usual name (fewer than sixteen bytes, no escapes, nothing
    // between its closing quote and the next comma or brace) is its text in the document as it stands:
    // the parser checked the bytes when it indexed the document, the token's length gives the size,
    // and a backslash is looked for in the two packed words. Any other is left to ReadOtherName.
    [[gnu::always_inline]] bool ReadName(od::value& value, Side side, std::string_view& text,
                                         PackedName& packed) {
        const std::string_view token = value.raw_json_token();  // the string and any spaces after it
        const std::size_t length = token.size();
        if (length >= 2 && length < 18 && token.front() == '"' && token[length - 1] == '"' &&
            readable_.Holds(token.data() + 1, 16)) {
            const std::size_t size = length - 2;
            const std::uint64_t a = Word(token.data() + 1, 8) & kKeepHead[size];
            const std::uint64_t b = Word(token.data() + 9, 8) & kKeepTail[size];
            // Bytes past the end are zero in the words, never a backslash.
            constexpr std::uint64_t kBackslashes = 0x5C5C5C5C5C5C5C5Cull;
            if (((ZeroBytes(a ^ kBackslashes) | ZeroBytes(b ^ kBackslashes))) == 0) {
                text = token.substr(1, size);
                packed = {a, b};
                // Consumed here, which spares the walk skipping a value nobody read.
                od::raw_json_string consumed;
                if (auto code = value.get_raw_json_string().get(consumed)) return NotJson(code);
                return true;
            }
        }
        // Through a name of its own: with `text` and `packed` passed to the call they would live in
        // memory on the usual path too.
        std::string_view other;
        if (!ReadOtherName(value, side, other)) return false;
        text = other;
        packed = Pack(other);
        return true;
    }

    // A name of sixteen bytes or more, or with escapes, or spaces after it.
    [[gnu::noinline]] bool ReadOtherName(od::value& value, Side side, std::string_view& text) {
        return StringOfRest(value, side, text);
    }

    // A string with escapes, read by the parser; anything else is refused.
    bool StringOfRest(od::value& value, Side side, std::string_view& text) {
        od::json_type type;
        if (auto code = value.type().get(type)) return NotJson(code);
        if (type == od::json_type::string) {
            if (auto code = value.get_string().get(text)) return NotJson(code);
            return true;
        }
        const std::string_view which = side == Side::Left ? "\"leftEmoji\"" : "\"rightEmoji\"";
        if (type == od::json_type::object || type == od::json_type::array)
            return Fail(Join({which, " of an entry under ", property_, " is not a string"}));
        if (auto code = CheckScalar(value, type)) return NotJson(code);
        return Fail(
            Join({which, " of an entry under ", property_, " is ", ScalarWords(type), ", not a string"}));
    }

    // An object or list where another kind of value belongs; a scalar is read first, so a malformed
    // one is refused as not JSON, as it would be anywhere else.
    bool Refuse(od::value& value, od::json_type type, std::string message) {
        if (type != od::json_type::object && type != od::json_type::array) {
            if (auto code = CheckScalar(value, type)) return NotJson(code);
        }
        return Fail(std::move(message));
    }

    void AddEntry(PackedName left, PackedName right, std::string_view left_text, std::string_view right_text,
                  PackedName property) {
        const bool left_is_property = Same(left, property, left_text, property_);
        const bool right_is_property = Same(right, property, right_text, property_);
        if (!(left_is_property | right_is_property)) {
            s_.entries.push_back(0);  // never matches a look-up, but counts as an entry
            return;
        }
        // The partner is picked with a mask rather than a branch: the property's name comes first in
        // about half the entries, in no order a predictor learns, and a branch here was mispredicted
        // at every other entry.
        const std::uint64_t take_right = 0 - static_cast<std::uint64_t>(left_is_property);
        const PackedName partner{(right.a & take_right) | (left.a & ~take_right),
                                 (right.b & take_right) | (left.b & ~take_right)};
        // Its text only where a look-up needs it (a long name, a new one): picked eagerly, it was a
        // load waiting on the compares at every entry.
        const auto partner_text = [&] { return left_is_property ? right_text : left_text; };
        const std::uint32_t order = left_is_property ? PairData::kPropertyFirst : PairData::kPartnerFirst;
        s_.entries.push_back((Intern(partner, partner_text) << 2) | order);
    }

    static bool Same(PackedName x, PackedName y, std::string_view x_text, std::string_view y_text) {
        const bool words = x.SameWords(y);
        if (x.Long()) return words && x_text == y_text;
        return words;
    }

    std::string_view NameText(std::uint32_t id) const {
        const std::uint32_t begin = id == 0 ? 0 : ends_[id - 1];
        return std::string_view(names_).substr(begin, ends_[id] - begin);
    }

    // The id of a name, given one the first time it is met; text_of() gives its text.
    template <class TextOf>
    std::uint32_t Intern(PackedName name, TextOf text_of) {
        for (std::size_t at = name.Hash() >> shift_;; at = (at + 1) & mask_) {
            const PackedName slot = s_.slots[at];
            if (slot.SameWords(name)) {
                const std::uint32_t id = s_.slot_ids[at];
                if (!name.Long() || NameText(id) == text_of()) return id;
            } else if (slot.SameWords(kFreeSlot)) {
                return Add(name, text_of());
            }
        }
    }
    [[gnu::noinline]] std::uint32_t Add(PackedName name, std::string_view text) {
        const auto id = static_cast<std::uint32_t>(ends_.size());
        names_ += text;
        ends_.push_back(static_cast<std::uint32_t>(names_.size()));
        if (ends_.size() * 2 > s_.slots.size()) {
            // At most half full: grow and put every name back.
            std::vector<PackedName> old(s_.slots.size() * 2, kFreeSlot);
            std::vector<std::uint32_t> old_ids(old.size(), kNoId);
            old.swap(s_.slots);
            old_ids.swap(s_.slot_ids);
            SizeTable();
            for (std::size_t at = 0; at < old.size(); ++at) {
                if (old_ids[at] != kNoId) Place(old[at], old_ids[at]);
            }
        }
        Place(name, id);
        return id;
    }
    void Place(PackedName name, std::uint32_t id) {
        std::size_t at = name.Hash() >> shift_;
        while (s_.slot_ids[at] != kNoId) at = (at + 1) & mask_;
        s_.slots[at] = name;
        s_.slot_ids[at] = id;
    }
    // The table's size is a power of two; a slot is the top bits of a hash.
    void SizeTable() {
        mask_ = s_.slots.size() - 1;
        shift_ = 64 - std::countr_zero(s_.slots.size());
    }

    bool Fail(std::string message) {
        if (error_.empty()) error_ = std::move(message);
        return false;
    }
    bool NotJson(simdjson::error_code code) {
        return Fail(Join({"not valid JSON: ", simdjson::error_message(code)}));
    }

    PairData& data_;
    Scratch& s_;
    Readable readable_;
    std::size_t mask_ = 0;
    int shift_ = 0;
    std::string names_;                // every name, by id, end to end
    std::vector<std::uint32_t> ends_;  // where each name ends in names_
    std::string_view property_;        // the list being read (into the document or the parser's buffer)
    std::string error_;
};

PairData PairData::Parse(std::string_view text) {
    PairData data;
    PairDataBuilder builder(data);
    if (builder.Read(text)) {
        builder.Finish();
        return data;
    }
    engine::Log::Error("pair data unreadable: " + builder.Error());
    return {};
}

}  // namespace Emoji
