// What is left to find, the tree of an element, and the pairs already tried: played through the
// real screens on the real store.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "alchemy/ElementTree.h"
#include "alchemy/GameController.h"
#include "alchemy/RecipeBook.h"
#include "alchemy/Popups.h"
#include "alchemy/PrefabDatas.h"
#include "alchemy/TriedPairs.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/ui_system.h"
#include <nlohmann/json.hpp>
#include "platform/services/save_store_records.h"
#include "tests/alchemy/alchemy_fixture.h"
#include "tests/alchemy/alchemy_library_seed.h"
#include "tests/support/temp_dir.h"

namespace {

using alchemy_test::AlchemyScene;
using Little::TypeElement;
using T = TypeElement;

// Plays the screens with simulated touches and typing, then checks what they show against answers
// worked out from the catalogue and the player's recorded progress. Seeded stores a player in a
// temporary folder before it builds the scene there, so the scene starts from that save.
// RecipeFound is the base of the expected results: UsesOf counts with it, and the tree test picks
// each element's parts with it. The tried-pair tests drag by hand through MarkWhileHovering,
// because the mark has to be read while the pointer is still down.
const std::string kPanel = "AlchemyCanvas/Game/PanelHome";
const std::string kInfo = "AlchemyCanvas/PopupInfomationElement/Card/";

// A type missing from the catalogue gives "?", so a bad lookup ends as a readable mismatch in the
// failure text and not as a null access.
std::string NameOf(const Little::ElementDataAll& catalogue, TypeElement type) {
    const Little::ElementData* entry = catalogue.Datas.Find(type);
    return entry ? entry->name : std::string("?");
}

// The index is the recipe's position in the catalogue entry of the result, so the player's flags
// must stand in the same order. No progress record, or a list too short to reach the index, counts
// as not found.
bool RecipeFound(const Little::DataUser& player, TypeElement result, std::size_t index) {
    const Little::UserRecipesData* progress = player.DataRecipes.Find(result);
    return progress && index < progress->ListIsRecipes.size() && progress->ListIsRecipes[index];
}

// Recipes with `type` on either side, and how many of them are found: counted here from the
// catalogue alone.
std::pair<int, int> UsesOf(const Little::ElementDataAll& catalogue, const Little::DataUser& player, TypeElement type) {
    int found = 0;
    int total = 0;
    for (const auto& [result, entry] : catalogue.Datas) {
        for (std::size_t i = 0; i < entry.recipes.size(); ++i) {
            // A recipe with the element on both sides, such as Fire + Fire, is still one recipe
            // and adds one to the total.
            if (entry.recipes[i].id1 != type && entry.recipes[i].id2 != type) continue;
            ++total;
            found += RecipeFound(player, result, i) ? 1 : 0;
        }
    }
    // An element that no recipe uses gives {0, 0}. Callers test found == total, so such an element
    // counts as finished.
    return {found, total};
}

// Looks at the whole chain of parents, so an active object under a hidden popup is not active
// here. A path that finds nothing gives false as well.
bool Active(AlchemyScene& scene, const std::string& path) {
    engine::GameObject* object = scene.H().Find(path);
    return object && object->ActiveInHierarchy();
}

// A scene on a folder seeded with `count` discoveries.
struct Seeded {
    // The order matters: the player is stored first and the scene is built last, on the same
    // folder. With pressPlay false the scene stays in the library, where OpenInformation needs it;
    // the hint test passes true to reach the play screen.
    Seeded(int count, bool pressPlay, int width = 540, int height = 960) {
        const Little::ElementDataAll catalogue = Little::LoadShippedElementDataAll();
        alchemy_test::StoreSeededPlayer(dir / "data", alchemy_test::SeededPlayer(catalogue, count));
        AlchemyScene::Options options = AlchemyScene::OnFolder(dir / "data");
        options.pressPlay = pressPlay;
        options.width = width;
        options.height = height;
        scene = std::make_unique<AlchemyScene>(options);
    }
    // Finds the element's card by typing its name and opens its information popup.
    bool OpenInformation(const std::string& name) {
        engine::Automation& automation = scene->H().Auto();
        // Typing adds to the text already in the field, so a second call needs the search cleared
        // first, or the two names would run together and match no card.
        if (!automation.Type(kPanel + "/Search", name)) return false;
        // The grid is given two frames to follow the new search text before the card is tapped.
        scene->H().Frames(2);
        if (!scene->H().Tap(kPanel + "/AllPage/Grid/" + name + "/Back")) return false;
        scene->H().Wait(0.5);
        return scene->IsOpen("PopupInfomationElement");
    }
    // Declared before the scene on purpose: members are destroyed in reverse order, so the scene
    // is gone before the folder it stores to.
    test_support::TempDir dir{"left"};
    std::unique_ptr<AlchemyScene> scene;
};

// --- What is left ----------------------------------------------------------------------------

TEST(AlchemyWhatIsLeft, TheInformationPopupCountsTheFoundRecipesThatUseTheElement) {
    // Half of the elements leaves the player with both kinds the test needs: some with every
    // recipe found and some with recipes still open.
    Seeded seeded(Little::kElementCount / 2, false);
    AlchemyScene& scene = *seeded.scene;
    const auto& catalogue = scene.Catalogue();
    const auto& player = scene.Datas().dataUser;
    // A basic used by many recipes, then the first finished element and the first with recipes
    // left that the seed made.
    std::vector<TypeElement> picks{T::Tier00_T01_Air};
    // One pass for each kind. The break leaves only the inner loop, so each pass adds at most one
    // element.
    for (bool wantFinished : {true, false}) {
        for (const auto& [type, value] : player.AllElements) {
            const auto [found, total] = UsesOf(catalogue, player, type);
            // Comparing the two booleans lets one condition serve both passes: 3 of 3 is taken
            // when a finished element is wanted, 1 of 3 when an unfinished one is. Air is skipped
            // because it is in the list already.
            if ((found == total) == wantFinished && type != T::Tier00_T01_Air) {
                picks.push_back(type);
                break;
            }
        }
    }
    // Fewer than three means that the seed held no element of one kind, and the loop below would
    // leave that case out unnoticed.
    ASSERT_EQ(picks.size(), 3u);
    for (TypeElement type : picks) {
        const std::string name = NameOf(catalogue, type);
        ASSERT_TRUE(seeded.OpenInformation(name)) << name;
        const auto [found, total] = UsesOf(catalogue, player, type);
        // Three wordings are expected: a total of 0 gives "Used in no recipe", 1 gives the
        // singular as in "0 of 1 recipe found", and more gives the plural as in "2 of 5 recipes
        // found".
        const std::string expected = total == 0 ? "Used in no recipe"
                                                : std::to_string(found) + " of " + std::to_string(total) +
                                                      (total == 1 ? " recipe found" : " recipes found");
        EXPECT_EQ(scene.Text(kInfo + "UsesFound"), expected) << name;
        // This also holds for an element in no recipe: 0 == 0, so its popup must show the finished
        // mark too.
        EXPECT_EQ(Active(scene, kInfo + "Finished"), found == total) << name;
        ASSERT_TRUE(scene.H().Tap(kInfo + "Close"));
        scene.H().Wait(0.4);
        // Empties the field for the next OpenInformation, whose typing would otherwise be added to
        // this name.
        ASSERT_TRUE(scene.H().Tap(kPanel + "/Search/Clear"));
    }
}

TEST(AlchemyWhatIsLeft, AMenuSlotWearsTheFinishedDotOnceNothingIsLeftWithItsElement) {
    AlchemyScene scene;
    // The dot is a sibling of the slot's element. Cutting the path at its last slash and adding
    // "/Finished" turns "Slot/Element" into "Slot/Finished".
    auto dot = [&](TypeElement type) {
        const std::string slot = scene.SlotElement(type);
        return Active(scene, slot.substr(0, slot.rfind('/')) + "/Finished");
    };
    // Checked before any progress is changed, so the later true can only come from the recipes
    // marked below.
    EXPECT_FALSE(dot(T::Tier00_T01_Air));
    // Every recipe with Air in it found (as many finds would leave it).
    auto& player = scene.Datas().dataUser;
    for (const auto& [result, entry] : scene.Catalogue().Datas) {
        for (std::size_t i = 0; i < entry.recipes.size(); ++i) {
            Little::UserRecipesData* progress = player.DataRecipes.Find(result);
            const bool withAir = entry.recipes[i].id1 == T::Tier00_T01_Air || entry.recipes[i].id2 == T::Tier00_T01_Air;
            // The flags are set in the live player data, without playing the merges. The guards
            // skip a result with no progress record or with a list that is too short.
            if (withAir && progress && i < progress->ListIsRecipes.size()) progress->ListIsRecipes[i] = true;
        }
    }
    // The menu gets two frames to take in the changed flags, since no merge took place to announce
    // them.
    scene.H().Frames(2);
    EXPECT_TRUE(dot(T::Tier00_T01_Air));
    EXPECT_FALSE(dot(T::Tier00_T02_Earth)) << "Earth still has recipes left";
}

TEST(AlchemyWhatIsLeft, AHintNeverNamesAPairWithAFinishedElement) {
    Seeded seeded(Little::kElementCount / 2, true);
    AlchemyScene& scene = *seeded.scene;
    const auto& catalogue = scene.Catalogue();
    const auto& player = scene.Datas().dataUser;
    // Kept as names and not as types, because names are what the popup shows.
    std::set<std::string> finished;
    for (const auto& [type, value] : player.AllElements) {
        const auto [found, total] = UsesOf(catalogue, player, type);
        if (found == total) finished.insert(NameOf(catalogue, type));
    }
    // With no finished element the checks in the loop would pass whatever the hints said.
    ASSERT_FALSE(finished.empty());
    const std::string popup = "AlchemyCanvas/PopupHint/Card/";
    std::set<std::string> named;
    // Several hints are asked for because one could miss the finished elements by luck. Each popup
    // is closed and given time to go before the button is tapped again.
    for (int ask = 0; ask < 8; ++ask) {
        ASSERT_TRUE(scene.H().Tap("AlchemyCanvas/Game/GamePlay/Hint/HintReady"));
        scene.H().Wait(0.5);
        const std::string first = scene.Text(popup + "Show0/Name");
        const std::string second = scene.Text(popup + "Show1/Name");
        // An empty text is not in the finished set either, so without this check a popup with no
        // name would pass.
        ASSERT_FALSE(first.empty());
        EXPECT_EQ(finished.count(first), 0u) << first << " is finished, yet a hint names it";
        EXPECT_EQ(finished.count(second), 0u) << second << " is finished, yet a hint names it";
        named.insert(scene.Text(popup + "Show2/Name"));
        scene.H().Tap(popup + "Okay");
        scene.H().Wait(0.4);
    }
    // Eight hints must give at least five different third names, so a hint that keeps repeating
    // itself fails.
    EXPECT_GT(named.size(), 4u) << "the hints went round several elements";
}

// --- The tree --------------------------------------------------------------------------------

class AlchemyTree : public testing::TestWithParam<std::pair<int, int>> {};

TEST_P(AlchemyTree, TheDeepestElementsTreeHasEveryStepDownToTheBasicsAndFitsThePage) {
    const auto [width, height] = GetParam();
    // Every element is seeded, so the deepest chain the catalogue offers to this player is
    // available, at the screen size of the parameter.
    Seeded seeded(Little::kElementCount, false, width, height);
    AlchemyScene& scene = *seeded.scene;
    const auto& catalogue = scene.Catalogue();
    const auto& player = scene.Datas().dataUser;
    // Worked out here: an element is made by its first found recipe; its depth is the longest
    // chain of such recipes down to a basic.
    auto madeOf = [&](TypeElement type) -> std::vector<TypeElement> {
        const Little::ElementData* entry = catalogue.Datas.Find(type);
        if (!entry) return {};
        for (std::size_t i = 0; i < entry->recipes.size(); ++i) {
            if (RecipeFound(player, type, i)) return {entry->recipes[i].id1, entry->recipes[i].id2};
        }
        // With no found recipe there are no parts, which gives the element depth 0, like a basic.
        return {};
    };
    std::map<TypeElement, int> depths;
    // A std::function, because the lambda has to call itself. A depth is stored only after all the
    // parts have returned, so this relies on the seeded player's found recipes holding no loop.
    std::function<int(TypeElement)> depth = [&](TypeElement type) {
        if (auto known = depths.find(type); known != depths.end()) return known->second;
        int deepest = 0;
        // A basic keeps 0. Something made of two basics gets 1 + 0 = 1, and something made of that
        // and a basic gets the larger of 1 + 1 and 1 + 0, which is 2.
        for (TypeElement part : madeOf(type)) deepest = std::max(deepest, 1 + depth(part));
        depths[type] = deepest;
        return deepest;
    };
    TypeElement deepest = T::None;
    for (const auto& [type, value] : player.AllElements) {
        // The strict comparison keeps the first of several equally deep elements, in the order of
        // AllElements.
        if (deepest == T::None || depth(type) > depth(deepest)) deepest = type;
    }
    // A shallow tree would prove little about layout, so the test asks for at least five steps
    // between the top and the basics.
    ASSERT_GE(depth(deepest), 5);
    // Every element on the way, and every "made of" line between them.
    std::set<std::string> nodes;
    std::set<std::string> lines;
    std::function<void(TypeElement)> walk = [&](TypeElement type) {
        // An element reached by a second way is not walked again. The line to it was added by the
        // caller already, so no connection is lost.
        if (!nodes.insert(NameOf(catalogue, type)).second) return;
        for (TypeElement part : madeOf(type)) {
            // This text has to match the names of the drawn line objects letter for letter, since
            // the two sets are compared below. A twin recipe such as Fire + Fire gives one line,
            // because the set drops the repeat.
            lines.insert("Line:" + NameOf(catalogue, type) + ">" + NameOf(catalogue, part));
            walk(part);
        }
    };
    walk(deepest);
    EXPECT_TRUE(std::any_of(nodes.begin(), nodes.end(), [](const std::string& n) { return n == "Air" || n == "Earth" || n == "Fire" || n == "Water"; }));

    ASSERT_TRUE(seeded.OpenInformation(NameOf(catalogue, deepest)));
    // The popup opens on the recipes; the same button switches to the tree and, at the end of the
    // test, back again.
    EXPECT_FALSE(Active(scene, kInfo + "Tree"));
    ASSERT_TRUE(scene.H().Tap(kInfo + "TreeButton"));
    scene.H().Frames(2);
    ASSERT_TRUE(Active(scene, kInfo + "Tree"));
    EXPECT_EQ(scene.Text(kInfo + "TreeButton"), "Recipes");
    engine::GameObject* content = scene.H().Find(kInfo + "Tree/View/Content");
    ASSERT_NE(content, nullptr);
    std::set<std::string> drawnNodes;
    std::set<std::string> drawnLines;
    std::map<std::string, engine::Rect> rects;
    for (const auto& child : content->Children()) {
        // rfind with position 0 can match only at the start, so this is a prefix test. Whatever is
        // not a line counts as an element, and any other child of the content would make the node
        // sets differ.
        if (child->Name().rfind("Line:", 0) == 0) {
            drawnLines.insert(child->Name());
        } else {
            drawnNodes.insert(child->Name());
            rects[child->Name()] = child->Transform().WorldRect();
        }
    }
    EXPECT_EQ(drawnNodes, nodes);
    EXPECT_EQ(drawnLines, lines);
    // Each element stands above what it is made of, the element itself on top.
    for (const std::string& line : lines) {
        const std::size_t arrow = line.find('>');
        // The 5 skips "Line:". In "Line:Ash>Smoke" the arrow is at 8, so the upper name is the
        // three letters from 5, "Ash", and the lower one starts at 9, "Smoke".
        const std::string upper = line.substr(5, arrow - 5);
        const std::string lower = line.substr(arrow + 1);
        // Here y grows upwards and is the lower edge of a rectangle. The upper cell's lower edge
        // must clear the lower cell's top edge, with less than one unit of overlap allowed for
        // rounding.
        EXPECT_GT(rects[upper].y, rects[lower].y + rects[lower].h - 1) << line;
    }
    for (const auto& [name, rect] : rects) EXPECT_LE(rect.y, rects[NameOf(catalogue, deepest)].y) << name;
    // It fits the page across, and scrolls when it is taller than the page.
    const engine::Rect page = scene.H().Find(kInfo + "Tree")->Transform().WorldRect();
    for (const auto& [name, rect] : rects) {
        EXPECT_GE(rect.x, page.x) << name;
        EXPECT_LE(rect.x + rect.w, page.x + page.w) << name;
        EXPECT_GE(rect.w, 144) << name << ": a cell narrower than a finger";
    }
    engine::GameObject* top = scene.H().Find(kInfo + "Tree/View/Content/" + NameOf(catalogue, deepest));
    ASSERT_NE(top, nullptr);
    // Its lower edge lies above the page's lower edge before anything has been scrolled.
    EXPECT_GT(top->Transform().WorldRect().y, page.y) << "the page opens on the element itself";
    ASSERT_TRUE(scene.H().Tap(kInfo + "TreeButton"));
    EXPECT_FALSE(Active(scene, kInfo + "Tree"));
}

// A small catalogue of its own: Air and Fire are basics; Smoke = Air + Fire; Ash = Smoke + Fire;
// Cloud = Air + Rain and Rain = Cloud + Air (a loop); Heat = Fire + Fire (twins).
TEST(AlchemyTreePlan, TheTreeUsesFoundRecipesShowsUnknownsAndStopsAtLoops) {
    Little::ElementDataAll catalogue;
    auto add = [&catalogue](T type, const char* name, std::vector<Little::Recipe> recipes) {
        Little::ElementData entry;
        entry.TypeElement = type;
        entry.name = name;
        entry.recipes = std::move(recipes);
        catalogue.Datas.Insert(type, entry);
    };
    // The type values serve only as keys in this catalogue. Ash is filed under Tier01_T01_Dust and
    // Rain under Tier04_T20_River, so a failure message made with TypeElementName can differ from
    // the names given here.
    const T air = T::Tier00_T01_Air, fire = T::Tier00_T03_Fire, smoke = T::Tier01_T09_Smoke, ash = T::Tier01_T01_Dust;
    const T cloud = T::Tier05_T07_Cloud, rain = T::Tier04_T20_River, heat = T::Tier02_T08_Heat;
    add(air, "Air", {});
    add(fire, "Fire", {});
    // Two recipes with different parts, so the tree reveals which one it took: the first would
    // bring in Air, the second only Fire.
    add(smoke, "Smoke", {{air, fire}, {fire, fire}});
    add(ash, "Ash", {{smoke, fire}});
    add(cloud, "Cloud", {{air, rain}});
    add(rain, "Rain", {{cloud, air}});
    add(heat, "Heat", {{fire, fire}});
    Little::DataUser player(catalogue);
    // These are known as elements, but knowing one does not mark a recipe as found. That leaves
    // Heat with no found recipe, which is what its case below needs.
    for (T known : {smoke, ash, cloud, rain, heat}) Little::AddUserElementData(player, known);
    Little::AddUserRecipesData(player, smoke, 1);  // Smoke by Fire + Fire: the recipe the tree shows

    // The row counts down from the root at 0. The parts are the expected children in order, with
    // twins given once.
    struct Expect {
        T type;
        int row;
        std::vector<T> parts;
    };
    struct Case {
        const char* what;
        T root;
        std::vector<Expect> nodes;
    };
    // An element used at several levels stands on the lowest one. Fire is part of Ash (row 0) and
    // of Smoke (row 1), so it gets row 2. Cloud needs Air and Rain, and Rain needs Cloud and Air;
    // Cloud is already above Rain, so Rain keeps only Air, and Air moves down to row 2.
    const std::vector<Case> cases = {
        {"the player's found recipe, not the catalogue's first", ash,
         {{ash, 0, {smoke, fire}}, {smoke, 1, {fire}}, {fire, 2, {}}}},
        {"no recipe found: the catalogue's first", heat, {{heat, 0, {fire}}, {fire, 1, {}}}},
        {"a loop stops where it would come back", cloud, {{cloud, 0, {air, rain}}, {air, 2, {}}, {rain, 1, {air}}}},
    };
    for (const Case& c : cases) {
        const Little::ElementTree tree = Little::BuildElementTree(catalogue, player, c.root);
        // The size is compared as well as each expected node, so an extra node cannot slip
        // through.
        ASSERT_EQ(tree.nodes.size(), c.nodes.size()) << c.what;
        for (const Expect& e : c.nodes) {
            const auto node = std::find_if(tree.nodes.begin(), tree.nodes.end(), [&e](const Little::TreeNode& n) { return n.type == e.type; });
            ASSERT_NE(node, tree.nodes.end()) << c.what;
            EXPECT_EQ(node->row, e.row) << c.what << ": " << Little::TypeElementName(e.type);
            std::vector<T> parts;
            // A node refers to its parts by their index in tree.nodes, so they are turned back
            // into types before the comparison.
            for (int part : node->parts) parts.push_back(tree.nodes[static_cast<std::size_t>(part)].type);
            EXPECT_EQ(parts, e.parts) << c.what << ": " << Little::TypeElementName(e.type);
        }
    }
    // An element on the way the player has not found shows as unknown, with nothing below it.
    Little::DataUser missing(catalogue);
    Little::AddUserElementData(missing, ash);
    // Ash's only recipe is marked as found while Smoke stays unknown, which puts the unknown
    // element in the middle of the tree.
    Little::AddUserRecipesData(missing, ash, 0);
    const Little::ElementTree tree = Little::BuildElementTree(catalogue, missing, ash);
    // Ash, Smoke and Fire. Opening Smoke by its first recipe would bring in Air as a fourth node.
    ASSERT_EQ(tree.nodes.size(), 3u);
    EXPECT_FALSE(tree.nodes[1].known);
    EXPECT_EQ(tree.nodes[1].type, smoke);
    EXPECT_TRUE(tree.nodes[1].parts.empty());
    EXPECT_TRUE(tree.nodes[2].known) << "Fire is a basic";
}

// Both sizes have the same 9:16 shape, so the layout is checked at two resolutions.
INSTANTIATE_TEST_SUITE_P(AlchemyTree, AlchemyTree, testing::Values(std::pair{540, 960}, std::pair{1080, 1920}));

// --- Pairs already tried ---------------------------------------------------------------------

// Presses the menu element of `type`, moves it over the canvas point `over` and reports whether the
// workspace element `target` shows the tried mark there, before anything is dropped; then lets
// go over an empty spot.
bool MarkWhileHovering(AlchemyScene& scene, TypeElement type, engine::Vec2 over, const std::string& target) {
    // The slot is brought into view first, because the press needs a point on the screen where it
    // can be hit.
    scene.ShowSlot(type);
    engine::UiSystem& ui = scene.H().Ui();
    const auto from = scene.H().Auto().ScreenPointOf(scene.SlotElement(type));
    if (!from) return false;
    // The caller gives a canvas point, but the pointer queue works in screen points.
    const engine::Vec2 to = ui.CanvasToScreen(over);
    ui.QueuePointerDown(*from, engine::PointerSource::Touch);
    // One frame for each event lets the press start the drag before the first move arrives.
    scene.H().Frames(1);
    for (int step = 1; step <= 10; ++step) {
        // Runs from 0.1 to 1, so the tenth move ends on the target point itself.
        const float t = static_cast<float>(step) / 10;
        ui.QueuePointerMove(*from + (to - *from) * t, engine::PointerSource::Touch);
        scene.H().Frames(1);
    }
    const bool marked = Active(scene, target + "/Tried");
    const engine::Vec2 away = ui.CanvasToScreen({540, 1050});
    ui.QueuePointerMove(away, engine::PointerSource::Touch);
    scene.H().Frames(1);
    // Read before the release: the mark has to go as soon as the element is moved away, not only
    // when it is dropped.
    const bool gone = !Active(scene, target + "/Tried");
    ui.QueuePointerUp(away, engine::PointerSource::Touch);
    scene.H().Frames(2);
    scene.H().Wait(1.0);
    // True needs both halves. A mark that never showed and a mark that stayed behind both give
    // false.
    return marked && gone;
}

TEST(AlchemyTried, ARefusedPairShowsItsTriedMarkAfterARestartAndANewPairDoesNot) {
    test_support::TempDir dir("tried");
    AlchemyScene scene(AlchemyScene::OnFolder(dir / "data"));
    // Dust from Air and Earth, then the same pair again: refused as found already.
    ASSERT_TRUE(scene.MergeFromMenu(T::Tier00_T01_Air, T::Tier00_T02_Earth));
    ASSERT_TRUE(scene.DragOut(T::Tier00_T01_Air, alchemy_test::kBenchLeft));
    scene.H().Wait(0.3);
    ASSERT_TRUE(scene.DragOnto(T::Tier00_T02_Earth, T::Tier00_T01_Air));
    scene.H().Wait(1.0);
    // Asked with Earth first here and with Air first after the restart, so both orders are
    // covered.
    EXPECT_TRUE(scene.Datas().triedPairs.Contains(T::Tier00_T02_Earth, T::Tier00_T01_Air));
    EXPECT_TRUE(MarkWhileHovering(scene, T::Tier00_T02_Earth, alchemy_test::kBenchLeft, scene.WorkspaceElement(T::Tier00_T01_Air)));

    scene.Restart();
    ASSERT_TRUE(scene.Datas().triedPairs.Contains(T::Tier00_T01_Air, T::Tier00_T02_Earth)) << "kept across the restart";
    ASSERT_TRUE(scene.DragOut(T::Tier00_T01_Air, alchemy_test::kBenchLeft));
    ASSERT_TRUE(scene.DragOut(T::Tier00_T04_Water, alchemy_test::kBenchRight));
    scene.H().Wait(0.3);
    // The paths are read after the restart and after both drags, when the elements they lead to
    // are on the workspace.
    const std::string air = scene.WorkspaceElement(T::Tier00_T01_Air);
    const std::string water = scene.WorkspaceElement(T::Tier00_T04_Water);
    struct Case {
        const char* what;
        engine::Vec2 over;
        std::string target;
        bool marked;
    };
    const Case cases[] = {
        {"Earth over Air: tried before the restart", alchemy_test::kBenchLeft, air, true},
        {"Earth over Water: never tried", alchemy_test::kBenchRight, water, false},
    };
    for (const Case& c : cases) {
        scene.H().Frames(1);
        const bool shown = MarkWhileHovering(scene, T::Tier00_T02_Earth, c.over, c.target);
        EXPECT_EQ(shown, c.marked) << c.what;
    }
    // The Parts' own records stay as they were beside the new one.
    auto stored = services::LoadRecord<Little::TriedPairs>(scene.Store(), Little::TriedPairs::kKey);
    // Read from the store and not from the running scene, so it shows that the pair was really
    // written.
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->Contains(T::Tier00_T01_Air, T::Tier00_T02_Earth));
    // Earth was held over Water above but never dropped on it, and hovering alone must not record
    // a pair.
    EXPECT_FALSE(stored->Contains(T::Tier00_T02_Earth, T::Tier00_T04_Water));
}

