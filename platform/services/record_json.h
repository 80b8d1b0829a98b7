#pragma once

// Helpers for writing large records to nlohmann::ordered_json without hidden copies. Include
// from .cpp files only (it pulls in the whole of nlohmann/json).
//
// An ordered_json object is a vector of (const key, value) pairs: when it grows, every member
// is copied, not moved (the key is const), pictures included; and operator[] searches the keys
// one by one, which is quadratic for a map of thousands of entries. Initializer lists copy
// their binary values too. So for a record with pictures: reserve the members first and append
// them with AppendMember.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace services {

// Makes `json` an object (if it is not one) with room for `count` members.
inline void ReserveMembers(nlohmann::ordered_json& json, std::size_t count) {
    if (!json.is_object()) json = nlohmann::ordered_json::object();
    json.get_ref<nlohmann::ordered_json::object_t&>().reserve(count);
}

// Appends a member without looking for an existing one of the same key: only for keys known to
// be new (those of a map being written out). Returns the new, null member to fill.
inline nlohmann::ordered_json& AppendMember(nlohmann::ordered_json& object, std::string key) {
    if (!object.is_object()) object = nlohmann::ordered_json::object();
    using Members = std::vector<std::pair<const std::string, nlohmann::ordered_json>>;
    auto& members = static_cast<Members&>(object.get_ref<nlohmann::ordered_json::object_t&>());
    return members.emplace_back(std::move(key), nullptr).second;
}

// A stored record's top level is an object; anything else is no record of ours, damaged as a whole
// (the members of a record are read one by one through Member()/MemberOf(), bounded_json.h).
inline void RequireRecordObject(const nlohmann::ordered_json& j, const char* record) {
    if (!j.is_object()) {
        throw nlohmann::ordered_json::type_error::create(302, std::string(record) + " must be an object", &j);
    }
}

}  // namespace services
