// The library's search, sort and filters, played through the real panel: taps on the chips and
// the sort button, typing into the search field, as a player does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "alchemy/LibraryQuery.h"
#include "alchemy/PrefabDatas.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/text_field.h"
#include "tests/alchemy/alchemy_fixture.h"
#include "tests/alchemy/alchemy_library_seed.h"
#include "tests/support/temp_dir.h"

namespace {

using alchemy_test::AlchemyScene;
using Little::TypeElement;

// Drives the library panel through its search field, sort button and filter chips, and compares
// the visible cards with lists worked out from the catalogue and the player's progress.
// SeededLibrary stores a player and opens the scene on that save; its Type changes the query and
// Shown reads the cards back in page order. Search text and sorting stay in force until they are
// undone, so the tests clear them between steps. The last test checks the name matching by itself,
// without a scene.
const std::string kPanel = "AlchemyCanvas/Game/PanelHome";

// A library opened on a player seeded with `count` discoveries.
struct SeededLibrary {
    explicit SeededLibrary(int count) {
        const Little::ElementDataAll catalogue = Little::LoadShippedElementDataAll();
        player = alchemy_test::SeededPlayer(catalogue, count);
        alchemy_test::StoreSeededPlayer(dir / "data", player);
        AlchemyScene::Options options = AlchemyScene::OnFolder(dir / "data");
        options.pressPlay = false;  // a returning player lands in the library
        scene = std::make_unique<AlchemyScene>(options);
    }
    // Names of the cards the page shows, top-left first.
    std::vector<std::string> Shown(const std::string& page = "AllPage") const {
        // Cards that a search or filter leaves out can stay in the grid switched off, so only
        // active ones are taken. The order of the children is what the sorting test compares.
        std::vector<std::string> names;
        for (const auto& child : scene->H().Find(kPanel + "/" + page + "/Grid")->Children()) {
            if (child->ActiveSelf()) names.push_back(child->Name());
        }
        return names;
    }
    // Adds to the text already there: "s" followed by "o" searches for "so". Two frames then let
    // the page follow. A failed ASSERT leaves only this method, and the test goes on.
    void Type(const std::string& text) {
        ASSERT_TRUE(scene->H().Auto().Type(kPanel + "/Search", text)) << scene->H().Auto().LastError();
        scene->H().Frames(2);
    }