TEST(AlchemyTried, TheListKeepsEachPairOnceDropsTheOldestWhenFullAndReadsPastUnknownNames) {
    Little::TriedPairs tried;
    EXPECT_TRUE(tried.Remember(T::Tier00_T01_Air, T::Tier00_T03_Fire));
    EXPECT_FALSE(tried.Remember(T::Tier00_T03_Fire, T::Tier00_T01_Air)) << "either order is one pair";
    // A pair with None in it is turned down, and the result is false just as for a pair known
    // already.
    EXPECT_FALSE(tried.Remember(T::None, T::Tier00_T03_Fire));
    // Fill it past its bound: the first pairs leave, the last stay.
    std::vector<std::pair<TypeElement, TypeElement>> all;
    // Starting b at a gives each unordered pair once, twins included: 112 elements make 112 * 113
    // / 2 = 6328 pairs.
    for (int a = 0; a < Little::kElementCount; ++a) {
        for (int b = a; b < Little::kElementCount; ++b) all.emplace_back(static_cast<TypeElement>(a), static_cast<TypeElement>(b));
    }
    for (const auto& [a, b] : all) tried.Remember(a, b);
    // The list must stand at its bound exactly, so dropping removes no more than is needed.
    EXPECT_EQ(tried.pairs.size(), Little::TriedPairs::kMaxPairs);
    EXPECT_TRUE(tried.Contains(all.back().first, all.back().second));
    EXPECT_FALSE(tried.Contains(all[1].first, all[1].second));

    // One good entry, one with an unknown name and one with a single name. The single name also
    // keeps this an array: nlohmann turns a braced list into an object when every entry is a pair
    // that starts with a string.
    nlohmann::ordered_json stored = {{"pairs", {{"Tier00_T01_Air", "Tier00_T03_Fire"}, {"Tier99_Gone", "Tier00_T01_Air"}, {"Tier00_T02_Earth"}}}};
    Little::TriedPairs read;
    from_json(stored, read);
    // Only the good entry is left; a bad one is passed over without failing the whole read.
    ASSERT_EQ(read.pairs.size(), 1u);
    EXPECT_TRUE(read.Contains(T::Tier00_T03_Fire, T::Tier00_T01_Air));
    // Writing the list and reading it back must give an equal one.
    nlohmann::ordered_json again;
    to_json(again, read);
    Little::TriedPairs back;
    from_json(again, back);
    EXPECT_EQ(back, read);
}

}  // namespace
