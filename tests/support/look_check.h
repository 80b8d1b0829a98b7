#pragma once

#include <string>
#include <vector>

#include "tests/support/game_harness.h"
#include "tests/support/harness.h"

namespace test_support {

// One rule of the design sheet that a screen breaks, where and by how much.
struct LookFinding {
    enum class Kind { SmallText, LowContrast, SmallTarget, OverlappedTarget, OffScreen, Clipped, NearTheEdge };
    Kind kind;
    std::string path;   // the object's name path from its root
    float figure = 0;   // what was measured (units, or a contrast ratio)
    float wanted = 0;   // what the sheet asks
    std::string detail;  // the overlapping target, the text, ...
};

const char* KindName(LookFinding::Kind kind);
std::string Describe(const LookFinding& finding);

// Checks the screen as it stands in the last drawn frame (the game needs a screen), on the object
// tree and on the pixels:
// - every text at kMinTextSize or more as drawn (its shown size times the scale it is drawn at);
// - every visible text against the pixels behind it (the frame drawn again without any text, so
//   what lies behind a glyph is what the player would see there), 4.5:1, or 3:1 from 48 units;
// - every target that takes a press at its centre at least kMinTouch both ways, not overlapped by
//   another one that takes the press in part of its area (controls inside it are its own), and
//   not reaching off the canvas nor cut by a parent's clipping that does not scroll;
// - no text with part of its glyphs cut off by a parent's clipping that does not scroll;
// - every text and target at least kScreenEdge from the screen's sides (a strip or backdrop as
//   wide as the screen is the edge's own; top and bottom are the top bar's and the banner's bands).
// A text or target wholly covered by something drawn over it is not what the player sees and is
// left alone; so is a text drawn in the very colour behind it (the theme's table catches those).
std::vector<LookFinding> CheckLook(engine::Harness& harness);
inline std::vector<LookFinding> CheckLook(GameHarness& game) { return CheckLook(game.Engine()); }

// A finding the game is known to have and has not mended yet: kind and object path, matched
// exactly (a path ending in '*' matches every path it begins); `screen` empty matches any screen.
struct KnownFinding {
    std::string screen;
    LookFinding::Kind kind;
    std::string path;
    std::string why;
};

// Checks the screen, prints every finding (known ones marked), and fails the test with screen,
// path and figure for each finding not in `known`.
void ExpectLookPasses(engine::Harness& harness, const std::string& screen, const std::vector<KnownFinding>& known = {});
inline void ExpectLookPasses(GameHarness& game, const std::string& screen, const std::vector<KnownFinding>& known = {}) {
    ExpectLookPasses(game.Engine(), screen, known);
}

}  // namespace test_support
