// The Alchemy play screen as a player meets it: drags and taps through the real pointer events,
// on the real scene with a real save store.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ads/AdsManager.h"
#include "alchemy/Element.h"
#include "alchemy/ElementHolder.h"
#include "alchemy/GameController.h"
#include "alchemy/PanelHomeController.h"
#include "alchemy/Popups.h"
#include "alchemy/PrefabDatas.h"
#include "alchemy/SuccessfulMergeElement.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_pool.h"
#include "platform/engine/ui/scroll_snap.h"
#include "shell/KeyES3Manager.h"
#include "tests/alchemy/alchemy_fixture.h"

namespace {

using alchemy_test::AlchemyScene;
using alchemy_test::kBenchLeft;
using alchemy_test::kBenchRight;
using Little::TypeElement;

// Air, Earth, Fire and Water are the menu a new player starts with; the other four have to be
// made. Air + Earth gives Dust, Fire + Fire gives Energy, Earth + Earth gives Land, and Land +
// Land or Land + Earth gives Continent.
constexpr TypeElement kAir = TypeElement::Tier00_T01_Air;
constexpr TypeElement kEarth = TypeElement::Tier00_T02_Earth;
constexpr TypeElement kFire = TypeElement::Tier00_T03_Fire;
constexpr TypeElement kWater = TypeElement::Tier00_T04_Water;
constexpr TypeElement kDust = TypeElement::Tier01_T01_Dust;
constexpr TypeElement kEnergy = TypeElement::Tier01_T02_Energy;
constexpr TypeElement kLand = TypeElement::Tier01_T03_Land;
constexpr TypeElement kContinent = TypeElement::Tier02_T02_Continent;

const std::string kOkay = "AlchemyCanvas/PopupNewElement/Card/Okay";

// The object at `path` exists and is switched on.
bool Shown(AlchemyScene& scene, const std::string& path) {
    // A path that finds nothing and an object that is switched off both give false, so only a true
    // answer also proves that the path is right.
    engine::GameObject* object = scene.H().Find(path);
    return object != nullptr && object->ActiveSelf();
}

bool Shown(const engine::GameObject* object) {
    return object != nullptr && object->ActiveSelf();
}

// Keeps the order and the repeats of ElementsOnWorkspace, so comparing with a literal list checks
// the count, the order and that nothing else lies about.
std::vector<TypeElement> OnWorkspace(const AlchemyScene& scene) {
    std::vector<TypeElement> types;
    for (Little::Element* element : scene.Game().ElementsOnWorkspace()) types.push_back(element->Type());
    return types;
}

// Types come in slot order, which the tests compare as well as the contents: a new find is
// expected after the elements already there.
std::vector<TypeElement> Menu(const AlchemyScene& scene) {
    std::vector<TypeElement> types;
    for (const auto& holder : scene.Game().ListElementHolder) types.push_back(holder->m_Data->TypeElement);
    return types;
}

// Adds catalogue elements to the menu, in catalogue order, until it holds `count`.
void FillMenu(AlchemyScene& scene, int count) {
    // The size is checked before each add and known elements add nothing, so the menu stops at
    // exactly `count`: from the four basics, 12 adds eight, and a later call with 13 adds one
    // more. A catalogue that runs out first leaves it shorter.
    for (const auto& [type, data] : scene.Catalogue().Datas) {
        if (static_cast<int>(scene.Game().ListElementHolder.size()) >= count) break;
        scene.Game().AddElementInMenu(type);
    }
    // Callers read the pages and the counter straight afterwards, so the scene gets two frames to
    // catch up with the new slots.
    scene.H().Frames(2);
}

// --- Merging ---------------------------------------------------------------------------------------

class MergeOrder : public testing::TestWithParam<bool> {};

TEST_P(MergeOrder, EitherWayRoundMakesDustInTheTargetsPlaceAndAnnouncesIt) {
    AlchemyScene scene;
    // True puts Air on the bench and drops Earth on it; false swaps the two. All the expectations
    // below are the same for both.
    const TypeElement target = GetParam() ? kAir : kEarth;
    const TypeElement dropped = GetParam() ? kEarth : kAir;
    ASSERT_TRUE(scene.DragOut(target, kBenchLeft));
    // Read before the drop, because the merge takes the target off the workspace and front() then
    // means the result.
    const engine::Vec3 place = scene.Game().ElementsOnWorkspace().front()->Owner().Transform().Position();
    ASSERT_TRUE(scene.DragOnto(dropped, target));

    // Progress changes at the drop; the result sits where the target was.
    ASSERT_EQ(OnWorkspace(scene), std::vector<TypeElement>{kDust});
    const engine::Vec3 result = scene.Game().ElementsOnWorkspace().front()->Owner().Transform().Position();
    EXPECT_NEAR(result.x, place.x, 0.5f);
    EXPECT_NEAR(result.y, place.y, 0.5f);
    EXPECT_TRUE(scene.Datas().dataUser.AllElements.Contains(kDust));
    EXPECT_EQ(scene.Datas().dataMergeSuccessfully.typeElements, std::vector<TypeElement>{kDust});
    EXPECT_EQ(Menu(scene), (std::vector<TypeElement>{kAir, kEarth, kFire, kWater, kDust}));
    // The two counters have different totals: the menu counts out of 111 here, the library out of
    // 112 further down.
    EXPECT_EQ(scene.Text("AlchemyCanvas/Game/GamePlay/Menu/Counter"), "5/111");
    // The drop has already changed the records, but the announcement is still to come, so the
    // popup must be closed at this point.
    EXPECT_FALSE(scene.IsOpen("PopupNewElement"));

    // 0.8 s later the bar takes its icon and the popup names the find.
    scene.H().Wait(1.0);
    ASSERT_TRUE(scene.IsOpen("PopupNewElement"));
    EXPECT_EQ(scene.Text("AlchemyCanvas/PopupNewElement/Card/Name"), "Dust");
    // This count moves with the announcement, not with the drop; typeElements above already held
    // Dust before the wait.
    EXPECT_EQ(scene.Game().SuccessfulMergeElement->acountItemElement, 1);
    EXPECT_EQ(scene.Text("AlchemyCanvas/Game/PanelHome/CountAll"), "5/112");

    // A modal popup brings the medium rectangle ad with it.
    ASSERT_NE(AdsManager::Instance, nullptr);
    EXPECT_TRUE(AdsManager::Instance->IsMrecShow());
    // Confirming flies the icon into the library button, which then shows its balloon.
    ASSERT_TRUE(scene.H().Tap(kOkay));
    // Covers both the closing of the popup and the icon's flight; the balloon is checked only
    // after that.
    scene.H().Wait(0.8);
    EXPECT_FALSE(scene.IsOpen("PopupNewElement"));
    EXPECT_FALSE(AdsManager::Instance->IsMrecShow()) << "the ad goes with the popup";
    EXPECT_TRUE(Shown(scene.Game().balloonRedBtnMenu.Get()));
}

// Bool() supplies false and true, so each order of the pair runs as its own test on a fresh scene.
INSTANTIATE_TEST_SUITE_P(AlchemyMerge, MergeOrder, testing::Bool());

TEST(AlchemyMerge, ANewRecipeOfAKnownElementCountsButAFoundRecipeIsRefused) {
    AlchemyScene scene;
    ASSERT_TRUE(scene.MergeFromMenu(kEarth, kEarth));  // Land
    // Works only after the merge above, which put Land in the menu.
    ASSERT_TRUE(scene.MergeFromMenu(kLand, kLand));    // Continent, its first recipe
    EXPECT_EQ(scene.Datas().dataMergeSuccessfully.typeElements, (std::vector<TypeElement>{kLand, kContinent}));

    // Land + Earth is Continent's second recipe: a known element, but a new way to it.
    ASSERT_TRUE(scene.DragOut(kLand, kBenchLeft));
    ASSERT_TRUE(scene.DragOnto(kEarth, kLand));
    EXPECT_EQ(OnWorkspace(scene), std::vector<TypeElement>{kContinent});
    EXPECT_EQ(scene.Datas().dataMergeSuccessfully.typeElements,
              (std::vector<TypeElement>{kLand, kContinent, kContinent}));
    // ListIsRecipes holds one flag per recipe. Both being true is what goes with IsDone here: Land
    // + Land set one and Land + Earth the other.
    const Little::UserRecipesData* continent = scene.Datas().dataUser.DataRecipes.Find(kContinent);
    ASSERT_NE(continent, nullptr);
    EXPECT_EQ(continent->ListIsRecipes, (std::vector<bool>{true, true}));
    EXPECT_TRUE(continent->IsDone);
    EXPECT_EQ(scene.Game().numberOfFailedMerges, 0);
    // The level rises on confirmation, not at the drop, so the popups have to be dealt with before
    // Level is read.
    scene.ConfirmPopups();
    // That third counted merge completed level 1.
    EXPECT_EQ(scene.Game().SuccessfulMergeElement->Level, 2);

    // Land + Land again: already found. Nothing changes, both stay, the miss is counted.
    ASSERT_TRUE(scene.DragOut(kLand, kBenchRight));
    ASSERT_TRUE(scene.DragOnto(kLand, kLand));
    // The Continent from the earlier merge still lies on the left of the bench, which is why this
    // Land was put on the right. Both Lands remaining shows that the refused pair was not used up.
    EXPECT_EQ(OnWorkspace(scene), (std::vector<TypeElement>{kContinent, kLand, kLand}));
    // Completing level 1 emptied this list, so it would hold a Continent again if the refused
    // merge had been counted.
    EXPECT_TRUE(scene.Datas().dataMergeSuccessfully.typeElements.empty());
    EXPECT_EQ(scene.Game().numberOfFailedMerges, 1);
    // The marker shows what the pair makes, floating up from the target.
    scene.H().Frames(3);
    // The marker has the same name as the Continent already made on the workspace, hence index 1.
    engine::GameObject* marker = scene.H().Find("AlchemyCanvas/Game/GamePlay/Elements/Continent[1]");
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->ActiveInHierarchy());
    // Longer than the 0.8 s an announcement takes, so a closed popup afterwards means none was
    // coming.
    scene.H().Wait(1.0);
    EXPECT_FALSE(scene.IsOpen("PopupNewElement"));
    // Once shaken, the refused Land settles off its target, so neither covers the other or its
    // name, and it stays on the workspace.
    EXPECT_EQ(scene.HiddenElements(), std::vector<std::string>{});
}

