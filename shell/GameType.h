#pragma once

// The two modes of the game; None before one was chosen.
enum class GameType { None = 0, Little = 1, Emoji = 2 };
