#include "platform/services/record_additions.h"

#include "platform/services/record_json.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace services {
namespace {

using Json = nlohmann::ordered_json;

// Below this many additions a scan of the base costs less than an index of it.
constexpr std::size_t kScanAtMost = 4;

Json* FindMember(Json& object, std::string_view key) {
    for (auto& [name, value] : object.get_ref<Json::object_t&>()) {
        if (name == key) return &value;
    }
    return nullptr;
}

}  // namespace

void AddMembers(Json& base, Json addition) {
    if (!base.is_object() || !addition.is_object()) return;
    auto& added = addition.get_ref<Json::object_t&>();
    // Found before anything is appended: the base's members may move when it grows.
    std::vector<std::pair<Json*, Json*>> joins;  // (base member, added member), both objects
    std::vector<Json::object_t::value_type*> fresh;
    if (added.size() <= kScanAtMost) {
        for (auto& member : added) {
            Json* held = FindMember(base, member.first);
            if (held == nullptr) {
                fresh.push_back(&member);
            } else if (held->is_object() && member.second.is_object()) {
                joins.emplace_back(held, &member.second);
            }
        }
    } else {
        std::unordered_map<std::string_view, Json*> index;
        auto& members = base.get_ref<Json::object_t&>();
        index.reserve(members.size());
        for (auto& [name, value] : members) index.emplace(name, &value);
        for (auto& member : added) {
            const auto held = index.find(member.first);
            if (held == index.end()) {
                fresh.push_back(&member);
                // The same key twice in one addition: the first stays, as it would in the base.
                index.emplace(member.first, nullptr);
            } else if (held->second != nullptr && held->second->is_object() && member.second.is_object()) {
                joins.emplace_back(held->second, &member.second);
            }
        }
    }
    for (auto& [held, more] : joins) AddMembers(*held, std::move(*more));
    // Room grows by doubling: members are copied, not moved, when it grows (their keys are const),
    // so room for just these would copy the whole record on every addition joined.
    auto& members = base.get_ref<Json::object_t&>();
    const std::size_t needed = members.size() + fresh.size();
    if (members.capacity() < needed) members.reserve(std::max(needed, members.capacity() * 2));
    for (auto* member : fresh) AppendMember(base, member->first) = std::move(member->second);
}

}  // namespace services