TEST(AlchemyMerge, TheNewElementPopupSaysNewRecipeForAKnownElementAndNewDiscoveryForAFirstFind) {
    struct Step {
        TypeElement target, dropped, result;
        const char* heading;
        int library;  // the library's count after it
    };
    // The order matters: Land must be found before it can be a target. From the four basics the
    // library grows to 5 with Land and 6 with Continent, stays at 6 for the second recipe, and
    // reaches 7 with Dust.
    const Step steps[] = {
        {kEarth, kEarth, kLand, "New discovery!", 5},
        {kLand, kLand, kContinent, "New discovery!", 6},
        {kLand, kEarth, kContinent, "New recipe!", 6},  // Continent's second recipe
        {kAir, kEarth, kDust, "New discovery!", 7},
    };
    AlchemyScene scene;
    const std::string heading = "AlchemyCanvas/PopupNewElement/Card/Heading";
    for (const Step& step : steps) {
        const Little::ElementData* result = scene.Catalogue().Datas.Find(step.result);
        ASSERT_NE(result, nullptr);
        SCOPED_TRACE(result->name);
        ASSERT_TRUE(scene.DragOut(step.target, kBenchLeft));
        ASSERT_TRUE(scene.DragOnto(step.dropped, step.target));
        // The popup opens 0.8 s after the drop, so a second is enough for it to be up with its
        // texts set.
        scene.H().Wait(1.0);
        ASSERT_TRUE(scene.IsOpen("PopupNewElement"));
        EXPECT_EQ(scene.Text(heading), step.heading);
        EXPECT_EQ(scene.Text("AlchemyCanvas/PopupNewElement/Card/Name"), result->name);
        EXPECT_EQ(static_cast<int>(scene.Datas().dataUser.AllElements.Size()), step.library);
        scene.ConfirmPopups();
        // A result stays where its target was, on the left of the bench, and the next target is
        // dropped on that same spot. Left there, the Land of the first step would meet the Land
        // dragged out for the second and merge too early.
        scene.Game().ClearAllElementClone();
        scene.H().Frames(2);
    }
}

