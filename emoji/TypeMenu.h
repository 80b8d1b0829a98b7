#pragma once

#include <cstdint>

namespace Emoji {

// The menu pages; a page's index equals its value. The play-screen controller uses it as its TypeMenu.
enum class TypeMenu : std::int32_t {
    Emoji = 0,
    Animail = 1,
    Food = 2,
    Special = 3,
    EmojiNew1 = 4,
    EmojiNew2 = 5,
    EmojiNew3 = 6,
    EmojiNew4 = 7,
};

inline constexpr int kMenuPageCount = 8;

}  // namespace Emoji
