#pragma once

// Reading JSON and CBOR that comes from outside the program: the network, files a person can
// edit, stored records a crash or a disk may have damaged. Include from .cpp files only (it
// pulls in the whole of nlohmann/json).
//
// nlohmann's parsers keep their own stack, but much of what one does with the result does not:
// dump(), copies, comparisons and from_json walks recurse once per level, and its CBOR reader
// recurses while it reads. A document nested a hundred thousand levels deep overflows the stack
// in any of them. So outside documents are refused at read time once they nest deeper than any
// document of ours ever does.
//
// The depth is counted by our own SAX builder (OutsideJsonBuilder), not by a parse callback: with
// a callback, nlohmann's DOM parser looks through the whole parent container each time a value
// ends, which is quadratic in the members of one array or object (200,000 empty objects took
// seconds).
//
// A document that parses is still only as good as its members: a reader that takes a member with
// get<>() or value() throws when the member has another type. Members are read through
// Member()/MemberOf() below instead: a member of the wrong type is damage, reported once, and the
// reader goes on with that member's default.

#include <nlohmann/json.hpp>

#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/services/ordered_cbor.h"

namespace services {

// Deeper than any configuration, record or request this game reads, far below stack trouble.
inline constexpr int kMaxJsonDepth = 256;

// True when two members of `members` (key, value pairs) share a key.
template <class Members>
bool HasRepeatedKey(const Members& members) {
    std::unordered_set<std::string_view> seen;
    seen.reserve(members.size());
    for (const auto& member : members)
        if (!seen.insert(member.first).second) return true;
    return false;
}

// Builds a document from nlohmann's SAX events, refusing one that nests deeper than
// kMaxJsonDepth. Members of an ordered object are appended without a search for an earlier one
// of the same key (ordered_json's insert looks through every member: quadratic for a big object);
// the rare document with a key twice is mended when its object closes, keeping the first place and
// the last value, as nlohmann's own parser does.
template <class Json>
class OutsideJsonBuilder {
  public:
    using number_integer_t = typename Json::number_integer_t;
    using number_unsigned_t = typename Json::number_unsigned_t;
    using number_float_t = typename Json::number_float_t;
    using string_t = typename Json::string_t;
    using binary_t = typename Json::binary_t;

    explicit OutsideJsonBuilder(Json& root) : root_(root) {}

    bool TooDeep() const { return too_deep_; }

    bool null() { return Add(Json(nullptr)); }
    bool boolean(bool value) { return Add(Json(value)); }
    bool number_integer(number_integer_t value) { return Add(Json(value)); }
    bool number_unsigned(number_unsigned_t value) { return Add(Json(value)); }
    bool number_float(number_float_t value, const string_t&) { return Add(Json(value)); }
    bool string(string_t& value) { return Add(Json(std::move(value))); }
    bool binary(binary_t& value) { return Add(Json(std::move(value))); }

    bool start_object(std::size_t) { return Open(Json::object()); }
    bool key(string_t& value) {
        key_ = std::move(value);
        return true;
    }
    bool end_object() {
        if constexpr (kOrdered) MendDuplicateKeys(*stack_.back());
        stack_.pop_back();
        return true;
    }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_array() {
        stack_.pop_back();
        return true;
    }
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception&) {
        return false;
    }

  private:
    static constexpr bool kOrdered = !std::is_same_v<typename Json::object_t,
                                                     typename nlohmann::json::object_t>;