TEST(AlchemyMerge, TheSeventhMissInARowOpensTheHintPopupAndStartsTheCountAgain) {
    AlchemyScene scene;
    ASSERT_TRUE(scene.MergeFromMenu(kAir, kEarth));  // Dust
    // One Dust serves as the target for every miss, since a refused merge leaves it in place.
    ASSERT_TRUE(scene.DragOut(kDust, kBenchLeft));
    for (int miss = 1; miss <= 8; ++miss) {
        // Dust + Water makes nothing.
        ASSERT_TRUE(scene.DragOnto(kWater, kDust));
        // The count runs 1 to 6, falls to 0 on the seventh miss as the popup opens, and is 1 again
        // after the eighth: 7 % 7 = 0, 8 % 7 = 1.
        EXPECT_EQ(scene.Game().numberOfFailedMerges, miss % 7) << "after miss " << miss;
        scene.H().Wait(0.4);
        EXPECT_EQ(scene.IsOpen("PopupHint"), miss == 7) << "after miss " << miss;
        if (miss == 7) {
            // It opens asking; the player may just close it.
            EXPECT_EQ(scene.Text("AlchemyCanvas/PopupHint/Card/Title"), "NEED A HINT?");
            ASSERT_TRUE(scene.H().Tap("AlchemyCanvas/PopupHint/Card/Close"));
            scene.H().Wait(0.4);
            EXPECT_FALSE(scene.IsOpen("PopupHint"));
        }
        // Exactly one Water also proves that the one from the previous round was taken away;
        // otherwise the list would grow with each miss.
        ASSERT_EQ(OnWorkspace(scene), (std::vector<TypeElement>{kDust, kWater}));
        // The refused Water goes back into the menu's keeping.
        ASSERT_TRUE(scene.H().Drag(scene.WorkspaceElement(kWater), scene.SlotElement(kAir)));
    }
    // A success starts the count again too.
    ASSERT_TRUE(scene.DragOnto(kWater, kDust));
    ASSERT_TRUE(scene.H().Drag(scene.WorkspaceElement(kWater), scene.SlotElement(kAir)));
    // On the right, because Dust still occupies the left of the bench.
    ASSERT_TRUE(scene.DragOut(kFire, kBenchRight));
    ASSERT_TRUE(scene.DragOnto(kFire, kFire));
    // The eighth miss left the count at 1 and the ninth made it 2, so a zero here can only come
    // from the success.
    EXPECT_EQ(scene.Game().numberOfFailedMerges, 0);
}

TEST(AlchemyMerge, TwoMergesHalfASecondApartAnnounceOnlyTheSecondButBothCount) {
    AlchemyScene scene;
    ASSERT_TRUE(scene.DragOut(kAir, kBenchLeft));
    // Both targets are laid out before the first drop. Dragging Fire out between the merges would
    // lengthen the gap, and the first announcement might then open before the second merge.
    ASSERT_TRUE(scene.DragOut(kFire, kBenchRight));
    ASSERT_TRUE(scene.DragOnto(kEarth, kAir));  // Dust
    // Comes inside the 0.8 s the Dust announcement is waiting, so Energy takes its place.
    ASSERT_TRUE(scene.DragOnto(kFire, kFire));  // Energy, about 0.35 s later
    EXPECT_EQ(scene.Datas().dataMergeSuccessfully.typeElements, (std::vector<TypeElement>{kDust, kEnergy}));
    scene.H().Wait(1.0);
    ASSERT_TRUE(scene.IsOpen("PopupNewElement"));
    EXPECT_EQ(scene.Text("AlchemyCanvas/PopupNewElement/Card/Name"), "Energy");
    // One announcement gives one step on the bar, although typeElements recorded both merges.
    EXPECT_EQ(scene.Game().SuccessfulMergeElement->acountItemElement, 1);
}

