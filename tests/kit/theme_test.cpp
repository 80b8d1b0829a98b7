/*
 * Holds the text colours of the look to a contrast of at least 4.5:1 against what lies behind
 * them. One test first checks the contrast measure against known ratios, and the other runs a
 * table of text and background pairs through that same measure. Colours that let something show
 * through are blended over their backdrop before they are measured, so the ratio is that of the
 * colour seen on screen. A new text colour or surface is covered only once it has a row in the
 * table.
 */
#include <gtest/gtest.h>

#include <string>

#include "kit/Theme.h"
#include "tests/support/contrast.h"

namespace theme {
namespace {

using test_support::Contrast;
using test_support::Over;

// The contrast measure itself, against figures the accessibility guidance gives: a wrong formula
// would let every pair below pass or fail for the wrong reason.
TEST(Theme, ContrastMeasureMatchesKnownFigures) {
    struct Known {
        Color a;
        Color b;
        float ratio;
    };
    // Black on white is the top of the scale, (1 + 0.05) / (0 + 0.05) = 21, and a colour on itself
    // is the bottom, 1. The two greys differ by one step yet fall on either side of 4.5, at 4.48
    // and 4.54.
    const Known known[] = {
        {Color::Black(), Color::White(), 21.0f},
        {Color::White(), Color::White(), 1.0f},
        {Color::Hex(0x777777), Color::White(), 4.48f},
        {Color::Hex(0x767676), Color::White(), 4.54f},
        {Color::White(), Color::Hex(0xFF8A3D), 2.35f},
        {Color::White(), Color::Hex(0x7A8694), 3.71f},
    };
    for (const Known& k : known) {
        // The figures are rounded to two decimals, hence the tolerance; it is well below the 0.06
        // between the two greys.
        EXPECT_NEAR(Contrast(k.a, k.b), k.ratio, 0.01f);
        EXPECT_FLOAT_EQ(Contrast(k.a, k.b), Contrast(k.b, k.a)) << "the order of the two does not matter";
    }
}

// Works on its own copy, so the theme's ink keeps its alpha. The result is translucent and has to
// go through Over before it is measured.
Color Faded(Color ink) {
    ink.a = kPlaceholderAlpha;
    return ink;
}

// Every text of the look against what it is set on reads at 4.5:1 or better.
TEST(Theme, EveryTextStandsOutFromItsBackground) {
    struct Pair {
        std::string what;
        Color text;
        Color background;
    };
    // The backdrop of a blend matters: a placeholder is blended over the panel it is then compared
    // with, and the toast is tried over two different colours because its own background lets them
    // through.
    const Pair pairs[] = {
        {"Alchemy panel text", kAlchemy.panel_text, kAlchemy.panel},
        {"Alchemy text on the workspace", kAlchemy.panel_text, kAlchemy.workspace},
        {"Alchemy text on the background top", kAlchemy.panel_text, kAlchemy.background_top},
        {"Alchemy text on the background bottom", kAlchemy.panel_text, kAlchemy.background_bottom},
        {"Alchemy primary label", kAlchemy.primary_text, kAlchemy.primary},
        {"Alchemy secondary label", kAlchemy.secondary_text, kAlchemy.secondary},
        {"Emoji panel text", kEmoji.panel_text, kEmoji.panel},
        {"Emoji text on the sky top", kEmoji.panel_text, kEmoji.background_top},
        {"Emoji text on the sky bottom", kEmoji.panel_text, kEmoji.background_bottom},
        {"Emoji text on the workspace", kEmoji.panel_text, Over(kEmoji.workspace, kEmoji.background_bottom)},
        // Play, OK, Continue, Save: the label stands on the orange itself.
        {"Emoji primary label", kEmoji.primary_text, kEmoji.primary},
        {"Emoji secondary label", kEmoji.secondary_text, kEmoji.secondary},
        {"Emoji switch caption on its orange track", kEmoji.panel_text, kEmoji.primary},
        {"Alchemy search placeholder", Over(Faded(kAlchemy.panel_text), kAlchemy.panel), kAlchemy.panel},
        {"Emoji search placeholder", Over(Faded(kEmoji.panel_text), kEmoji.panel), kEmoji.panel},
        {"Toast", kToastText, Over(kToastBackground, kEmoji.background_top)},
        {"Toast over the Alchemy panel", kToastText, Over(kToastBackground, kAlchemy.panel_text)},
        {"Ad frame text", kAdText, kAdFrame},
        {"Ad creative headline and body", kAdText, kAdCreative},
        {"Consent text", kConsentText, kConsentSheet},
        {"Consent button label", Color::White(), kConsentButton},
        {"Consent link-coloured label on the sheet", kConsentButton, kConsentSheet},
    };
    for (const Pair& pair : pairs) {
        EXPECT_GE(Contrast(pair.text, pair.background), 4.5f) << pair.what;
    }
}

}  // namespace
}  // namespace theme
