/*
 * Turns emojis into their enumerator names and back, and rewrites those names for addresses, pair
 * data, drawing and JSON. One table, built from the same list as the enum, keeps each name at the
 * index equal to its enumerator's value. GetName indexes that table, TypeEmojiFromName searches a
 * map made from it, and the UTF-8 and JSON functions go through these two.
 */
#include "emoji/TypeEmoji.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "content/code_points.h"

namespace Emoji {
namespace {

// A list longer than kTypeEmojiCount fails to compile, but a shorter one would leave empty names
// at the end.
constexpr std::array<std::string_view, kTypeEmojiCount> kNames = {
#define EMOJI_TYPE_EMOJI_NAME(name) #name,
    EMOJI_TYPE_EMOJI_LIST(EMOJI_TYPE_EMOJI_NAME)
#undef EMOJI_TYPE_EMOJI_NAME
};

const std::unordered_map<std::string_view, TypeEmoji>& ByName() {
    static const std::unordered_map<std::string_view, TypeEmoji> by_name = [] {
        std::unordered_map<std::string_view, TypeEmoji> map;
        for (std::size_t i = 0; i < kNames.size(); ++i) map.emplace(kNames[i], static_cast<TypeEmoji>(i));
        return map;
    }();
    return by_name;
}

}  // namespace

std::string_view GetName(TypeEmoji typeEmoji) {
    const auto value = static_cast<std::int32_t>(typeEmoji);
    if (value < 0 || value >= kTypeEmojiCount) return {};
    return kNames[static_cast<std::size_t>(value)];
}

std::optional<TypeEmoji> TypeEmojiFromName(std::string_view name) {
    const auto& by_name = ByName();
    auto found = by_name.find(name);
    if (found == by_name.end()) return std::nullopt;
    return found->second;
}

bool IsBaseEmoji(TypeEmoji typeEmoji) {
    const auto value = static_cast<std::int32_t>(typeEmoji);
    return value >= 0 && value < kTypeEmojiCount && typeEmoji != TypeEmoji::none;
}

std::string ToAddressForm(std::string_view name) {
    std::string form(name);
    std::replace(form.begin(), form.end(), '_', '-');
    return form;
}

// Hex digits contain no "u", so dropping the letter removes only the prefixes.
std::string ToCodePointForm(std::string_view name) {
    std::string form;
    form.reserve(name.size());
    for (char c : name) {
        if (c == 'u') continue;
        form += c == '_' ? '-' : c;
    }
    return form;
}

std::string ToUtf8(TypeEmoji typeEmoji) {
    if (!IsBaseEmoji(typeEmoji)) return {};
    return content::Utf8FromCodePoints(GetName(typeEmoji), '_').value_or(std::string());
}

// A value outside the enum is written as "", which from_json refuses because no enumerator has an
// empty name.
void to_json(nlohmann::ordered_json& j, const TypeEmoji& typeEmoji) {
    j = std::string(GetName(typeEmoji));
}

void from_json(const nlohmann::ordered_json& j, TypeEmoji& typeEmoji) {
    if (!j.is_string())
        throw nlohmann::ordered_json::type_error::create(302, "emoji must be a name string", &j);
    auto found = TypeEmojiFromName(j.get_ref<const std::string&>());
    if (!found) {
        throw nlohmann::ordered_json::type_error::create(
            302, "unknown emoji name: " + j.get_ref<const std::string&>(), &j);
    }
    // Assigned only after the look-up succeeds, so a throw leaves the caller's value as it was.
    typeEmoji = *found;
}

}  // namespace Emoji