    // Comes before the scene so that it is destroyed after it.
    test_support::TempDir dir{"library"};
    Little::DataUser player;
    std::unique_ptr<AlchemyScene> scene;
};

std::string NameOf(const Little::ElementDataAll& catalogue, TypeElement type) {
    const Little::ElementData* entry = catalogue.Datas.Find(type);
    return entry ? entry->name : std::string("?");
}

// A recipe without a flag in the player's progress counts as not found.
bool RecipeFound(const Little::DataUser& player, TypeElement result, std::size_t index) {
    const Little::UserRecipesData* progress = player.DataRecipes.Find(result);
    return progress && index < progress->ListIsRecipes.size() && progress->ListIsRecipes[index];
}

// Goes byte by byte, so it is meant for plain letters. The cast is needed because tolower is
// undefined for a negative char.
std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Names (of what the player found) with a word that starts with `start`, in discovery order:
// worked out here from the names alone.
std::vector<std::string> NamesWithWordStarting(const AlchemyScene& scene, const std::string& start) {
    std::vector<std::string> names;
    for (const auto& [type, value] : scene.Datas().dataUser.AllElements) {
        const std::string name = NameOf(scene.Catalogue(), type);
        const std::string lower = Lower(name);
        for (std::size_t at = 0; at < lower.size(); ++at) {
            // A word starts at 0 or after a space. "sys" matches "solar system" at 6, since the
            // character at 5 is a space. The start has to be given in lower case, as only the name
            // is lowered.
            if ((at == 0 || lower[at - 1] == ' ') && lower.compare(at, start.size(), start) == 0) {
                names.push_back(name);
                // A name with two matching words is listed once: "s" fits both words of Solar
                // System.
                break;
            }
        }
    }
    return names;
}

TEST(AlchemyLibrarySearch, TypingNarrowsTheCardsWhateverTheCaseAndAccentsAndClearingBringsThemBack) {
    SeededLibrary library(Little::kElementCount);
    AlchemyScene& scene = *library.scene;
    ASSERT_EQ(library.Shown().size(), 112u);
    EXPECT_EQ(scene.Text(kPanel + "/ShownAll"), "112 shown");
    // The counter gives progress and not the number of visible cards, so it is a different text
    // from ShownAll.
    EXPECT_EQ(scene.Text(kPanel + "/CountAll"), "112/112") << "the counter stays as it was";

    library.Type("s");
    const std::vector<std::string> s = NamesWithWordStarting(scene, "s");
    EXPECT_EQ(library.Shown(), s);
    // The field now holds "so", not "o".
    library.Type("o");
    const std::vector<std::string> so = NamesWithWordStarting(scene, "so");
    EXPECT_EQ(library.Shown(), so);
    EXPECT_LT(so.size(), s.size()) << "each letter narrows";
    EXPECT_EQ(scene.Text(kPanel + "/ShownAll"), std::to_string(so.size()) + " shown");
    // Any word of a name: "sys" finds Solar System by its second word.
    ASSERT_TRUE(scene.H().Tap(kPanel + "/Search/Clear"));
    library.Type("sys");
    EXPECT_EQ(library.Shown(), std::vector<std::string>{"Solar System"});
    // Case and accents do not matter.
    ASSERT_TRUE(scene.H().Tap(kPanel + "/Search/Clear"));
    // An accented capital in each of two unfinished words: both must match, and Solar Cell is the
    // only name where they do.
    library.Type("SÓLAR C\xC3\x89");
    EXPECT_EQ(library.Shown(), std::vector<std::string>{"Solar Cell"});
    // This makes the second word "CÉx", which starts no word in any name, so the page is empty.
    library.Type("x");
    EXPECT_TRUE(library.Shown().empty());
    EXPECT_EQ(scene.Text(kPanel + "/ShownAll"), "0 shown");

    ASSERT_TRUE(scene.H().Tap(kPanel + "/Search/Clear"));
    scene.H().Frames(2);
    EXPECT_EQ(library.Shown().size(), 112u);
    EXPECT_EQ(scene.Text(kPanel + "/ShownAll"), "112 shown");
}

TEST(AlchemyLibrarySearch, SortAToZOrdersAllTheNamesAndTappingAgainGivesTheFoundOrderBack) {
    SeededLibrary library(Little::kElementCount);
    AlchemyScene& scene = *library.scene;
    const std::vector<std::string> found = library.Shown();
    ASSERT_EQ(found.size(), 112u);
    // The expected order comes from the names on the page, so the sort may neither lose nor add a
    // card.
    std::vector<std::string> expected = found;
    std::sort(expected.begin(), expected.end(),
              [](const std::string& a, const std::string& b) { return Lower(a) < Lower(b); });
    // If the two orders were equal, a sort button that did nothing would pass.
    ASSERT_NE(expected, found) << "the found order is not already A to Z";
    ASSERT_TRUE(scene.H().Tap(kPanel + "/Sort"));
    scene.H().Frames(2);
    EXPECT_EQ(library.Shown(), expected);
    EXPECT_EQ(scene.Text(kPanel + "/Sort"), "A to Z");
    // Sorted and searched at once.
    library.Type("s");
    std::vector<std::string> s = NamesWithWordStarting(scene, "s");
    std::sort(s.begin(), s.end(), [](const std::string& a, const std::string& b) { return Lower(a) < Lower(b); });
    EXPECT_EQ(library.Shown(), s);
    // The search is cleared before the sort is switched off, because the found order was taken
    // from the full page.
    ASSERT_TRUE(scene.H().Tap(kPanel + "/Search/Clear"));
    ASSERT_TRUE(scene.H().Tap(kPanel + "/Sort"));
    scene.H().Frames(2);
    EXPECT_EQ(library.Shown(), found);
}

TEST(AlchemyLibrarySearch, TheFinishedChipShowsExactlyTheElementsWithNothingLeftToFind) {
    SeededLibrary library(Little::kElementCount / 2);
    AlchemyScene& scene = *library.scene;
    const auto& catalogue = scene.Catalogue();
    const auto& player = scene.Datas().dataUser;
    ASSERT_EQ(player.AllElements.Size(), 56u);
    // Worked out from the catalogue: an element is finished when every recipe with it on
    // either side is found.
    std::set<std::string> finished;
    std::set<std::string> left;
    for (const auto& [type, value] : player.AllElements) {
        // Starts as true and is only ever taken back, so an element that no recipe uses counts as
        // finished.
        bool done = true;
        for (const auto& [result, entry] : catalogue.Datas) {
            for (std::size_t i = 0; i < entry.recipes.size(); ++i) {
                if (entry.recipes[i].id1 != type && entry.recipes[i].id2 != type) continue;
                if (!RecipeFound(player, result, i)) done = false;
            }
        }
        (done ? finished : left).insert(NameOf(catalogue, type));
    }
    // Both sets need members, or one of the chips would be tested against an empty page.
    ASSERT_FALSE(finished.empty());
    ASSERT_FALSE(left.empty());

    struct Case {
        const char* chip;
        const std::set<std::string>* expected;
    };
    // The second chip is tapped with the first still on, so this also checks that one filter
    // replaces the other.
    for (const Case& c : {Case{"FilterFinished", &finished}, Case{"FilterLeft", &left}}) {
        ASSERT_TRUE(scene.H().Tap(kPanel + "/" + c.chip));
        scene.H().Frames(2);
        const std::vector<std::string> shown = library.Shown();
        // Compared as sets, since the order of the cards is the sorting test's concern.
        EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()), *c.expected) << c.chip;
        EXPECT_EQ(scene.Text(kPanel + "/ShownAll"), std::to_string(c.expected->size()) + " shown") << c.chip;
        // Every shown card wears the mark exactly when its element is finished.
        for (const std::string& name : shown) {
            engine::GameObject* mark = scene.H().Find(kPanel + "/AllPage/Grid/" + name + "/Back/Finished");
            // A card without a mark object and a card whose mark is switched off both count as
            // unmarked.
            const bool marked = mark && mark->ActiveSelf();
            EXPECT_EQ(marked, finished.count(name) > 0) << name;
        }
    }
    ASSERT_TRUE(scene.H().Tap(kPanel + "/FilterAll"));
    scene.H().Frames(2);
    EXPECT_EQ(library.Shown().size(), 56u);
}

}  // namespace

