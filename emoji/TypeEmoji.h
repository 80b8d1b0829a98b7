#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace Emoji {

// The base emojis and `none` (72). An enumerator's name is the emoji's identity in every string of the
// mode: made-emoji keys, pair look-up and picture addresses.
// clang-format off
#define EMOJI_TYPE_EMOJI_LIST(X) \
    X(u1f410) X(u1f414) X(u1f419) X(u1f41d) X(u1f422) \
    X(u1f426) X(u1f42d) X(u1f42f) X(u1f431) X(u1f436) \
    X(u1f437) X(u1f43c) X(u1f648) X(u1f981) X(u1f984) \
    X(u1f989) X(u1f98a) X(u1f98c) X(u1f600) X(u1f601) \
    X(u1f602) X(u1f606) X(u1f609) X(u1f60a) X(u1f61c) \
    X(u1f62d) X(u1f62f) X(u1f911) X(u1f914) X(u1f929) \
    X(u1f970) X(u1f973) X(u1f975) X(u1f976) X(u1f97a) \
    X(u1f9d0) X(u1f32e) X(u1f353) X(u1f354) X(u1f35f) \
    X(u1f366) X(u1f367) X(u1f368) X(u1f369) X(u1f379) \
    X(u1f37f) X(u1f3d6_ufe0f) X(u1f959) X(u1f968) X(u1f969) \
    X(u1f96f) X(u1f9c0) X(u1f9c1) X(u1f9cb) X(u1f308) \
    X(u1f31c) X(u1f31f) X(u1f327_ufe0f) X(u1f332) X(u1f339) \
    X(u1f382) X(u1f38a) X(u1f47b) X(u1f480) X(u1f48b) \
    X(u1f4a9) X(u1f4ab) X(u1f921) X(u1fa84) X(u2615) \
    X(u2764_ufe0f) X(u26c4) X(none) X(u1f30a) X(u1f32a_ufe0f) \
    X(u1f386) X(u1f441_ufe0f) X(u1f44d) X(u1f47d) X(u1f494) \
    X(u1f496) X(u1f498) X(u1f49d) X(u1f49e) X(u1f525) \
    X(u1f52e) X(u1f916) X(u1f9a0) X(u1fab5) X(u1fae6) \
    X(u2764_ufe0f_u200d_u1fa79) X(u1f381) X(u1f3a7) X(u1f3b0) X(u1f3c0) \
    X(u1f41f) X(u1f451) X(u1f48c) X(u1f48e) X(u1f4a1) \
    X(u1f4af) X(u1f4f0) X(u1f573_ufe0f) X(u1f608) X(u1faa4) \
    X(u1fabf) X(u2665_ufe0f) X(u26a0_ufe0f) X(u26bd) X(u1f605) \
    X(u1f607) X(u1f60b) X(u1f60d) X(u1f618) X(u1f62e_u200d_u1f4a8) \
    X(u1f642) X(u1f910) X(u1f917) X(u1f920) X(u1f923) \
    X(u1f925) X(u1f92b) X(u1f92d) X(u1f972) X(u1fae0) \
    X(u1fae1) X(u1fae3) X(u1f60e) X(u1f60f) X(u1f616) \
    X(u1f621) X(u1f62a) X(u1f630) X(u1f634) X(u1f644) \
    X(u1f913) X(u1f915) X(u1f922) X(u1f924) X(u1f927) \
    X(u1f928) X(u1f92c) X(u1f92e) X(u1f974) X(u1f978)
// clang-format on

enum class TypeEmoji : std::int32_t {
#define EMOJI_TYPE_EMOJI_ENUMERATOR(name) name,
    EMOJI_TYPE_EMOJI_LIST(EMOJI_TYPE_EMOJI_ENUMERATOR)
#undef EMOJI_TYPE_EMOJI_ENUMERATOR
};

inline constexpr int kTypeEmojiCount = 145;
inline constexpr int kBaseEmojiCount = 144;

// The enumerator name ("u1f3d6_ufe0f"); "" for a value outside the enum.
std::string_view GetName(TypeEmoji typeEmoji);

// The emoji of an enumerator name, or nothing.
std::optional<TypeEmoji> TypeEmojiFromName(std::string_view name);

// True for the 144 base emojis (every value but `none`).
bool IsBaseEmoji(TypeEmoji typeEmoji);

// The written forms of a name, by text replacement:
// address form: every "_" replaced by "-" ("u1f3d6-ufe0f"), used in picture addresses;
// code-point form: every "u" removed, then every "_" replaced by "-" ("1f3d6-fe0f"), used in the pair data.
std::string ToAddressForm(std::string_view name);
std::string ToCodePointForm(std::string_view name);

// The emoji as UTF-8 text, for drawing it with the colour-emoji font.
std::string ToUtf8(TypeEmoji typeEmoji);

// Stored as the enumerator name; reading an unknown name throws nlohmann's type_error.
void to_json(nlohmann::ordered_json& j, const TypeEmoji& typeEmoji);
void from_json(const nlohmann::ordered_json& j, TypeEmoji& typeEmoji);

}  // namespace Emoji