// --- Double taps ---------------------------------------------------------------------------------

struct TapCase {
    // Used as the test's name suffix, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    int taps;
    // Seconds waited before each tap after the first; a single tap never uses it.
    double gap;
    // Each tap that follows another closely enough makes one copy, so three quick taps make two:
    // the second tap pairs with the first and the third with the second.
    int copies;
};

class DoubleTap : public testing::TestWithParam<TapCase> {};

TEST_P(DoubleTap, CopiesWhenTapsComeWithinAFifthOfASecond) {
    const TapCase& c = GetParam();
    AlchemyScene scene;
    const std::string fire = scene.SlotElement(kFire);
    for (int i = 0; i < c.taps; ++i) {
        // Waiting only between taps keeps the gap the one thing that decides: 0.05 s is inside the
        // 0.2 s window, 0.3 s outside it.
        if (i > 0) scene.H().Wait(c.gap);
        ASSERT_TRUE(scene.H().Tap(fire));
    }
    scene.H().Frames(20);
    // The parentheses pick the constructor that repeats a value: `copies` times Fire, and an empty
    // list for zero copies.
    EXPECT_EQ(OnWorkspace(scene), std::vector<TypeElement>(static_cast<std::size_t>(c.copies), kFire));
    // The menu keeps its Fire.
    EXPECT_EQ(Menu(scene), (std::vector<TypeElement>{kAir, kEarth, kFire, kWater}));
}

INSTANTIATE_TEST_SUITE_P(AlchemyDoubleTap, DoubleTap,
                         testing::Values(TapCase{"two_quick_taps", 2, 0.05, 1}, TapCase{"three_quick_taps", 3, 0.05, 2},
                                         TapCase{"two_slow_taps", 2, 0.3, 0}, TapCase{"one_tap", 1, 0, 0}),
                         [](const testing::TestParamInfo<TapCase>& param) { return std::string(param.param.name); });

// The icons are drawn smaller than a fingertip: a press at the edge of the 144-unit touch square,
// off the icon itself, still picks the element up, in the menu and on the workspace.
TEST(AlchemyTouch, AnElementIsCaughtAtTheEdgeOfItsTouchSquareNotOnlyOnItsIcon) {
    AlchemyScene scene;  // 540 pixels wide: half a canvas unit per pixel
    // In pixels this is 64 * 0.5 = 32, between the icon's edge at 28 (56 units) and the edge of
    // the touch square at 36 (72 units).
    constexpr float kOffIcon = 64 * 0.5f;  // 64 units from the centre: past the icon's 56, inside 72
    auto pointOf = [&scene](const std::string& path) {
        // A path with no screen point gives -1, -1, which the check on slot.x below turns into a
        // failure instead of a press at a meaningless place.
        return scene.H().Auto().ScreenPointOf(path).value_or(engine::Vec2{-1, -1});
    };
    const engine::Vec2 slot = pointOf(scene.SlotElement(kEarth));
    ASSERT_GE(slot.x, 0);
    // DragBetween takes screen pixels, not canvas units like kBenchLeft, so the target is given in
    // pixels too.
    scene.H().Auto().DragBetween({slot.x + kOffIcon, slot.y}, {270, 650});
    scene.H().Wait(0.3);
    ASSERT_EQ(OnWorkspace(scene), std::vector<TypeElement>{kEarth}) << "the press beside the icon missed it";

    const engine::Vec2 out = pointOf(scene.WorkspaceElement(kEarth));
    // This time the press is off the icon vertically, so between them the two drags try a side and
    // an end of the square. It finishes 150 pixels to the right, and only the sideways travel is
    // measured.
    scene.H().Auto().DragBetween({out.x, out.y + kOffIcon}, {out.x + 150, out.y});
    scene.H().Wait(0.3);
    const engine::Vec2 moved = pointOf(scene.WorkspaceElement(kEarth));
    // It follows the finger (less the few pixels a drag takes to start).
    EXPECT_GT(moved.x - out.x, 100) << "the press under the icon missed it";
}

TEST(AlchemyDoubleTap, ACopyOfAWorkspaceElementLandsBesideItCoveringNothing) {
    AlchemyScene scene;
    ASSERT_TRUE(scene.DragOut(kWater, kBenchLeft));
    // The release that ends a drag counts as a tap too; let it pass out of the window.
    scene.H().Wait(0.3);
    // Taken while there is a single Water, so both taps are aimed at the original.
    const std::string water = scene.WorkspaceElement(kWater);
    const engine::Vec3 first = scene.Game().ElementsOnWorkspace().front()->Owner().Transform().LocalPosition();
    ASSERT_TRUE(scene.H().Tap(water));
    scene.H().Wait(0.05);
    ASSERT_TRUE(scene.H().Tap(water));
    scene.H().Frames(20);
    ASSERT_EQ(scene.WorkspaceCount(), 2);
    // New elements join the end of the list, so back() is the copy and front() is still the
    // original.
    const engine::Vec3 copy = scene.Game().ElementsOnWorkspace().back()->Owner().Transform().LocalPosition();
    // 50 units to the right (the left half of the screen) is where the search starts; the copy
    // goes on from there just far enough to hide nothing of the original.
    EXPECT_GT(copy.x, first.x + 50);
    // An upper limit, so that a copy thrown to the far side of the bench would fail although it
    // hides nothing.
    EXPECT_LT(std::hypot(copy.x - first.x, copy.y - first.y), 260.0f);
    EXPECT_EQ(scene.HiddenElements(), std::vector<std::string>{});
}

