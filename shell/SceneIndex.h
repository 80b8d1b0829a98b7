#pragma once

#include "shell/GameType.h"

// Build indices of the game's three scenes. The mode mapping crosses on purpose: the Alchemy mode
// was added second but got the higher index, and stored builds rely on these numbers.
inline constexpr int kHomeSceneIndex = 0;
inline constexpr int kEmojiSceneIndex = 1;
inline constexpr int kAlchemySceneIndex = 2;

// The scene a mode plays in; -1 for None (nothing to load).
constexpr int SceneIndexOf(GameType mode) {
    switch (mode) {
        case GameType::Little:
            return kAlchemySceneIndex;
        case GameType::Emoji:
            return kEmojiSceneIndex;
        case GameType::None:
            break;
    }
    return -1;
}
