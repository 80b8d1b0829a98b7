#pragma once

#include "kit/Theme.h"

// Where the parts of the Emoji play screen sit (canvas units, y from the top). The menu of 6 x 3
// square cells needs more height than the Alchemy side menu, so the workspace ends higher; the top
// bar and the banner strip are the game's shared bands.
namespace Emoji::Layout {

inline constexpr float kEdge = theme::kInsideCard;
inline constexpr float kTopBarBottom = theme::kTopBarBottom;
inline constexpr float kWorkspaceTop = kTopBarBottom + theme::kGrid;
inline constexpr float kWorkspaceBottom = 990;
inline constexpr float kButtonRowTop = kWorkspaceBottom + theme::kGrid;
inline constexpr float kButtonRowBottom = kButtonRowTop + theme::kButtonHeight;
inline constexpr float kMenuTop = kButtonRowBottom + theme::kGrid;
inline constexpr float kMenuBottom = theme::kMenuBottom;
inline constexpr float kToggle = 110;
inline constexpr float kToggleRow = kToggle + 2 * theme::kGrid;
inline constexpr float kCellGap = theme::kGrid;
inline constexpr float kPieceSize = 140;
inline constexpr float kPieceGlyph = kPieceSize * theme::kSlotIconShare;
inline constexpr float kLevelSocket = 96;

// The library grid: three columns of large pictures.
inline constexpr float kLibraryCell = 300;
inline constexpr float kLibraryGap = 42;
inline constexpr float kLibraryTop = 280;

}  // namespace Emoji::Layout