namespace {

TEST(AlchemyLibraryQuery, AQueryMatchesTheStartOfAnyWordWhateverItsCaseAndAccents) {
    struct Case {
        const char* typed;
        const char* name;
        bool matches;
    };
    // Every typed word must start some word of the name, in any order: "bo at" fits Atomic Bomb,
    // while "atomic bomb x" fails on its last word. A blank query matches everything, and the
    // hyphen in "soup-" is ignored. The sharp s counts as "ss"; its literal is split before the
    // "e" because a hex escape would take that letter in as another digit.
    const Case cases[] = {
        {"", "Atomic Bomb", true},
        {"   ", "Atomic Bomb", true},
        {"bo", "Atomic Bomb", true},
        {"BOMB", "Atomic Bomb", true},
        {"at bo", "Atomic Bomb", true},
        {"bo at", "Atomic Bomb", true},
        {"omb", "Atomic Bomb", false},
        {"atomic bomb x", "Atomic Bomb", false},
        {"cafe", "Caf\xC3\xA9", true},
        {"CAF\xC3\x89", "cafe", true},
        {"cafe\xCC\x81", "Cafe", true},  // e + combining acute
        {"\xC3\xB1u", "Nu", true},
        {"strasse", "Stra\xC3\x9F" "e", true},
        {"pri soup", "Primordial Soup", true},
        {"soup-", "Primordial Soup", true},
        {"x", "Primordial Soup", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Little::NameQuery(c.typed).Matches(c.name), c.matches) << '"' << c.typed << "\" in " << c.name;
    }
}

}  // namespace
