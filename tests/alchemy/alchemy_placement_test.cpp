// The bench's placement rule on its own, with shapes laid out by hand: an element's touch square
// (wider than its icon) counts as much as what it draws, so a press near one element never lands
// on a neighbour's square, and a bench with no free place left takes the place that hides least,
// then shares least touch.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "alchemy/WorkspacePlacement.h"
#include "kit/Theme.h"

namespace {

using Little::ElementShape;
using Little::PlacedShape;

constexpr float kIcon = 112;
constexpr float kTouch = theme::kMinTouch;

// An element as the bench has it: the icon and its touch square centred on the pivot, a one-line
// name of `name_width` under the icon (none when 0), and no touch square when `touch` is false.
ElementShape Shape(float name_width = 0, bool touch = true) {
    ElementShape shape;
    shape.icon = {-kIcon / 2, -kIcon / 2, kIcon, kIcon};
    if (name_width > 0) shape.name = {-name_width / 2, -kIcon / 2 - 40, name_width, 40};
    if (touch) shape.touch = {-kTouch / 2, -kTouch / 2, kTouch, kTouch};
    return shape;
}

// A bench far larger than anything on it.
constexpr engine::Rect kWideBench{-2000, -2000, 4000, 4000};

float Distance(engine::Vec2 a, engine::Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

struct LandingCase {
    const char* name;
    ElementShape shape;
    engine::Vec2 other;  // where the one element already on the bench rests
    engine::Vec2 start;
    bool moves;      // whether the landing has to leave its start
    float farthest;  // how far from the start it may end up
};

class Landing : public testing::TestWithParam<LandingCase> {};

// Wherever it lands, it ends where neither its drawn parts nor its touch square meet the other's,
// and no farther from where it started than the next free places of the grid.
TEST_P(Landing, EndsWithItsTouchSquareApartAndNoFartherThanNeeded) {
    const LandingCase& c = GetParam();
    const std::vector<PlacedShape> others{Little::Place(c.shape, c.other)};
    const engine::Vec2 at = Little::NearestFreePlace(c.start, c.shape, kWideBench, others,
                                                     Little::kElementGap, Little::kPlacementStep);
    EXPECT_EQ(Little::CoveredArea(c.shape, at, others, Little::kElementGap), 0);
    EXPECT_EQ(Little::SharedTouch(c.shape, at, others), 0);
    EXPECT_EQ(at.x != c.start.x || at.y != c.start.y, c.moves) << "ended at " << at.x << ", " << at.y;
    EXPECT_LE(Distance(at, c.start), c.farthest) << "ended at " << at.x << ", " << at.y;
}

INSTANTIATE_TEST_SUITE_P(
    AlchemyPlacement, Landing,
    testing::Values(
        // Icons 16 apart (more than the 8 they keep), touch squares 16 over each other: it steps
        // aside two grid steps, until the squares meet edge to edge or part.
        LandingCase{"icons_apart_touch_squares_over_each_other", Shape(), {0, 0}, {128, 0}, true, 24},
        // The same on a diagonal: icons clear of each other both ways, squares overlapping.
        LandingCase{"diagonal_squares_over_each_other", Shape(), {0, 0}, {124, 124}, true, 24},
        // Squares edge to edge share no touch: it stays where it was let go.
        LandingCase{"squares_edge_to_edge", Shape(), {0, 0}, {144, 0}, false, 0},
        // Wide names keep elements farther apart than their squares do: the names decide.
        LandingCase{"names_wider_than_squares", Shape(200), {0, 0}, {170, 0}, true, 48},
        // Without a touch square the icons' own room is enough, as before squares counted.
        LandingCase{"no_touch_square", Shape(0, false), {0, 0}, {120, 0}, false, 0}),
    [](const testing::TestParamInfo<LandingCase>& param) { return std::string(param.param.name); });

// Let go at the bench's side, an element whose name is narrower than its touch square keeps the
// whole square on the bench: a square reaching past it would take presses beside the bench and
// come closer to the screen's side than the margin.
TEST(AlchemyPlacement, AtTheBenchsSideTheWholeTouchSquareStaysOnTheBench) {
    const engine::Rect bench{-492, 0, 984, 716};
    const ElementShape shape = Shape(60);
    for (const engine::Vec2 start : {engine::Vec2{-492 + kIcon / 2, 400}, engine::Vec2{492 - kIcon / 2, 400},
                                     engine::Vec2{0, 716 - kIcon / 2}}) {
        const engine::Vec2 at =
            Little::NearestFreePlace(start, shape, bench, {}, Little::kElementGap, Little::kPlacementStep);
        const PlacedShape placed = Little::Place(shape, at);
        EXPECT_GE(placed.touch.x, bench.x - 1e-3f);
        EXPECT_LE(placed.touch.x + placed.touch.w, bench.x + bench.w + 1e-3f);
        EXPECT_LE(placed.touch.y + placed.touch.h, bench.y + bench.h + 1e-3f);
        // Moved in no farther than the square's reach past the icon.
        EXPECT_LE(Distance(at, start), (kTouch - kIcon) / 2 + 1e-3f);
    }
}

// A bench too narrow for two elements side by side: every place shares some touch with the one
// already there. Among the places that hide nothing it takes the one that shares least, which is
// the far end, not the nearest place that hides nothing.
TEST(AlchemyPlacement, AFullBenchTakesThePlaceThatHidesNothingAndSharesLeastTouch) {
    const ElementShape shape = Shape();
    // Pivots may go from x 0 to 130 only, and nowhere else up or down.
    const engine::Rect bench{-kTouch / 2, -kTouch / 2, 130 + kTouch, kTouch};
    const std::vector<PlacedShape> others{Little::Place(shape, {0, 0})};
    const engine::Vec2 at =
        Little::NearestFreePlace({0, 0}, shape, bench, others, Little::kElementGap, Little::kPlacementStep);
    EXPECT_EQ(Little::CoveredArea(shape, at, others, Little::kElementGap), 0);
    EXPECT_FLOAT_EQ(at.x, 130);
    EXPECT_FLOAT_EQ(at.y, 0);
    EXPECT_FLOAT_EQ(Little::SharedTouch(shape, at, others), (kTouch - 130) * kTouch);
}

// The God's figure is no element, but nothing is drawn and no touch square reaches under it.
TEST(AlchemyPlacement, NoTouchSquareReachesUnderSomethingElseOnTheBench) {
    const ElementShape shape = Shape();
    const engine::Rect figure{-110, -110, 220, 220};
    const std::vector<PlacedShape> others{{figure, {}, figure}};
    // Let go with its icon clear of the figure (by more than the 8 it keeps) but its square not.
    const engine::Vec2 start{176, 0};
    const engine::Vec2 at = Little::NearestFreePlace(start, shape, kWideBench, others, Little::kElementGap,
                                                     Little::kPlacementStep);
    const PlacedShape placed = Little::Place(shape, at);
    EXPECT_FALSE(placed.touch.Overlaps(figure)) << "ended at " << at.x << ", " << at.y;
    EXPECT_GT(Distance(at, start), 0);
    EXPECT_LE(Distance(at, start), Little::kPlacementStep);
}

}  // namespace
