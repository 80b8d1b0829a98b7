/*
 * Checks the three parts of the SVG paint code on short literal drawings: rewriting colours
 * through a caller's map, prefixing ids, and converting colours to HSL and hex. The first two take
 * text and return new text, so the tests compare whole strings, which also shows that what lies
 * between the matches is unchanged.
 */
#include "server/svg_paint.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using services::Rgb;

// Every paint the drawings write, through a map that turns all colours red: which text changes and
// how, and what is left alone.
TEST(SvgPaint, RecolourRewritesEveryFormOfPaintAndNothingElse) {
    // Ignores its input, so a colour left in its old form stands out in the result.
    const auto red = [](Rgb) { return Rgb{1, 0, 0}; };
    const std::pair<const char*, const char*> cases[] = {
        {R"~(<path fill="#fcc21b" d="M1 2"/>)~", R"~(<path fill="#ff0000" d="M1 2"/>)~"},
        {R"~(<path fill="#fff"/>)~", R"~(<path fill="#ff0000"/>)~"},
        {R"~(<stop offset=".5" stop-color="#F4A223"/>)~", R"~(<stop offset=".5" stop-color="#ff0000"/>)~"},
        {R"~(<path stroke="gray" fill="white"/>)~", R"~(<path stroke="#ff0000" fill="#ff0000"/>)~"},
        // The alpha of an rgba stays.
        {R"~(<stop stop-color="rgba(237, 119, 112, .96)"/>)~", R"~(<stop stop-color="rgba(255, 0, 0, .96)"/>)~"},
        // References, none and malformed values are not colours.
        {R"~(<path fill="url(#e1f600-0)"/>)~", R"~(<path fill="url(#e1f600-0)"/>)~"},
        {R"~(<path fill="none" stroke="#12345"/>)~", R"~(<path fill="none" stroke="#12345"/>)~"},
        {R"~(<g fill="#abc"><path fill="#def"/></g>)~", R"~(<g fill="#ff0000"><path fill="#ff0000"/></g>)~"},
        {"no paint at all", "no paint at all"},
    };
    for (const auto& [from, to] : cases) EXPECT_EQ(services::Recolour(from, red), to) << from;

    // The map sees the colour as written.
    std::vector<Rgb> seen;
    services::Recolour(R"~(<path fill="#ff8000"/><path fill="#00f"/>)~", [&seen](Rgb c) {
        seen.push_back(c);
        return c;
    });
    ASSERT_EQ(seen.size(), 2u);
    // The pair 80 is 128 of 255. Below, the short form #00f doubles each digit, so its blue f
    // becomes ff, or 1.0.
    EXPECT_FLOAT_EQ(seen[0].g, 128 / 255.0f);
    EXPECT_FLOAT_EQ(seen[1].b, 1.0f);
}

// The id must match the whole prefix: e1f62d-0 differs from it, and the path data M1f600-0 lacks
// the leading e, so both stay.
TEST(SvgPaint, RenameIdsMarksTheDrawingsIdsAndTheirReferencesOnly) {
    const std::string svg =
        R"~(<radialGradient id="e1f600-0"/><path fill="url(#e1f600-0)"/><use href="#e1f600-1"/>)~"
        R"~(<path fill="url(#e1f62d-0)" d="M1f600-0"/>)~";
    EXPECT_EQ(services::RenameIds(svg, "e1f600-", 'p'),
              R"~(<radialGradient id="pe1f600-0"/><path fill="url(#pe1f600-0)"/><use href="#pe1f600-1"/>)~"
              R"~(<path fill="url(#e1f62d-0)" d="M1f600-0"/>)~");
}

TEST(SvgPaint, HslRoundTripsAndHexRounds) {
    for (const Rgb colour : {Rgb{1, 0.76f, 0.1f}, Rgb{0.26f, 0.17f, 0.05f}, Rgb{0.5f, 0.5f, 0.5f}, Rgb{0, 0.4f, 1}}) {
        const Rgb back = services::ToRgb(services::ToHsl(colour));
        // The trip goes through float arithmetic, so channels are compared within a tolerance.
        EXPECT_NEAR(back.r, colour.r, 1e-4);
        EXPECT_NEAR(back.g, colour.g, 1e-4);
        EXPECT_NEAR(back.b, colour.b, 1e-4);
    }
    // 0.5 * 255 is 127.5, which rounds up to 128, or 80 in hex.
    EXPECT_EQ(services::Hex({1, 0.5f, 0}), "#ff8000");
    EXPECT_EQ(services::Hex({1.5f, -1, 0}), "#ff0000") << "out of range is clamped";
}

}  // namespace