// --- The side menu -------------------------------------------------------------------------------

TEST(AlchemyMenu, TheThirteenthElementOpensASecondPageAndTakingItOutClosesIt) {
    AlchemyScene scene;
    EXPECT_EQ(scene.Text("AlchemyCanvas/Game/GamePlay/Menu/Counter"), "4/111");
    FillMenu(scene, 12);
    // Twelve slots fill a page exactly, so 12 elements still make one page and the thirteenth
    // needs a second. Each page has its own toggle, and the two counts must move together.
    EXPECT_EQ(scene.Game().ScrollSnap()->PageCount(), 1);
    EXPECT_EQ(scene.Game().listToggle.size(), 1u);
    FillMenu(scene, 13);
    EXPECT_EQ(scene.Game().ScrollSnap()->PageCount(), 2);
    EXPECT_EQ(scene.Game().listToggle.size(), 2u);
    EXPECT_EQ(scene.Text("AlchemyCanvas/Game/GamePlay/Menu/Counter"), "13/111");

    // The last slot is the only one on the second page, so removing it leaves that page empty.
    const TypeElement thirteenth = Menu(scene).back();
    scene.Game().RemoveElementInMenu(thirteenth);
    scene.H().Frames(2);
    EXPECT_EQ(scene.Game().ScrollSnap()->PageCount(), 1);
    EXPECT_EQ(scene.Game().listToggle.size(), 1u);
    EXPECT_EQ(scene.Game().acountElemntMenu, 12);
    EXPECT_EQ(scene.Text("AlchemyCanvas/Game/GamePlay/Menu/Counter"), "12/111");
    // Removal must reach the menu's data as well as its slots.
    EXPECT_FALSE(scene.Datas().datasElementInMenu.Datas.Contains(thirteenth));
    // Adding an element already in the menu changes nothing.
    scene.Game().AddElementInMenu(kAir);
    EXPECT_EQ(scene.Game().acountElemntMenu, 12);
}

TEST(AlchemyMenu, TakingOutAnElementOfTheFirstPageClosesTheGapAcrossThreePages) {
    AlchemyScene scene;
    FillMenu(scene, 30);
    std::vector<TypeElement> expected = Menu(scene);
    // Index 2 is Fire, after Air and Earth. The expected order is worked out before the removal,
    // so the menu is not compared with itself.
    expected.erase(expected.begin() + 2);
    // Through the library, as a player takes Fire out of the menu.
    ASSERT_TRUE(scene.H().Tap("AlchemyCanvas/Game/GamePlay/Library"));
    scene.H().Frames(3);
    ASSERT_TRUE(scene.H().Tap("AlchemyCanvas/Game/PanelHome/AllPage/Grid/Fire/Back/RemoveFromMenu"));
    scene.H().Frames(3);

    EXPECT_EQ(Menu(scene), expected);
    ASSERT_EQ(scene.Game().listContent.size(), 3u);
    // 30 less one is 29 = 12 + 12 + 5. The gap on the first page is filled from the second and the
    // second's from the third, so only the last page gets shorter.
    const std::size_t expectedSizes[] = {12, 12, 5};
    for (std::size_t page = 0; page < 3; ++page) {
        engine::GameObject* object = scene.Game().listContent[page].Get();
        std::vector<TypeElement> onPage;
        for (const auto& child : object->Children()) {
            // Children without an ElementHolder, or switched off, are not slots in use and would
            // upset the count.
            if (auto* holder = child->GetComponent<Little::ElementHolder>(); holder && child->ActiveSelf())
                onPage.push_back(holder->m_Data->TypeElement);
        }
        ASSERT_EQ(onPage.size(), expectedSizes[page]) << "page " << page;
        // Page n starts at entry 12 * n of the menu: the third page's five slots are compared with
        // entries 24 to 28.
        EXPECT_TRUE(std::equal(onPage.begin(), onPage.end(), expected.begin() + static_cast<long>(12 * page)))
            << "page " << page << " holds the slots in menu order";
    }
    EXPECT_EQ(scene.Text("AlchemyCanvas/Game/GamePlay/Menu/Counter"), "29/111");
    // The card now offers to add Fire back.
    EXPECT_TRUE(Shown(scene, "AlchemyCanvas/Game/PanelHome/AllPage/Grid/Fire/Back/AddToMenu"));
}

TEST(AlchemyMenu, AQuickSidewaysFlickTurnsThePageButNotPastTheEnds) {
    AlchemyScene scene;
    FillMenu(scene, 14);
    engine::Automation& automation = scene.H().Auto();
    // A flick on an element: sideways, quick, from the middle of its slot.
    auto flick = [&](TypeElement type, float dx) {
        const engine::Vec2 from = *automation.ScreenPointOf(scene.SlotElement(type));
        // A tenth of a second for 150 pixels makes this a flick; the same direction done slowly
        // lifts the element instead.
        automation.DragBetween(from, {from.x + dx, from.y}, 0.1);
        // Lets the page finish sliding, since both the checks and the next flick need it at rest.
        scene.H().Wait(0.6);
    };
    // The fourteenth element is the second slot of the second page, so it can be flicked only
    // while that page is showing. The steps below follow from this: Air and Earth are used on the
    // first page, this one on the second.
    const TypeElement last = Menu(scene).back();
    struct Step {
        TypeElement element;
        float dx;
        int page;
    };
    // Right on the first page and left on the last have nowhere to go; the others turn.
    for (const Step& step : {Step{kAir, 150, 0}, Step{kEarth, -150, 1}, Step{last, -150, 1}, Step{last, 150, 0}}) {
        flick(step.element, step.dx);
        EXPECT_EQ(scene.Game().ScrollSnap()->CurrentPage(), step.page);
        // The page the scroller has chosen and the page actually in the middle must agree once the
        // slide is over.
        EXPECT_EQ(scene.Game().ScrollSnap()->CenteredPage(), step.page);
    }
    // Whichever way, the flicked elements left their slots and none is left lying about.
    EXPECT_EQ(scene.WorkspaceCount(), 0);
    // A flick that starts on an element must not cost the menu that element.
    EXPECT_EQ(Menu(scene).size(), 14u);
}

