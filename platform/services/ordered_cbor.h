#pragma once

// Builds an ordered_json document from CBOR in time linear in its size. Include from .cpp files
// only (it pulls in the whole of nlohmann/json); bounded_json.h is the way in.
//
// nlohmann's own reader puts each member in with operator[], which for ordered_json searches
// the keys read so far one by one: a record of 20,000 made emojis took a quarter of a second. Here
// members are appended, and a key that came twice is folded at the end of its object the way
// operator[] would have (the first position, the last value), so every document reads as before.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace services::detail {

class OrderedCborBuilder {
  public:
    using Json = nlohmann::ordered_json;
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    explicit OrderedCborBuilder(Json& root) : root_(root) {}

    bool null() { return Put(nullptr); }
    bool boolean(bool value) { return Put(value); }
    bool number_integer(number_integer_t value) { return Put(value); }
    bool number_unsigned(number_unsigned_t value) { return Put(value); }
    bool number_float(number_float_t value, const string_t& /*text*/) { return Put(value); }
    bool string(string_t& value) { return Put(std::move(value)); }
    bool binary(binary_t& value) { return Put(std::move(value)); }

    bool start_object(std::size_t count) {
        Json* object = Place(Json::value_t::object);
        // The shape check ran first, so a stated count is no larger than the bytes that follow.
        if (count != static_cast<std::size_t>(-1)) object->get_ref<Json::object_t&>().reserve(count);
        open_.push_back(object);
        return true;
    }
    bool key(string_t& key) {
        auto& members = Members(*open_.back());
        member_ = &members.emplace_back(std::move(key), nullptr).second;
        return true;
    }
    bool end_object() {
        FoldRepeatedKeys(*open_.back());
        open_.pop_back();
        return true;
    }
    bool start_array(std::size_t count) {
        Json* array = Place(Json::value_t::array);
        if (count != static_cast<std::size_t>(-1)) array->get_ref<Json::array_t&>().reserve(count);
        open_.push_back(array);
        return true;
    }
    bool end_array() {
        open_.pop_back();
        return true;
    }
    template <class Exception>
    bool parse_error(std::size_t /*position*/, const std::string& /*token*/, const Exception& error) {
        why_ = error.what();
        return false;
    }

    const std::string& Why() const { return why_; }

  private:
    using MemberList = std::vector<std::pair<const std::string, Json>>;

    static MemberList& Members(Json& object) {
        return static_cast<MemberList&>(object.get_ref<Json::object_t&>());
    }

    // Where the next value goes: the root, the end of the open array, or the member just keyed.
    // Pointers into a container stay good while it is open: only its last element is being filled.
    template <class Value>
    Json* Place(Value&& value) {
        if (open_.empty()) {
            root_ = Json(std::forward<Value>(value));
            return &root_;
        }
        Json& parent = *open_.back();
        if (parent.is_array())
            return &parent.get_ref<Json::array_t&>().emplace_back(std::forward<Value>(value));
        *member_ = Json(std::forward<Value>(value));
        return member_;
    }
    template <class Value>
    bool Put(Value&& value) {
        Place(std::forward<Value>(value));
        return true;
    }

    static void FoldRepeatedKeys(Json& object) {
        MemberList& members = Members(object);
        if (members.size() < 2) return;
        // Small objects (every record entry) compare directly; large ones (a map of thousands)
        // through a hash of the keys.
        bool repeated = false;
        if (members.size() <= 16) {
            for (std::size_t i = 1; i < members.size() && !repeated; ++i) {
                for (std::size_t j = 0; j < i && !repeated; ++j)
                    repeated = members[i].first == members[j].first;
            }
        } else {
            std::unordered_map<std::string_view, std::size_t> seen;
            seen.reserve(members.size());
            for (std::size_t i = 0; i < members.size() && !repeated; ++i)
                repeated = !seen.emplace(members[i].first, i).second;
        }
        if (!repeated) return;
        MemberList folded;
        folded.reserve(members.size());
        std::unordered_map<std::string, std::size_t> position;
        for (auto& [key, value] : members) {
            auto [it, added] = position.emplace(key, folded.size());
            if (added) {
                folded.emplace_back(key, std::move(value));
            } else {
                folded[it->second].second = std::move(value);
            }
        }
        members.clear();
        for (auto& [key, value] : folded) members.emplace_back(key, std::move(value));
    }

    Json& root_;
    std::vector<Json*> open_;
    Json* member_ = nullptr;
    std::string why_;
};

// The document in `bytes` (one whole CBOR item, tags kept as binary subtypes), or a discarded
// value with the reader's reason in `why`.
inline nlohmann::ordered_json ReadOrderedCbor(std::span<const std::uint8_t> bytes, std::string& why) {
    using Json = nlohmann::ordered_json;
    Json document;
    OrderedCborBuilder builder(document);
    auto input = nlohmann::detail::input_adapter(bytes.begin(), bytes.end());
    nlohmann::detail::binary_reader<Json, decltype(input), OrderedCborBuilder> reader(
        std::move(input), nlohmann::detail::input_format_t::cbor);
    if (!reader.sax_parse(nlohmann::detail::input_format_t::cbor, &builder, /*strict=*/true,
                          nlohmann::json::cbor_tag_handler_t::store)) {
        why = builder.Why().empty() ? "not a CBOR document" : builder.Why();
        return Json(Json::value_t::discarded);
    }
    return document;
}

}  // namespace services::detail
