#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The game's sound effects and music tracks. New_element and God_element_37 exist but nothing plays them.
// clang-format off
#define SOUND_TYPE_LIST(X)                                                                              \
    X(None) X(BallImpact1) X(BallImpact2) X(BallImpact3) X(BGHome1) X(Click) X(BGInGame) X(Merge_succeed) \
    X(New_element) X(Merge_failed) X(Merge_dup) X(Workspace_delete) X(Bubble_chat) X(Hint_showed)         \
    X(Hint_suggest) X(ItemAdded) X(Item_removed) X(Button_Favorite) X(Button_normal) X(Item_pickup)       \
    X(Item_drop) X(Level_complete) X(Normal_popup) X(God_appear) X(God_first_chat) X(God_element_37)      \
    X(God_normal_chat_1) X(God_normal_chat_2) X(God_normal_chat_3) X(God_normal_chat_4)
// clang-format on

enum class SoundType : std::int32_t {
#define SOUND_TYPE_ENUMERATOR(name) name,
    SOUND_TYPE_LIST(SOUND_TYPE_ENUMERATOR)
#undef SOUND_TYPE_ENUMERATOR
};

inline constexpr int kSoundTypeCount = 30;

// "Button_normal"; "" for a value outside the enum.
std::string_view SoundTypeName(SoundType type);
std::optional<SoundType> SoundTypeFromName(std::string_view name);