TEST(AlchemyMenu, ASlowDragLiftsAnElementEvenWhenItGoesSideways) {
    AlchemyScene scene;
    FillMenu(scene, 14);
    engine::Automation& automation = scene.H().Auto();
    // A first move under 20 pixels is no flick, whatever its direction.
    const engine::Vec2 from = *automation.ScreenPointOf(scene.SlotElement(kFire));
    // The bench position is in canvas units, while the drag below takes pixels.
    const engine::Vec2 bench = scene.H().Ui().CanvasToScreen(kBenchLeft);
    // 300 pixels over a whole second keeps each move small, so the first one stays under the
    // 20-pixel limit.
    automation.DragBetween(from, {from.x - 300, from.y}, 1.0);
    automation.DragBetween({from.x - 300, from.y}, bench, 0.3);
    // The drag went twice as far left as the 150 pixels that turn the page when flicked, yet the
    // page has not moved.
    EXPECT_EQ(scene.Game().ScrollSnap()->CurrentPage(), 0);
}

TEST(AlchemyMenu, AWorkspaceElementDroppedOntoTheMenuIsTakenAway) {
    AlchemyScene scene;
    ASSERT_TRUE(scene.DragOut(kWater, kBenchLeft));
    ASSERT_EQ(scene.WorkspaceCount(), 1);
    // The Air slot only serves as a spot inside the menu; no merge of Water with Air is expected
    // from it.
    ASSERT_TRUE(scene.H().Drag(scene.WorkspaceElement(kWater), scene.SlotElement(kAir)));
    scene.H().Frames(2);
    EXPECT_EQ(scene.WorkspaceCount(), 0);
}

// --- Levels and progress -------------------------------------------------------------------------

// Three new finds from the basics, the level's three merges; the third's new-element popup is
// left open.
void MakeTheThreeFindsOfLevelOne(AlchemyScene& scene) {
    // An ASSERT here returns from this helper only, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_TRUE(scene.MergeFromMenu(kAir, kEarth));
    ASSERT_TRUE(scene.MergeFromMenu(kFire, kFire));
    // Done by hand instead of through MergeFromMenu, so that nothing confirms the popup of this
    // last find.
    ASSERT_TRUE(scene.DragOut(kEarth, kBenchLeft));
    ASSERT_TRUE(scene.DragOnto(kEarth, kEarth));
    scene.H().Wait(1.0);
}

TEST(AlchemyLevels, TheThirdConfirmedMergeCompletesTheLevel) {
    AlchemyScene scene;
    ASSERT_NO_FATAL_FAILURE(MakeTheThreeFindsOfLevelOne(scene));
    // The bar is already full at the third announcement, but the level changes only once that
    // popup is confirmed.
    EXPECT_EQ(scene.Game().SuccessfulMergeElement->acountItemElement, 3);
    ASSERT_TRUE(scene.H().Tap(kOkay));
    scene.H().Wait(0.8);
    ASSERT_TRUE(scene.IsOpen("PopoupCompleted"));
    EXPECT_EQ(scene.Text("AlchemyCanvas/PopoupCompleted/Card/Level"), "Level 1");
    // The popup names the level just finished while the bar already shows the next one.
    EXPECT_EQ(scene.Text("AlchemyCanvas/Game/GamePlay/TopBar/LevelBar/Level"), "Level 2");
    EXPECT_EQ(scene.Game().SuccessfulMergeElement->acountItemElement, 0);
    EXPECT_TRUE(scene.Datas().dataMergeSuccessfully.typeElements.empty());
    EXPECT_EQ(scene.Datas().dataMergeSuccessfully.Level, 2);
    ASSERT_TRUE(scene.H().Tap("AlchemyCanvas/PopoupCompleted/Card/Continue"));
    scene.H().Wait(0.5);
    EXPECT_FALSE(scene.IsOpen("PopoupCompleted"));
}

TEST(AlchemyLevels, LeavingBeforeTheThirdConfirmationRaisesTheLevelSilentlyAtTheNextStart) {
    AlchemyScene scene;
    ASSERT_NO_FATAL_FAILURE(MakeTheThreeFindsOfLevelOne(scene));
    ASSERT_TRUE(scene.IsOpen("PopupNewElement"));

    // Restarts with the third find announced but not confirmed, the state in which the merges are
    // counted and the level has not yet risen.
    scene.Restart();
    EXPECT_EQ(scene.Game().SuccessfulMergeElement->Level, 2);
    EXPECT_EQ(scene.Text("AlchemyCanvas/Game/GamePlay/TopBar/LevelBar/Level"), "Level 2");
    EXPECT_EQ(scene.Game().SuccessfulMergeElement->acountItemElement, 0);
    // The level went up during the start itself, so neither its popup nor the one left open may
    // appear.
    EXPECT_FALSE(scene.IsOpen("PopoupCompleted"));
    EXPECT_FALSE(scene.IsOpen("PopupNewElement"));
    // And everything found is still there.
    EXPECT_EQ(Menu(scene), (std::vector<TypeElement>{kAir, kEarth, kFire, kWater, kDust, kEnergy, kLand}));
}