    // Puts `value` where the document is at; returns where it now lives.
    Json* Place(Json&& value) {
        if (stack_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Json& parent = *stack_.back();
        if (parent.is_array()) {
            auto& items = parent.template get_ref<typename Json::array_t&>();
            items.push_back(std::move(value));
            return &items.back();
        }
        auto& members = parent.template get_ref<typename Json::object_t&>();
        if constexpr (kOrdered) {
            using Members = std::vector<std::pair<const std::string, Json>>;
            return &static_cast<Members&>(members).emplace_back(std::move(key_), std::move(value)).second;
        } else {
            Json& slot = members[std::move(key_)];
            slot = std::move(value);
            return &slot;
        }
    }
    bool Add(Json&& value) {
        Place(std::move(value));
        return true;
    }
    bool Open(Json&& container) {
        if (stack_.size() >= static_cast<std::size_t>(kMaxJsonDepth)) {
            too_deep_ = true;
            return false;
        }
        stack_.push_back(Place(std::move(container)));
        return true;
    }
    static void MendDuplicateKeys(Json& object);

    Json& root_;
    std::vector<Json*> stack_;
    string_t key_;
    bool too_deep_ = false;
};

// Linear for any size: small objects compare their keys pairwise, large ones through a hash set.
template <class Json>
void OutsideJsonBuilder<Json>::MendDuplicateKeys(Json& object) {
    using Members = std::vector<std::pair<const std::string, Json>>;
    auto& members = static_cast<Members&>(object.template get_ref<typename Json::object_t&>());
    const std::size_t count = members.size();
    if (count < 2) return;
    bool repeated = false;
    if (count <= 16) {
        for (std::size_t i = 1; i < count && !repeated; ++i)
            for (std::size_t j = 0; j < i && !repeated; ++j) repeated = members[i].first == members[j].first;
    } else {
        repeated = HasRepeatedKey(members);
    }
    if (!repeated) return;
    // Rare (a hand-edited or hostile file): rebuild with nlohmann's own rule.
    typename Json::object_t mended;
    for (auto& [name, value] : members) mended[name] = std::move(value);
    object = Json(std::move(mended));
}

// The parsed document, or a discarded value (is_discarded()) when `text` is not JSON or nests
// deeper than kMaxJsonDepth. `why`, when given, says which of the two. Linear in the size of
// `text`.
template <class Json = nlohmann::json>
Json ParseOutsideJson(std::string_view text, std::string* why = nullptr) {
    Json document;
    OutsideJsonBuilder<Json> builder(document);
    const bool parsed = Json::sax_parse(text.data(), text.data() + text.size(), &builder);
    if (parsed) return document;
    if (why != nullptr) {
        *why = builder.TooDeep() ? "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels"
                                 : "not JSON";
    }
    return Json(nlohmann::json::value_t::discarded);
}

// Walks the CBOR item in `bytes` without building it: true when it is one whole item, nests no
// deeper than kMaxJsonDepth (tags count as a level) and no header claims more items or bytes
// than follow. Otherwise false with the reason in `why`. Run it before nlohmann's CBOR reader,
// which recurses per level and throws on lengths it cannot hold even with exceptions off.
bool CborShapeIsSound(std::span<const std::uint8_t> bytes, std::string& why);

// The decoded CBOR document, or a discarded value with the reason in `why`.
template <class Json>
Json ParseOutsideCbor(std::span<const std::uint8_t> bytes, std::string& why) {
    if (!CborShapeIsSound(bytes, why)) return Json(nlohmann::json::value_t::discarded);
    try {
        if constexpr (std::is_same_v<Json, nlohmann::ordered_json>) {
            // Linear in the record's size (nlohmann's own reader is quadratic for ordered maps).
            return detail::ReadOrderedCbor(bytes, why);
        } else {
            Json document =
                Json::from_cbor(bytes.begin(), bytes.end(), /*strict=*/true,
                                /*allow_exceptions=*/false, nlohmann::json::cbor_tag_handler_t::store);
            if (document.is_discarded()) why = "not a CBOR document";
            return document;
        }
    } catch (const std::exception& error) {
        why = error.what();
        return Json(nlohmann::json::value_t::discarded);
    }
}

// ---- members of the right type ----

// Where damaged members are reported: one log line each, "<where>: <member> is <what>, not
// <wanted>; using the default", up to a few per document and then one line for the rest, so a
// file of a million damaged entries cannot flood the log.
class MemberDamage {
  public:
    explicit MemberDamage(std::string where, int max_lines = 5);
    ~MemberDamage();
    MemberDamage(const MemberDamage&) = delete;
    MemberDamage& operator=(const MemberDamage&) = delete;

    void Report(std::string_view member, std::string_view what, std::string_view wanted);
    // Damage that is not one member's type (an entry dropped whole), counted the same way.
    void Report(std::string_view text);
    int Count() const { return count_; }

  private:
    std::string where_;
    int max_lines_;
    int count_ = 0;
};

// The kinds a member may be asked for, and their names in the log.
template <class T>
inline constexpr const char* kMemberTypeName =
    std::is_same_v<T, bool> ? "true or false"
    : std::is_same_v<T, std::string> ? "text"
    : std::is_floating_point_v<T> ? "a number"
                                  : "a whole number in range";

// The value of member `name` of `object` when it has the type T asks for (integers within T's
// range, finite numbers); `fallback` when it is absent or null (silently), or of another type
// (reported to `damage`). `object` itself not being an object counts as every member absent.
template <class T, class Json>
T Member(const Json& object, const char* name, T fallback, MemberDamage& damage) {
    static_assert(std::is_same_v<T, bool> || std::is_same_v<T, std::string> || std::is_arithmetic_v<T>);
    if (!object.is_object()) return fallback;
    const auto found = object.find(name);
    if (found == object.end() || found->is_null()) return fallback;
    const Json& value = *found;
    if constexpr (std::is_same_v<T, bool>) {
        if (value.is_boolean()) return value.template get<bool>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (value.is_string()) return value.template get_ref<const typename Json::string_t&>();
    } else if constexpr (std::is_floating_point_v<T>) {
        if (value.is_number()) {
            const double number = value.template get<double>();
            if (std::isfinite(number) && std::abs(number) <= std::numeric_limits<T>::max())
                return static_cast<T>(number);
        }
    } else {
        if (value.is_number_unsigned()) {
            const auto number = value.template get<std::uint64_t>();
            if (number <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return static_cast<T>(number);
        } else if (value.is_number_integer()) {
            const auto number = value.template get<std::int64_t>();
            if (std::in_range<T>(number)) return static_cast<T>(number);
        }
    }
    damage.Report(name, value.type_name(), kMemberTypeName<T>);
    return fallback;
}

// Member `name` when it is an object (Shape::Object) or an array (Shape::Array); null when it is
// absent or null (silently), or of another shape (reported).
enum class Shape { Object, Array };
template <class Json>
const Json* MemberOf(const Json& object, const char* name, Shape shape, MemberDamage& damage) {
    if (!object.is_object()) return nullptr;
    const auto found = object.find(name);
    if (found == object.end() || found->is_null()) return nullptr;
    if (shape == Shape::Object ? found->is_object() : found->is_array()) return &*found;
    damage.Report(name, found->type_name(), shape == Shape::Object ? "an object" : "an array");
    return nullptr;
}

}  // namespace services
