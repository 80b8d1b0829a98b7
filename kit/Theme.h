#pragma once

#include "platform/engine/math.h"

// The look of the whole game in one place: palette, sizes and type. Screens, popups and the
// stand-in ad overlays read these names; no colour or size of the look is written anywhere else.
// Units are canvas units (1080 x 1920 portrait; 3 units = 1 dp on a 360 dp phone).
namespace theme {

using engine::Color;

// One mode's colours. The home screen uses the Emoji sky with one card in each mode's colours.
struct Palette {
    Color background_top;
    Color background_bottom;
    Color workspace;
    Color workspace_dots;  // the faint grid of the Alchemy workspace (clear for Emoji)
    Color panel;
    Color panel_text;
    Color primary;
    Color primary_text;
    Color primary_outline;  // the darker outline of a primary label (clear when none)
    Color secondary;
    Color secondary_text;
    Color accent;  // level bar fill, selected page dot
    Color dim;     // behind popups
};

// Night laboratory.
inline constexpr Palette kAlchemy{
    .background_top = Color::Hex(0x22213F),
    .background_bottom = Color::Hex(0x3B2F66),
    .workspace = Color::Hex(0x2C2A52),
    .workspace_dots = Color::Hex(0xFFFFFF, 0.06f),
    .panel = Color::Hex(0x403A73),
    .panel_text = Color::Hex(0xF4F1FF),
    .primary = Color::Hex(0xF5B83D),
    .primary_text = Color::Hex(0x2B1F00),
    .primary_outline = Color::Clear(),
    .secondary = Color::Hex(0x5B5499),
    .secondary_text = Color::Hex(0xFFFFFF),
    .accent = Color::Hex(0x7EE0C3),
    .dim = Color::Hex(0x000000, 0.55f),
};

// Sunny sky.
inline constexpr Palette kEmoji{
    .background_top = Color::Hex(0xD9F0FF),
    .background_bottom = Color::Hex(0x8FD0FF),
    .workspace = Color::Hex(0xFFFFFF, 0.55f),
    .workspace_dots = Color::Clear(),
    .panel = Color::Hex(0xFFFFFF),
    .panel_text = Color::Hex(0x2B2D42),
    .primary = Color::Hex(0xFF8A3D),
    // Dark ink on the orange: white on it reads at only 2.35:1, the panel's ink at 5.75:1.
    .primary_text = Color::Hex(0x2B2D42),
    .primary_outline = Color::Clear(),
    .secondary = Color::Hex(0xE8F1FA),
    .secondary_text = Color::Hex(0x2B2D42),
    .accent = Color::Hex(0xFFD23F),
    .dim = Color::Hex(0x000000, 0.45f),
};

// Shared by both modes.
inline constexpr Color kRedBalloon = Color::Hex(0xFF4D5E);
inline constexpr Color kRedBalloonBorder = Color::Hex(0xFFFFFF);
inline constexpr Color kRefusalFlash = Color::Hex(0xFF6B6B, 0.40f);
inline constexpr Color kShadow = Color::Hex(0x000000, 0.25f);
inline constexpr Color kToastBackground = Color::Hex(0x1E1E28, 0.90f);
inline constexpr Color kToastText = Color::Hex(0xFFFFFF);

// Stand-in ads and consent: neutral so they read at once as ads, not as the game.
inline constexpr Color kAdFrame = Color::Hex(0x5F6B7A);
inline constexpr Color kAdText = Color::Hex(0xFFFFFF);
// The stand-in creative inside the frame: a shade lighter than the frame, dark enough that the
// white headline and body read at 4.7:1 on it.
inline constexpr Color kAdCreative = Color::Hex(0x687482);
inline constexpr Color kAdBadge = Color::Hex(0xF2C94C);
inline constexpr Color kConsentSheet = Color::Hex(0xF7F7F7);
inline constexpr Color kConsentText = Color::Hex(0x202124);
inline constexpr Color kConsentButton = Color::Hex(0x1967D2);  // white on it reads at 5:1

// Canvas.
inline constexpr float kCanvasWidth = 1080;
inline constexpr float kCanvasHeight = 1920;

// Type sizes. Nothing is set smaller than kMinTextSize.
inline constexpr float kCaption = 36;
inline constexpr float kBody = 42;
inline constexpr float kButtonLabel = 48;
inline constexpr float kHeading = 60;
inline constexpr float kTitle = 84;
inline constexpr float kMinTextSize = 32;
// A field's placeholder is the panel's ink faded this far: lighter than typed text, still 5:1.
inline constexpr float kPlaceholderAlpha = 0.72f;

// Fonts by family name: the rounded UI face, its bold face (headings and buttons) and the emoji
// face for icons.
inline constexpr const char* kFontUi = "ui";
inline constexpr const char* kFontUiBold = "ui-bold";
inline constexpr const char* kFontEmoji = "emoji";

// Spacing on a 12-unit grid.
inline constexpr float kGrid = 12;
inline constexpr float kInsideCard = 24;
inline constexpr float kBetweenCards = 36;
inline constexpr float kScreenEdge = 48;

// Touch targets, buttons and corners.
inline constexpr float kMinTouch = 144;
inline constexpr float kButtonHeight = 144;
inline constexpr float kIconButton = 144;
inline constexpr float kIconGlyph = 72;
inline constexpr float kCardRadius = 36;
inline constexpr float kPopupRadius = 48;
inline constexpr float kShadowOffsetY = -10;  // y up: the shadow falls below
inline constexpr float kButtonPressedScale = 0.94f;
inline constexpr float kButtonPressSeconds = 0.08f;
inline constexpr float kDisabledAlpha = 0.40f;

// Slots and cells.
inline constexpr float kAlchemySlot = 216;
inline constexpr float kEmojiCell = 150;
inline constexpr float kSlotIconShare = 0.70f;
inline constexpr float kSlotPanelAlpha = 0.60f;
inline constexpr float kSlotRefillFadeSeconds = 0.15f;

// Page dots, balloons, spinner.
inline constexpr float kPageDot = 24;
inline constexpr float kPageDotGap = 18;
inline constexpr float kPageDotSelectedScale = 1.4f;
inline constexpr float kRedBalloonSize = 40;
inline constexpr float kRedBalloonBorderWidth = 6;
inline constexpr float kSpinner = 96;
inline constexpr float kSpinnerTurnSeconds = 1;

// Popups and toasts.
inline constexpr float kPopupWidth = 900;
inline constexpr float kPopupOpenFromScale = 0.85f;
inline constexpr float kPopupOpenSeconds = 0.25f;
inline constexpr float kPopupCloseSeconds = 0.15f;
inline constexpr float kPopupCloseButton = 120;
// Down from the top: under the popups' cards (whose action rows reach about 0.78 of the height, and
// a toast must not cover the button it answers) and above the banner strip.
inline constexpr float kToastHeightShare = 5.0f / 6.0f;
inline constexpr float kToastSeconds = 2;

// Merge feedback.
inline constexpr float kMergePopScale = 1.25f;
inline constexpr float kMergePopSeconds = 0.3f;

// Play screen bands (y from the top of the canvas).
inline constexpr float kTopBarBottom = 220;
inline constexpr float kWorkspaceBottom = 1180;
inline constexpr float kButtonRowBottom = 1330;
inline constexpr float kMenuBottom = 1770;
inline constexpr float kBannerHeight = 150;  // kept free at the bottom of every play screen

// The circle wipe: the night of the Alchemy lab closing in, and the iris's open width (past the
// canvas diagonal, so an open iris shows nothing of the cover).
inline constexpr Color kWipeCover = Color::Hex(0x22213F);
inline constexpr float kWipeOpenWidth = 2300;

// Stand-in ad sizes.
inline constexpr float kAdBanner = 150;
inline constexpr float kAdCollapsibleExpanded = 600;
inline constexpr float kAdMrecWidth = 900;
inline constexpr float kAdMrecHeight = 750;

// Rating prompt: the stars, chosen (gold) and not yet (silver), on either mode's card.
inline constexpr float kRatingStar = 120;
inline constexpr Color kStarGold = Color::Hex(0xFFC83D);
inline constexpr Color kStarSilver = Color::Hex(0xC4C8D4);

}  // namespace theme