TEST(AlchemyProgress, ACountedMergeReachesTheStoreWithinASecondWithoutAPause) {
    AlchemyScene scene;
    ASSERT_TRUE(scene.DragOut(kAir, kBenchLeft));
    ASSERT_TRUE(scene.DragOnto(kEarth, kAir));
    // Nothing is written at the drop itself, so the record found after the wait comes from the
    // delayed save.
    EXPECT_FALSE(scene.Store().KeyExists(KeyES3Manager::Little_KeyDataUser));
    scene.H().Wait(1.1);
    nlohmann::ordered_json stored;
    ASSERT_TRUE(scene.Store().LoadJson(KeyES3Manager::Little_KeyDataUser, stored));
    // Searches the whole text, so the check does not depend on where in the record the element is
    // kept.
    EXPECT_TRUE(stored.dump().find("Tier01_T01_Dust") != std::string::npos);
    ASSERT_TRUE(scene.Store().LoadJson(KeyES3Manager::Little_KeyDataMergeSuccessfully, stored));
    EXPECT_EQ(stored["typeElements"], nlohmann::ordered_json::array({"Tier01_T01_Dust"}));
    // One merge changes three records: the discoveries, the level's merges and the menu. All must
    // be in the store, or a restart would find them disagreeing.
    ASSERT_TRUE(scene.Store().LoadJson(KeyES3Manager::KeyDataElementMenu, stored));
    EXPECT_NE(stored.dump().find("Tier01_T01_Dust"), std::string::npos);
}

// --- Library and favourites ----------------------------------------------------------------------

const std::string kLibrary = "AlchemyCanvas/Game/PanelHome";

TEST(AlchemyLibrary, ANewPlayerSeesTheFourBasicsAndAFindAddsACardWithABalloon) {
    AlchemyScene scene;
    EXPECT_EQ(scene.Text(kLibrary + "/CountAll"), "4/112");
    EXPECT_EQ(scene.Text(kLibrary + "/CountFavorites"), "0/112");
    std::vector<std::string> names;
    for (const auto& child : scene.H().Find(kLibrary + "/AllPage/Grid")->Children()) names.push_back(child->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Air", "Earth", "Fire", "Water"}));

    ASSERT_TRUE(scene.MergeFromMenu(kAir, kEarth));
    // Checked for null first, because Shown also gives false for a null pointer and the later
    // check that the balloon is gone would then pass for nothing.
    engine::GameObject* balloon = scene.H().Find(kLibrary + "/AllPage/Grid/Dust/Back/RedBalloon");
    ASSERT_NE(balloon, nullptr);
    EXPECT_TRUE(Shown(balloon));
    EXPECT_EQ(scene.Text(kLibrary + "/CountAll"), "5/112");
    ASSERT_TRUE(scene.H().Tap("AlchemyCanvas/Game/GamePlay/Library"));
    scene.H().Frames(3);
    // The two balloons go at different times: the button's when the library opens, the card's only
    // after the player has gone back to the game.
    EXPECT_FALSE(Shown(scene.Game().balloonRedBtnMenu.Get()));
    ASSERT_TRUE(scene.H().Tap(kLibrary + "/Play"));
    scene.H().Frames(3);
    EXPECT_FALSE(Shown(balloon));
    EXPECT_TRUE(scene.Game().Owner().ActiveInHierarchy());
}

TEST(AlchemyLibrary, MarkingAndUnmarkingAFavouriteRoundTripsItsCounterAndReusesThePooledCard) {
    AlchemyScene scene;
    ASSERT_TRUE(scene.H().Tap("AlchemyCanvas/Game/GamePlay/Library"));
    scene.H().Frames(3);
    const std::string info = "AlchemyCanvas/PopupInfomationElement/Card/";
    // A failed ASSERT in here leaves the lambda only; the test itself carries on.
    auto openWater = [&] {
        ASSERT_TRUE(scene.H().Tap(kLibrary + "/AllPage/Grid/Water/Back"));
        scene.H().Wait(0.4);
        ASSERT_TRUE(scene.IsOpen("PopupInfomationElement"));
    };
    openWater();
    EXPECT_EQ(scene.Text(info + "Name"), "Water");
    ASSERT_TRUE(scene.H().Tap(info + "Favorite"));
    scene.H().Frames(2);
    EXPECT_EQ(scene.Text(kLibrary + "/CountFavorites"), "1/112");
    engine::GameObject* card = scene.H().Find(kLibrary + "/FavoritesPage/Grid/Water");
    ASSERT_NE(card, nullptr);
    // The id is kept so that the card seen after unmarking and marking again can be recognised as
    // the same object.
    const engine::ObjectId firstCopy = card->Id();
    // The popup now offers to unmark.
    EXPECT_TRUE(Shown(scene, info + "RemoveFavorite"));
    ASSERT_TRUE(scene.H().Tap(info + "RemoveFavorite"));
    scene.H().Frames(2);
    EXPECT_EQ(scene.Text(kLibrary + "/CountFavorites"), "0/112");
    EXPECT_FALSE(scene.Datas().listElementInFavorite.Datas.Contains(kWater));
    ASSERT_TRUE(scene.H().Tap(info + "Favorite"));
    scene.H().Frames(2);
    EXPECT_EQ(scene.Text(kLibrary + "/CountFavorites"), "1/112");
    card = scene.H().Find(kLibrary + "/FavoritesPage/Grid/Water");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->Id(), firstCopy) << "the card came back from the pool";
    // One child shows that the old card was reused and no second one was added beside it.
    EXPECT_EQ(scene.H().Find(kLibrary + "/FavoritesPage/Grid")->ChildCount(), 1u);
}

