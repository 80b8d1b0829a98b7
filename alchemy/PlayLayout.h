#pragma once

#include "kit/Theme.h"

// Measures of the Alchemy play screen, library and popups (canvas units, y from the top). The
// palette and the shared sizes come from kit/Theme.h; these are the ones only this mode's screens
// use. The side menu takes more height than the theme's bands give it: three rows of 180 slots with
// a readable label each, page dots and the counter do not fit 440 units, so the workspace gives up
// 220 of its 960.
namespace Little::layout {

inline constexpr float kTopBarBottom = 220;
inline constexpr float kWorkspaceBottom = 960;
inline constexpr float kButtonRowBottom = 1110;
inline constexpr float kMenuBottom = 1770;

// The workspace and the side menu stand off the screen's sides by the sheet's margin; the menu's
// page view fills the menu inside a 12-unit rim.
inline constexpr float kPanelWidth = theme::kCanvasWidth - 2 * theme::kScreenEdge;
inline constexpr float kMenuPageWidth = kPanelWidth - 2 * theme::kGrid;

// Side menu: four columns and three rows per page.
inline constexpr float kSlot = 180;
inline constexpr float kSlotElement = 112;  // the element resting in a slot (and on the workspace)
// An element takes its touches on a square of the sheet's touch size around its icon; the square
// reaches this far past each side of the icon.
inline constexpr float kTouchReach = (theme::kMinTouch - kSlotElement) / 2;
// A name takes two lines of the smallest text size when one line of the caption size is too short.
inline constexpr float kNameTwoLines = 84;
// A workspace element's name reaches this far past each side of its icon.
inline constexpr float kNameReach = 50;
// The slot's label, under its element: it reaches past the slot's sides (the columns stand 72
// apart) and a little below it (the rows stand 16 apart), so two lines fit under the icon.
inline constexpr float kSlotLabelReach = 28;
inline constexpr float kSlotLabelHeight = 72;
inline constexpr float kMenuRowHeight = 196;
// The element rests at the top of its slot, so its touch square reaches above the slot: the menu's
// clipping view keeps that much room over the first row (half a row gap of it comes from the grid),
// or the view would cut the first row's squares short.
inline constexpr float kMenuHeadroom = kTouchReach - (kMenuRowHeight - kSlot) / 2;
inline constexpr float kMenuDotsHeight = 40;

// Level bar sockets.
inline constexpr float kSocket = 84;
inline constexpr float kSocketIcon = 72;

// Library cards.
inline constexpr float kCardWidth = 228;
inline constexpr float kCardHeight = 384;
inline constexpr float kCardIcon = 128;

// Popups.
inline constexpr float kPopupBigIcon = 360;
inline constexpr float kNewElementIcon = 300;
inline constexpr float kRecipeIcon = 150;

}  // namespace Little::layout
