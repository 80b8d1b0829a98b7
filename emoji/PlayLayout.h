#pragma once

#include "kit/Theme.h"

// Where the parts of the Emoji play screen sit (canvas units, y from the top). The bands are laid
// from the bottom up: the menu must show its largest page whole (24 emojis: 6 x 4 cells of a
// finger's size, no scrolling, so every emoji is seen at a glance), the button row sits on it and
// the workspace takes what is left under the top bar. The top bar and the banner strip under the
// menu are the game's shared bands.
namespace Emoji::Layout {

// The workspace and the menu stand off the screen's sides by the sheet's margin.
inline constexpr float kEdge = theme::kScreenEdge;
inline constexpr float kTopBarBottom = theme::kTopBarBottom;
// The page toggles: a 110 disc each, taking touches on a finger's square around it, a grid step
// apart. Six squares fit the menu card with room at each end for the arrow that says more toggles
// lie that way; with seven or eight shown the row scrolls a whole toggle at a time.
inline constexpr float kToggle = 110;
inline constexpr float kToggleTouch = theme::kMinTouch;
inline constexpr float kToggleGap = theme::kGrid;
inline constexpr float kTogglePitch = kToggleTouch + kToggleGap;
inline constexpr int kTogglesInView = 6;
inline constexpr float kToggleView = kTogglesInView * kTogglePitch - kToggleGap;
inline constexpr float kToggleRow = kToggleTouch;
inline constexpr float kCellGap = theme::kGrid;
inline constexpr int kMenuColumns = 6;
inline constexpr int kMenuRows = 4;
inline constexpr int kMenuCellsPerPage = kMenuColumns * kMenuRows;
inline constexpr float kMenuCell = theme::kMinTouch;
// The page view: every row with its gap, so the fitted cells come out kMenuCell square.
inline constexpr float kMenuPagesHeight = kMenuRows * (kMenuCell + kCellGap);
inline constexpr float kMenuBottom = theme::kMenuBottom;
inline constexpr float kMenuTop = kMenuBottom - (kToggleRow + kMenuPagesHeight + theme::kGrid);
inline constexpr float kButtonRowBottom = kMenuTop - theme::kGrid;
inline constexpr float kButtonRowTop = kButtonRowBottom - theme::kButtonHeight;
inline constexpr float kWorkspaceTop = kTopBarBottom + theme::kGrid;
inline constexpr float kWorkspaceBottom = kButtonRowTop - theme::kGrid;
// A piece fills its cell: cells and pieces are a finger's size.
inline constexpr float kPieceSize = kMenuCell;
inline constexpr float kPieceGlyph = kPieceSize * theme::kSlotIconShare;
inline constexpr float kLevelSocket = 96;

static_assert(kPieceSize <= kMenuCell, "a piece fits its cell");
static_assert(kToggleView < theme::kCanvasWidth - 2 * kEdge, "the toggles in view fit the menu card with an arrow's room");
static_assert(kWorkspaceBottom - kWorkspaceTop >= 4 * kPieceSize, "the workspace holds four rows of pieces");

// The library grid: three columns of large pictures.
inline constexpr float kLibraryCell = 300;
inline constexpr float kLibraryGap = 42;
inline constexpr float kLibraryTop = 280;

}  // namespace Emoji::Layout