TEST(AlchemyLibrary, TakingOutAndAddingBackFromTheInformationPopupUpdatesBothPages) {
    AlchemyScene scene;
    // Put straight into the data, so the library builds its favourites page with Water on it at
    // the restart.
    scene.Datas().listElementInFavorite.Datas.Insert(kWater, kWater);
    scene.Restart();
    ASSERT_TRUE(scene.H().Tap("AlchemyCanvas/Game/GamePlay/Library"));
    scene.H().Frames(3);
    ASSERT_TRUE(scene.H().Tap("AlchemyCanvas/Game/PanelHome/TabFavorites"));
    scene.H().Frames(3);
    EXPECT_EQ(scene.Text(kLibrary + "/CountFavorites"), "1/112");
    // The button tapped belongs to the favourites card; the checks that follow look at the card on
    // the other page, which has to change with it.
    ASSERT_TRUE(scene.H().Tap(kLibrary + "/FavoritesPage/Grid/Water/Back/RemoveFromMenu")) << scene.H().Auto().LastError();
    scene.H().Frames(3);
    EXPECT_EQ(Menu(scene), (std::vector<TypeElement>{kAir, kEarth, kFire}));
    EXPECT_TRUE(Shown(scene, kLibrary + "/AllPage/Grid/Water/Back/AddToMenu"));
    ASSERT_TRUE(scene.H().Tap(kLibrary + "/FavoritesPage/Grid/Water/Back/AddToMenu"));
    scene.H().Frames(3);
    // A returned element goes to the end of the menu, which for Water is also where it was before.
    EXPECT_EQ(Menu(scene), (std::vector<TypeElement>{kAir, kEarth, kFire, kWater}));
    EXPECT_TRUE(Shown(scene, kLibrary + "/AllPage/Grid/Water/Back/RemoveFromMenu"));
    EXPECT_EQ(scene.Text("KitLayer/Toast/Label"), "WATER was added to menu");
}

void PopupPages(AlchemyScene& scene, const std::string& info, const std::string& card, std::size_t pages) {
    // Reaches the popup object itself, since its page and toggle lists cannot be read through
    // scene paths.
    Little::PopupInfomationElement* popup = Little::PanelHomeController::Instance->popupInfomationElement.Get();
    ASSERT_TRUE(scene.IsOpen("PopupInfomationElement")) << card;
    EXPECT_EQ(scene.Text(info + "Name"), card);
    // Recipe pages, toggles and scroller pages are counted separately and must agree; a leftover
    // from the card shown before would appear here.
    EXPECT_EQ(popup->listItemRecpe.size(), pages) << card;
    EXPECT_EQ(popup->listToggle.size(), pages) << card;
    EXPECT_EQ(static_cast<std::size_t>(popup->scrollSnap->PageCount()), pages) << card;
    // With no page or just one there is nothing to scroll, so the scroll view is hidden.
    EXPECT_EQ(Shown(popup->uiScrollView.Get()), pages > 1) << card;
    if (card == "Continent") {
        // Pages follow recipe order: Land + Land is the first page and Land + Earth the second.
        EXPECT_EQ(scene.Text(info + "Recipes/Content/RecipePage[0]/Body/Name1"), "Land");
        EXPECT_EQ(scene.Text(info + "Recipes/Content/RecipePage[0]/Body/Name2"), "Land");
        EXPECT_EQ(scene.Text(info + "Recipes/Content/RecipePage[1]/Body/Name2"), "Earth");
    }
}

TEST(AlchemyPopups, TheInformationPopupShowsOnePagePerFoundRecipe) {
    AlchemyScene scene;
    // These three merges set up the page counts below: Continent found both ways has two, Land
    // made once has one, and Air, which was never made, has none.
    ASSERT_TRUE(scene.MergeFromMenu(kEarth, kEarth));
    ASSERT_TRUE(scene.MergeFromMenu(kLand, kLand));
    ASSERT_TRUE(scene.MergeFromMenu(kLand, kEarth));
    ASSERT_TRUE(scene.H().Tap("AlchemyCanvas/Game/GamePlay/Library"));
    scene.H().Frames(3);
    const std::string info = "AlchemyCanvas/PopupInfomationElement/Card/";
    struct Case {
        const char* card;
        std::size_t pages;
    };
    // Going from most pages to fewest makes the same popup drop pages between cards, down to none
    // for Air.
    for (const Case& c : {Case{"Continent", 2}, Case{"Land", 1}, Case{"Air", 0}}) {
        ASSERT_TRUE(scene.H().Tap(kLibrary + "/AllPage/Grid/" + c.card + "/Back")) << c.card;
        scene.H().Wait(0.4);
        PopupPages(scene, info, c.card, c.pages);
        ASSERT_TRUE(scene.H().Tap(info + "Close"));
        scene.H().Wait(0.4);
        EXPECT_FALSE(scene.IsOpen("PopupInfomationElement"));
    }
}

}  // namespace
