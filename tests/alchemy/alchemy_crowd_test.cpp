// A crowded workspace as a player makes one: copies by double taps, refused drops and elements let
// go over others, one after another, until the bench is full. After every landing each element
// must still show whole (no icon or name over another's, none past the bench's edges) and take
// its presses alone (no touch square over another's), and the crowded bench passes the look check.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "alchemy/Element.h"
#include "alchemy/GameController.h"
#include "alchemy/WorkspacePlacement.h"
#include "kit/Accessibility.h"
#include "platform/engine/game_object.h"
#include "tests/alchemy/alchemy_fixture.h"
#include "tests/support/look_check.h"
#include "tests/support/screen_checks.h"

namespace {

using alchemy_test::AlchemyScene;
using Little::TypeElement;

constexpr TypeElement kAir = TypeElement::Tier00_T01_Air;
constexpr TypeElement kEarth = TypeElement::Tier00_T02_Earth;
constexpr TypeElement kFire = TypeElement::Tier00_T03_Fire;
constexpr TypeElement kWater = TypeElement::Tier00_T04_Water;
constexpr TypeElement kDust = TypeElement::Tier01_T01_Dust;

enum class Landing { MenuCopy, WorkspaceCopy, Refusal, LetGoOver };

struct CrowdCase {
    const char* name;
    Landing landing;
};

// The drawn names count: a screen, so the renderer measures them.
AlchemyScene::Options WithScreen(int width = 540, int height = 960) {
    AlchemyScene::Options options;
    options.screen = true;
    options.width = width;
    options.height = height;
    return options;
}

Little::Element* Last(AlchemyScene& scene) {
    std::vector<Little::Element*> out = scene.Game().ElementsOnWorkspace();
    return out.empty() ? nullptr : out.back();
}

// A point of the bench (canvas units) where a finger lets go on no element, yet an icon put there
// would lie over another element's icon or name: where an element "let go over others" lands.
std::optional<engine::Vec2> PlaceOverOthers(AlchemyScene& scene) {
    engine::GameObject* bench = scene.Game().transformParentElementMerge.Get();
    if (!bench) return std::nullopt;
    const engine::Rect area = bench->Transform().WorldRect();
    std::vector<engine::Rect> touches;
    std::vector<engine::Rect> drawn;
    for (Little::Element* element : scene.Game().ElementsOnWorkspace()) {
        if (engine::GameObject* touch = element->Owner().Find("Touch")) touches.push_back(touch->Transform().WorldRect());
        drawn.push_back(element->Owner().Transform().WorldRect());
        if (engine::GameObject* name = element->Owner().Find("Name")) drawn.push_back(name->Transform().WorldRect());
    }
    constexpr float kHalfIcon = 56;
    for (float y = area.y + kHalfIcon; y < area.y + area.h - kHalfIcon; y += 24) {
        for (float x = area.x + kHalfIcon; x < area.x + area.w - kHalfIcon; x += 24) {
            const engine::Vec2 point{x, y};
            const engine::Rect icon{x - kHalfIcon, y - kHalfIcon, 2 * kHalfIcon, 2 * kHalfIcon};
            bool onElement = false;
            for (const engine::Rect& touch : touches) onElement = onElement || touch.Contains(point);
            bool overOthers = false;
            for (const engine::Rect& rect : drawn) overOthers = overOthers || rect.Overlaps(icon);
            if (!onElement && overOthers) return point;
        }
    }
    return std::nullopt;
}

// One landing of the kind asked for; true when it added an element to the workspace.
bool Land(AlchemyScene& scene, Landing landing) {
    const int before = scene.WorkspaceCount();
    switch (landing) {
        case Landing::MenuCopy:
            // A double tap on Fire in the menu: every copy starts at the same spot of the bench.
            if (!scene.H().Auto().DoubleTap(scene.SlotElement(kFire), 0.05)) return false;
            break;
        case Landing::WorkspaceCopy:
            // A double tap on the first Water: each copy starts 50 units beside it.
            if (!scene.H().Auto().DoubleTap(scene.WorkspaceElement(kWater, 0), 0.05)) return false;
            break;
        case Landing::Refusal:
            // Water onto Dust makes nothing: refused, the Water shakes on Dust and must settle off.
            if (!scene.H().Drag(scene.SlotElement(kWater), scene.WorkspaceElement(kDust, 0))) return false;
            break;
        case Landing::LetGoOver: {
            const std::optional<engine::Vec2> at = PlaceOverOthers(scene);
            if (!at || !scene.DragOut(kEarth, *at)) return false;
            break;
        }
    }
    // Shakes and slides are over in well under a second.
    scene.H().Wait(0.8);
    // Seven misses in a row bring the hint popup; the player closes it.
    if (scene.IsOpen("PopupHint")) {
        scene.H().Tap("AlchemyCanvas/PopupHint/Card/Close");
        scene.H().Wait(0.5);
    }
    return scene.WorkspaceCount() == before + 1;
}

// The bench at 540 x 960 holds some sixteen elements with their touch squares apart, laid as they
// land around Dust; up to this many landings after the first two, every one still finds room.
constexpr int kLandingsWithRoom = 12;

// Dust found and lying in the middle of the bench, a Water beside it: something to land near.
void SetUpBench(AlchemyScene& scene) {
    ASSERT_TRUE(scene.MergeFromMenu(kAir, kEarth));
    ASSERT_TRUE(scene.DragOut(kDust, {540, 1340}));
    ASSERT_TRUE(scene.DragOut(kWater, {300, 1500}));
    scene.H().Wait(0.5);
    ASSERT_EQ(scene.HiddenElements(), std::vector<std::string>{});
}

class Crowd : public testing::TestWithParam<CrowdCase> {};

TEST_P(Crowd, EveryLandingKeepsEachElementWholeInView) {
    const CrowdCase& c = GetParam();
    AlchemyScene scene(WithScreen());
    SetUpBench(scene);
    if (HasFatalFailure()) return;
    for (int round = 0; round < 14; ++round) {
        SCOPED_TRACE("landing " + std::to_string(round + 1));
        ASSERT_TRUE(Land(scene, c.landing));
        ASSERT_EQ(scene.HiddenElements(), std::vector<std::string>{});
        if (round < kLandingsWithRoom) {
            ASSERT_EQ(scene.SharedTouches(), std::vector<std::string>{});
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AlchemyCrowd, Crowd,
                         testing::Values(CrowdCase{"copies_from_the_menu", Landing::MenuCopy},
                                         CrowdCase{"copies_of_a_workspace_element", Landing::WorkspaceCopy},
                                         CrowdCase{"refused_drops", Landing::Refusal},
                                         CrowdCase{"let_go_over_others", Landing::LetGoOver}),
                         [](const testing::TestParamInfo<CrowdCase>& param) { return std::string(param.param.name); });

// Let go beside another element, icons clear of each other but so near that their touch squares
// would meet, an element steps aside just until the squares part; dropped onto the other's square
// instead, it merges with it as before.
TEST(AlchemyCrowd, LetGoBesideAnotherItStepsAsideUntilTheirTouchSquaresPart) {
    AlchemyScene scene(WithScreen());
    ASSERT_TRUE(scene.DragOut(kWater, {300, 1500}));
    Little::Element* water = Last(scene);
    ASSERT_NE(water, nullptr);
    const engine::Vec3 there = water->Owner().Transform().Position();
    // 128 to the right: 16 between the icons, 16 of each square over the other's.
    const engine::Vec2 letGo{there.x + 128, there.y};
    ASSERT_TRUE(scene.DragOut(kFire, letGo));
    scene.H().Wait(0.3);
    Little::Element* fire = Last(scene);
    ASSERT_NE(fire, nullptr);
    ASSERT_EQ(scene.WorkspaceCount(), 2);
    const engine::Vec3 rests = fire->Owner().Transform().Position();
    EXPECT_EQ(scene.SharedTouches(), std::vector<std::string>{});
    EXPECT_EQ(scene.HiddenElements(), std::vector<std::string>{});
    // Aside by the overlap, on the placement grid: no farther than two of its steps and a pixel.
    const float moved = std::hypot(rests.x - letGo.x, rests.y - letGo.y);
    EXPECT_GT(moved, 0);
    EXPECT_LE(moved, 2 * Little::kPlacementStep + 2);

    // Earth dropped onto Water's square beside its icon still merges (into Mud).
    // 64 units left of its centre (past the icon's 56, inside the square's 72), in pixels of 540.
    constexpr float beside = 64 * 0.5f;
    scene.ShowSlot(kEarth);
    const std::optional<engine::Vec2> from = scene.H().Auto().ScreenPointOf(scene.SlotElement(kEarth));
    const std::optional<engine::Vec2> onto = scene.H().Auto().ScreenPointOf(water->Owner());
    ASSERT_TRUE(from && onto);
    scene.H().Auto().DragBetween(*from, {onto->x - beside, onto->y}, 0.3);
    scene.H().Wait(0.3);
    EXPECT_EQ(scene.WorkspaceCount(), 2);
    EXPECT_EQ(Last(scene)->Type(), TypeElement::Tier01_T06_Mud);
}

// All four kinds mixed, and then past the point where the bench has room: while there is room,
// nothing is hidden; once there is none, each new copy goes where it hides least, never more than
// at the spot the copy starts from.
TEST(AlchemyCrowd, AFullBenchTakesEachNewCopyWhereItHidesLeast) {
    AlchemyScene scene(WithScreen());
    SetUpBench(scene);
    if (HasFatalFailure()) return;
    const Landing order[] = {Landing::MenuCopy, Landing::Refusal, Landing::WorkspaceCopy, Landing::LetGoOver};
    for (int round = 0; round < 16; ++round) {
        ASSERT_TRUE(Land(scene, order[round % 4])) << "landing " << round + 1;
        ASSERT_EQ(scene.HiddenElements(), std::vector<std::string>{}) << "landing " << round + 1;
        if (round < kLandingsWithRoom) {
            ASSERT_EQ(scene.SharedTouches(), std::vector<std::string>{}) << "landing " << round + 1;
        }
    }
    // The last of those landings found no room for their touch squares: they share touch with a
    // neighbour, yet hide nothing, and that is all the look check finds. A bench has room for only
    // so many squares of 144; past that, a new element either shares touch or hides another.
    const std::string noRoom = "a bench with no room left for touch squares";
    EXPECT_NE(scene.SharedTouches(), std::vector<std::string>{})
        << "the bench still had room: " << noRoom << " proves nothing";
    scene.H().Frames(2);
    test_support::ExpectLookPasses(
        scene.H(), noRoom,
        {{noRoom, test_support::LookFinding::Kind::OverlappedTarget, "AlchemyCanvas/Game/GamePlay/Elements/*",
          "with no free place left, the newest elements lie where they hide nothing but share touch"}});
    EXPECT_TRUE(scene.H().Screenshot(
        test_support::ShotPath(scene.Game2(), "alchemy-bench-no-room", {540, 960}).string()));
    // Copies from the menu until the bench is full and beyond.
    bool full = false;
    for (int copy = 0; copy < 40; ++copy) {
        ASSERT_TRUE(Land(scene, Landing::MenuCopy));
        Little::Element* landed = Last(scene);
        ASSERT_NE(landed, nullptr);
        const std::vector<Little::PlacedShape> others = Little::OthersOnWorkspace(*landed);
        const Little::ElementShape shape = Little::ShapeOf(*landed);
        const engine::Vec3 at = landed->Owner().Transform().LocalPosition();
        const float here = Little::CoveredArea(shape, {at.x, at.y}, others, 0);
        if (here > 0) full = true;
        // Until a copy finds no free place, none is hidden.
        if (!full) {
            EXPECT_EQ(scene.HiddenElements(), std::vector<std::string>{}) << "copy " << copy + 1;
        }
        // The spot a menu copy starts from.
        const float atStart = Little::CoveredArea(shape, {-15, 437}, others, 0);
        EXPECT_LE(here, atStart) << "copy " << copy + 1;
    }
    EXPECT_TRUE(full) << "the bench never filled up; the last part proved nothing";
}

using Size = std::pair<int, int>;

// A phone size and the player's text size step (larger names take more of the bench).
class CrowdLook : public testing::TestWithParam<std::tuple<Size, kit::TextStep>> {};

// Landings of all four kinds, close together around Dust, as many as still find room: the bench a
// player crowds passes the look check, every element's touch square whole and taken by it alone.
TEST_P(CrowdLook, ACrowdedBenchPassesTheLookCheck) {
    const auto [size, step] = GetParam();
    AlchemyScene scene(WithScreen(size.first, size.second));
    kit::SetTextStep(step);
    SetUpBench(scene);
    if (HasFatalFailure()) return;
    const Landing order[] = {Landing::MenuCopy, Landing::Refusal, Landing::WorkspaceCopy, Landing::LetGoOver};
    for (int round = 0; round < kLandingsWithRoom; ++round) {
        ASSERT_TRUE(Land(scene, order[round % 4])) << "landing " << round + 1;
    }
    ASSERT_EQ(scene.HiddenElements(), std::vector<std::string>{});
    test_support::ExpectLookPasses(scene.H(),
                                   std::string("a crowded bench at text step ") + kit::TextStepName(step));
    EXPECT_TRUE(scene.H().Screenshot(
        test_support::ShotPath(scene.Game2(), std::string("alchemy-crowded-bench-") + kit::TextStepName(step),
                               {size.first, size.second})
            .string()));
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, CrowdLook,
                         testing::Combine(testing::Values(Size{540, 960}, Size{1080, 1920}),
                                          testing::Values(kit::TextStep::AsNow, kit::TextStep::Largest)),
                         [](const auto& param) {
                             const Size size = std::get<0>(param.param);
                             return std::to_string(size.first) + "x" + std::to_string(size.second) + "_" +
                                    kit::TextStepName(std::get<1>(param.param));
                         });

}  // namespace
