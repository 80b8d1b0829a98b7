#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "kit/Theme.h"

namespace theme {
namespace {

float Linear(float channel) {
    return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
}

float Luminance(Color c) {
    return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}

float Contrast(Color a, Color b) {
    float la = Luminance(a);
    float lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// A see-through colour as it shows over what lies beneath.
Color Over(Color top, Color below) {
    return {top.r * top.a + below.r * (1 - top.a), top.g * top.a + below.g * (1 - top.a),
            top.b * top.a + below.b * (1 - top.a), 1};
}

// Every text of the look against what it is set on reads at 4.5:1 or better.
TEST(Theme, EveryTextStandsOutFromItsBackground) {
    struct Pair {
        std::string what;
        Color text;
        Color background;
    };
    const Pair pairs[] = {
        {"Alchemy panel text", kAlchemy.panel_text, kAlchemy.panel},
        {"Alchemy text on the workspace", kAlchemy.panel_text, kAlchemy.workspace},
        {"Alchemy text on the background", kAlchemy.panel_text, kAlchemy.background_top},
        {"Alchemy primary label", kAlchemy.primary_text, kAlchemy.primary},
        {"Alchemy secondary label", kAlchemy.secondary_text, kAlchemy.secondary},
        {"Emoji panel text", kEmoji.panel_text, kEmoji.panel},
        {"Emoji text on the sky", kEmoji.panel_text, kEmoji.background_bottom},
        {"Emoji text on the workspace", kEmoji.panel_text, Over(kEmoji.workspace, kEmoji.background_bottom)},
        // The Emoji primary label is white on orange with a darker outline: the outline is what
        // the letters stand against.
        {"Emoji primary label on its outline", kEmoji.primary_text, kEmoji.primary_outline},
        {"Emoji secondary label", kEmoji.secondary_text, kEmoji.secondary},
        {"Emoji switch caption on its orange track", kEmoji.panel_text, kEmoji.primary},
        {"Toast", kToastText, Over(kToastBackground, kEmoji.background_top)},
        {"Ad frame text", kAdText, kAdFrame},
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
