/*
 * Checks the element names, recipe matching, player progress and level records, and how these
 * records are written to and read from JSON. Tests that need a catalogue build a fresh
 * SmallCatalogue, make a DataUser from it and change that record through free functions such as
 * AddUserRecipesData, so no state passes between tests. Two rules recur: collections keep
 * insertion order rather than enum order, and a recipe is addressed by its index within its
 * catalogue entry. Reading is strict to different degrees: a record that is no JSON object throws,
 * a damaged member or entry costs just itself, and a faulty catalogue is rejected whole.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "alchemy/DataListElementInFavorite.h"
#include "alchemy/DataListElementInMenu.h"
#include "alchemy/DataUser.h"
#include "alchemy/ElementDataAll.h"
#include "alchemy/ElementDataMergeSuccessfully.h"
#include "alchemy/Recipe.h"
#include "alchemy/RecipeBook.h"
#include "alchemy/TriedPairs.h"
#include "platform/engine/log.h"
#include "tests/content/member_damage_check.h"

namespace {

using Little::TypeElement;
// The underlying values are Air 0, Earth 1, Fire 2, Water 3, Dust 4, Energy 5, Steam 13 and
// Gunpowder 20. Sequences such as Energy, Dust or Water, Fire in the tests therefore run against
// enum order, which is how they show that insertion order is what counts.
constexpr TypeElement Air = TypeElement::Tier00_T01_Air;
constexpr TypeElement Earth = TypeElement::Tier00_T02_Earth;
constexpr TypeElement Fire = TypeElement::Tier00_T03_Fire;
constexpr TypeElement Water = TypeElement::Tier00_T04_Water;
constexpr TypeElement Dust = TypeElement::Tier01_T01_Dust;
constexpr TypeElement Energy = TypeElement::Tier01_T02_Energy;
// SmallCatalogue has no Steam entry. One test uses it as an element the record does not know,
// another appends it to the catalogue itself.
constexpr TypeElement Steam = TypeElement::Tier01_T10_Steam;
constexpr TypeElement Gunpowder = TypeElement::Tier02_T07_Gunpowder;

// The position of a recipe in the given list becomes the index that AddUserRecipesData,
// IsRecipeFound and FindRecipe use for it. The name is the enum spelling, so here it differs from
// a display name such as "Dust".
Little::ElementData Entry(TypeElement type, std::vector<Little::Recipe> recipes) {
    Little::ElementData data;
    data.TypeElement = type;
    data.name = std::string(Little::TypeElementName(type));
    data.recipes = std::move(recipes);
    return data;
}

// A small catalogue: the four basics, Dust, Energy and a Gunpowder with two recipes.
Little::ElementDataAll SmallCatalogue() {
    Little::ElementDataAll all;
    // The basics get empty recipe lists. They still count as catalogue entries, so a DataUser
    // built from this catalogue has a progress entry with no flags for each of them.
    for (TypeElement basic : {Air, Earth, Fire, Water}) all.Datas.Insert(basic, Entry(basic, {}));
    all.Datas.Insert(Dust, Entry(Dust, {{Air, Earth}}));
    all.Datas.Insert(Energy, Entry(Energy, {{Fire, Fire}}));
    // Index 0 is Dust+Energy and index 1 is Dust+Fire. The tests refer to these recipes by number
    // and take index 2 as out of range, so swapping or adding a recipe here changes what they
    // check.
    all.Datas.Insert(Gunpowder, Entry(Gunpowder, {{Dust, Energy}, {Dust, Fire}}));
    return all;
}

// Collects the keys in iteration order, so comparing the result with a vector checks order as well
// as content. It works for any container whose elements unpack into a key and a value.
template <class Map>
std::vector<TypeElement> Keys(const Map& map) {
    std::vector<TypeElement> keys;
    for (const auto& [key, value] : map) keys.push_back(key);
    return keys;
}

TEST(TypeElement, NamesFollowTheTierPatternInValueOrder) {
    // Tier<tt>_T<nn>_<Word>, ranks counted from 01 within each tier; the tier sizes fix every value.
    const std::vector<int> tier_sizes = {4, 10, 13, 12, 29, 44};
    // regex_match must cover the whole name, so a digit or underscore in the word part fails, as
    // does a tier or rank that is not two digits.
    const std::regex pattern("Tier(\\d\\d)_T(\\d\\d)_([A-Za-z]+)");
    int value = 0;
    for (int tier = 0; tier < static_cast<int>(tier_sizes.size()); ++tier) {
        // The rank restarts at 1 in each tier while value keeps counting. Tier 0 covers 0 to 3,
        // tier 1 covers 4 to 13, and Gunpowder, rank 7 of tier 2, is 4 + 10 + 7 - 1 = 20.
        for (int rank = 1; rank <= tier_sizes[static_cast<std::size_t>(tier)]; ++rank, ++value) {
            const auto type = static_cast<TypeElement>(value);
            // The name is held in a named string because the matches in parts point into it; a
            // temporary would be gone before they are read.
            const std::string name(Little::TypeElementName(type));
            std::smatch parts;
            // This has to stop the test on a mismatch: parts would be empty, and std::stoi throws
            // on an empty string.
            ASSERT_TRUE(std::regex_match(name, parts, pattern)) << value << ": " << name;
            EXPECT_EQ(std::stoi(parts[1].str()), tier) << name;
            EXPECT_EQ(std::stoi(parts[2].str()), rank) << name;
            EXPECT_EQ(Little::TypeElementFromName(name), type) << name;
            EXPECT_TRUE(Little::IsElement(type));
        }
    }
    // The sizes add up to 4 + 10 + 13 + 12 + 29 + 44 = 112. None takes the value straight after
    // the last element, so it has a name of its own yet fails IsElement, while 113 has no name at
    // all.
    EXPECT_EQ(value, Little::kElementCount);
    EXPECT_EQ(Little::TypeElementName(TypeElement::None), "None");
    EXPECT_EQ(static_cast<int>(TypeElement::None), 112);
    EXPECT_FALSE(Little::IsElement(TypeElement::None));
    EXPECT_EQ(Little::TypeElementName(static_cast<TypeElement>(113)), "");
    // The values other rules name, and the spellings that must stay as they are.
    const std::pair<TypeElement, int> named[] = {{Air, 0},  {Earth, 1},  {Fire, 2},      {Water, 3},
                                                 {Dust, 4}, {Energy, 5}, {Gunpowder, 20}};
    for (const auto& [type, expected] : named) EXPECT_EQ(static_cast<int>(type), expected);
    for (const char* name : {"Tier03_T09_sand", "Tier05_T22_Meteroid", "Tier05_T26_PrimodialSoup",
                             "Tier05_T27_Piramid", "Tier05_T32_Scissor", "Tier05_T44_Windmill"})
        EXPECT_TRUE(Little::TypeElementFromName(name)) << name;
}

// The mixed Fire cases matter most. Asking just whether both ids of Fire+Fire occur in Fire+Air
// would answer yes, so a correct comparison has to pair the ids off one to one. Checking each case
// from both sides also shows that the answer does not depend on which recipe is asked.
TEST(AlchemyRecipe, SameIgnoresOrderOnly) {
    struct Case {
        Little::Recipe a, b;
        bool same;
    };
    const Case cases[] = {
        {{Air, Earth}, {Earth, Air}, true}, {{Air, Earth}, {Air, Earth}, true},
        {{Fire, Fire}, {Fire, Fire}, true}, {{Fire, Fire}, {Fire, Air}, false},
        {{Fire, Air}, {Fire, Fire}, false}, {{Air, Earth}, {Air, Water}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.Same(c.b), c.same)
            << Little::TypeElementName(c.a.id1) << "+" << Little::TypeElementName(c.a.id2);
        EXPECT_EQ(c.b.Same(c.a), c.same);
    }
    const Little::Recipe blank;
    EXPECT_EQ(blank.id1, TypeElement::None);
    EXPECT_EQ(blank.id2, TypeElement::None);
}

// Being known and having progress are separate: the four basics are in AllElements from the start,
// while DataRecipes covers the whole catalogue with nothing found.
TEST(AlchemyDataUser, FreshRecordKnowsTheBasicsAndNoRecipe) {
    const Little::ElementDataAll all = SmallCatalogue();
    const Little::DataUser user(all);
    EXPECT_EQ(Keys(user.AllElements), (std::vector<TypeElement>{Air, Earth, Fire, Water}));
    for (const auto& [key, value] : user.AllElements) EXPECT_EQ(key, value);
    // One entry per catalogue element in catalogue order, the basics (no recipes) included.
    EXPECT_EQ(Keys(user.DataRecipes), Keys(all.Datas));
    for (const auto& [type, progress] : user.DataRecipes) {
        EXPECT_FALSE(progress.IsDone) << Little::TypeElementName(type);
        // There is one flag for each recipe, so Gunpowder starts as {false, false} and Air as an
        // empty list. Air is still not done, although an empty list has no flag left to find.
        EXPECT_EQ(progress.ListIsRecipes, std::vector<bool>(all.Datas.At(type).recipes.size(), false));
    }
    // Without a catalogue the record is empty; even the basics are missing, so the constructor
    // that takes the catalogue is what supplies them.
    EXPECT_TRUE(Little::DataUser().AllElements.Empty());
    EXPECT_TRUE(Little::DataUser().DataRecipes.Empty());
}

// Recipe 1 is found before recipe 0, so completion has to come from looking at the whole flag
// list. Setting the last position is not enough. Dust has a single recipe and is done at its first
// find.
TEST(AlchemyDataUser, OnlyTheLastMissingRecipeCompletesAnElement) {
    Little::DataUser user(SmallCatalogue());
    ASSERT_TRUE(Little::AddUserRecipesData(user, Gunpowder, 1));
    EXPECT_FALSE(user.DataRecipes.At(Gunpowder).IsDone);
    EXPECT_TRUE(Little::IsRecipeFound(user, Gunpowder, 1));
    EXPECT_FALSE(Little::IsRecipeFound(user, Gunpowder, 0));
    ASSERT_TRUE(Little::AddUserRecipesData(user, Gunpowder, 0));
    EXPECT_TRUE(user.DataRecipes.At(Gunpowder).IsDone);

    ASSERT_TRUE(Little::AddUserRecipesData(user, Dust, 0));
    EXPECT_TRUE(user.DataRecipes.At(Dust).IsDone);
}

// Gunpowder has two flags, so index 2 is the first one past the end and -1 lies before the start.
// Neither may lengthen the list, and the call for Steam may not create an entry for it; the
// comparison with the earlier copy covers both.
TEST(AlchemyDataUser, AFlagOutsideTheRecordChangesNothing) {
    Little::DataUser user(SmallCatalogue());
    const Little::DataUser before = user;
    // The capture has to exist before the calls whose messages it is meant to hold.
    engine::LogCapture log;
    EXPECT_FALSE(Little::AddUserRecipesData(user, Gunpowder, 2));
    EXPECT_FALSE(Little::AddUserRecipesData(user, Gunpowder, -1));
    EXPECT_FALSE(Little::AddUserRecipesData(user, Steam, 0));  // not in this catalogue
    EXPECT_EQ(user, before);
    EXPECT_TRUE(log.ContainsError("has no progress flag"));
}

// A removed element leaves no gap to be refilled: with Fire gone, Dust goes to the end, after
// Water. AllElements likewise keeps the order of discovery, so Energy stays ahead of Dust despite
// its higher value. Adding Air, which is already known, returns false and moves nothing.
TEST(AlchemyOrderedSets, MenuKeepsItsOrderThroughRemovalAndAddition) {
    Little::DataListElementInMenu menu;
    EXPECT_EQ(Keys(menu.Datas), (std::vector<TypeElement>{Air, Earth, Fire, Water}));
    menu.Datas.Erase(Fire);
    menu.Datas.Insert(Dust, Dust);
    EXPECT_EQ(Keys(menu.Datas), (std::vector<TypeElement>{Air, Earth, Water, Dust}));

    Little::DataUser user(SmallCatalogue());
    EXPECT_TRUE(Little::AddUserElementData(user, Energy));
    EXPECT_TRUE(Little::AddUserElementData(user, Dust));
    EXPECT_FALSE(Little::AddUserElementData(user, Air));
    EXPECT_EQ(Keys(user.AllElements), (std::vector<TypeElement>{Air, Earth, Fire, Water, Energy, Dust}));
    EXPECT_TRUE(Little::DataListElementInFavorite().Datas.Empty());
}

// FindRecipe goes through entries in insertion order and ignores the order within a pair.
// Energy+Dust also stands in the Steam entry, but Gunpowder comes earlier and wins with index 0.
// Fire+Dust gives Gunpowder's index 1, and Water+Fire gets as far as Steam.
TEST(AlchemyRecipeBook, FirstMatchInCatalogueOrderWins) {
    Little::ElementDataAll all = SmallCatalogue();
    // A later entry repeating a pair is never reached.
    all.Datas.Insert(Steam, Entry(Steam, {{Fire, Water}, {Energy, Dust}}));
    auto match = Little::FindRecipe(all, {Energy, Dust});
    ASSERT_TRUE(match);
    EXPECT_EQ(match->elementData->TypeElement, Gunpowder);
    EXPECT_EQ(match->index, 0);
    match = Little::FindRecipe(all, {Fire, Dust});
    ASSERT_TRUE(match);
    EXPECT_EQ(match->index, 1);
    match = Little::FindRecipe(all, {Water, Fire});
    ASSERT_TRUE(match);
    EXPECT_EQ(match->elementData->TypeElement, Steam);
    EXPECT_FALSE(Little::FindRecipe(all, {Water, Water}));
    EXPECT_FALSE(Little::FindRecipe(all, {}));  // entries without recipes never match a blank pair
}

// The level record is a plain list, unlike the ordered sets: making Dust twice is stored as two
// entries. SetUpDataMergeSuccessfully sets the new level number and clears the results of the
// previous one.
TEST(AlchemyLevelRecord, CountsResultsAndStartsLevelsEmpty) {
    Little::ElementDataMergeSuccessfully record;
    EXPECT_EQ(record.Level, 1);
    EXPECT_TRUE(record.typeElements.empty());
    Little::AddDataMergeSuccessfully(record, Dust);
    Little::AddDataMergeSuccessfully(record, Dust);
    EXPECT_EQ(record.typeElements, (std::vector<TypeElement>{Dust, Dust}));
    Little::SetUpDataMergeSuccessfully(record, 2);
    EXPECT_EQ(record.Level, 2);
    EXPECT_TRUE(record.typeElements.empty());
}

TEST(AlchemyRecordJson, EveryRecordReadsBackEqualInOrder) {
    Little::DataUser user(SmallCatalogue());
    Little::AddUserElementData(user, Energy);
    Little::AddUserRecipesData(user, Energy, 0);
    Little::DataListElementInMenu menu;
    // Erasing and inserting again moves Air to the end, giving Earth, Fire, Water, Air. A reader
    // that fell back to the starting menu or sorted by value would put Air first and fail the
    // comparison.
    menu.Datas.Erase(Air);
    menu.Datas.Insert(Air, Air);  // now last
    Little::DataListElementInFavorite favorites;
    // Water goes in before Fire, against enum order, so the favourites also show whether order
    // survives.
    favorites.Datas.Insert(Water, Water);
    favorites.Datas.Insert(Fire, Fire);
    Little::ElementDataMergeSuccessfully level;
    level.Level = 7;
    level.typeElements = {Energy, Dust};

    // The order of a set lives in the order of the JSON keys. ordered_json preserves it, whereas
    // the plain nlohmann::json type sorts keys by name and would lose it.
    const nlohmann::ordered_json stored_user = user;
    EXPECT_EQ(stored_user.get<Little::DataUser>(), user);
    const nlohmann::ordered_json stored_menu = menu;
    EXPECT_EQ(stored_menu.get<Little::DataListElementInMenu>(), menu);
    // A stored menu replaces the starting one; an empty one stays empty.
    EXPECT_TRUE(
        nlohmann::ordered_json::parse(R"({"Datas": {}})").get<Little::DataListElementInMenu>().Datas.Empty());
    const nlohmann::ordered_json stored_favorites = favorites;
    EXPECT_EQ(stored_favorites.get<Little::DataListElementInFavorite>(), favorites);
    const nlohmann::ordered_json stored_level = level;
    EXPECT_EQ(stored_level.get<Little::ElementDataMergeSuccessfully>(), level);
    // Readable names, in set order.
    EXPECT_EQ(stored_menu.dump(),
              R"({"Datas":{"Tier00_T02_Earth":"Tier00_T02_Earth","Tier00_T03_Fire":"Tier00_T03_Fire",)"
              R"("Tier00_T04_Water":"Tier00_T04_Water","Tier00_T01_Air":"Tier00_T01_Air"}})");
}

// Damage to the record as a whole is reported by exception, not by falling back to defaults, so a
// caller can tell an unreadable record from a fresh one. Even null counts as damage here. The
// exception is the JSON library's own type, so one handler can cover parse errors and these.
TEST(AlchemyRecordJson, ARecordThatIsNoObjectThrowsAJsonError) {
    for (const char* text : {"[]", "7", "null", R"("AllElements")"}) {
        const auto j = nlohmann::ordered_json::parse(text);
        EXPECT_THROW(j.get<Little::DataUser>(), nlohmann::ordered_json::exception) << text;
        EXPECT_THROW(j.get<Little::ElementDataMergeSuccessfully>(), nlohmann::ordered_json::exception) << text;
        EXPECT_THROW(j.get<Little::DataListElementInMenu>(), nlohmann::ordered_json::exception) << text;
        EXPECT_THROW(j.get<Little::DataListElementInFavorite>(), nlohmann::ordered_json::exception) << text;
        EXPECT_THROW(j.get<Little::TriedPairs>(), nlohmann::ordered_json::exception) << text;
    }
}

// A member of another type, or an entry that names no element, is that member's default (the entry
// left out) with one error line; every other member and entry is kept.
TEST(AlchemyRecordJson, AMemberOfTheWrongTypeIsItsDefaultAndTheRestIsKept) {
    // damaged is the stored text, expected is a sound text that should read as the same record,
    // and named is the member or key at fault.
    struct Case {
        const char* damaged;
        const char* expected;
        const char* named;
    };
    using content_test::ExpectMemberDamage;
    using Json = nlohmann::ordered_json;
    // An AllElements entry needs a key and a value that are the same element name, so Air paired
    // with Earth goes and the number 4 is refused even though it is a valid enum value. A bad
    // recipe flag is handled differently: it becomes false in place, because its position is the
    // recipe index. [true, 0, true] reads as [true, false, true]; dropping the middle would shift
    // the third recipe's flag to the second. IsDone is read as stored and not recomputed from the
    // flags.
    const Case users[] = {
        {R"({"AllElements": [], "DataRecipes": {"Tier00_T01_Air": {"IsDone": true, "ListIsRecipes": [true]}}})",
         R"({"AllElements": {}, "DataRecipes": {"Tier00_T01_Air": {"IsDone": true, "ListIsRecipes": [true]}}})",
         "AllElements"},
        {R"({"AllElements": {"Tier00_T02_Earth": "Tier00_T02_Earth"}, "DataRecipes": 3})",
         R"({"AllElements": {"Tier00_T02_Earth": "Tier00_T02_Earth"}})", "DataRecipes"},
        {R"({"AllElements": {"Tier00_T01_Air": "Tier00_T02_Earth", "Tier00_T02_Earth": "Tier00_T02_Earth"}})",
         R"({"AllElements": {"Tier00_T02_Earth": "Tier00_T02_Earth"}})", "Tier00_T01_Air"},
        {R"({"AllElements": {"Unobtainium": "Unobtainium", "Tier00_T03_Fire": "Tier00_T03_Fire"}})",
         R"({"AllElements": {"Tier00_T03_Fire": "Tier00_T03_Fire"}})", "Unobtainium"},
        // None is in the enum but is no element.
        {R"({"AllElements": {"None": "None", "Tier00_T03_Fire": "Tier00_T03_Fire"}})",
         R"({"AllElements": {"Tier00_T03_Fire": "Tier00_T03_Fire"}})", "None"},
        {R"({"AllElements": {"Tier00_T03_Fire": 4}})", R"({"AllElements": {}})", "Tier00_T03_Fire"},
        {R"({"DataRecipes": {"Tier01_T01_Dust": {"IsDone": 1, "ListIsRecipes": [true, false]}}})",
         R"({"DataRecipes": {"Tier01_T01_Dust": {"IsDone": false, "ListIsRecipes": [true, false]}}})", "IsDone"},
        {R"({"DataRecipes": {"Tier01_T01_Dust": {"IsDone": true, "ListIsRecipes": [true, 0, true]}}})",
         R"({"DataRecipes": {"Tier01_T01_Dust": {"IsDone": true, "ListIsRecipes": [true, false, true]}}})",
         "ListIsRecipes"},
        {R"({"DataRecipes": {"Tier01_T01_Dust": {"IsDone": true, "ListIsRecipes": "all"}}})",
         R"({"DataRecipes": {"Tier01_T01_Dust": {"IsDone": true, "ListIsRecipes": []}}})", "ListIsRecipes"},
        {R"({"DataRecipes": {"None": {"IsDone": false, "ListIsRecipes": []},
                             "Tier01_T01_Dust": {"IsDone": true, "ListIsRecipes": []}}})",
         R"({"DataRecipes": {"Tier01_T01_Dust": {"IsDone": true, "ListIsRecipes": []}}})", "None"},
        {R"({"DataRecipes": {"Tier01_T01_Dust": [true]}})", R"({"DataRecipes": {}})", "Tier01_T01_Dust"},
    };
    for (const Case& c : users)
        ExpectMemberDamage<Little::DataUser>(Json::parse(c.damaged), Json::parse(c.expected), c.named);

    // A Level that is not a whole number in range becomes 1. 4294967297 is 2^32 + 1, which cut to
    // 32 bits would also be 1, so there the error line is what shows a refusal. Bad typeElements
    // entries are removed and the list closes up, since its positions are not used as indices the
    // way recipe flags are.
    const Case levels[] = {
        {R"({"Level": "3", "typeElements": ["Tier01_T01_Dust"]})", R"({"Level": 1, "typeElements": ["Tier01_T01_Dust"]})",
         "Level"},
        {R"({"Level": 1.5, "typeElements": []})", R"({"Level": 1, "typeElements": []})", "Level"},
        {R"({"Level": 4294967297, "typeElements": []})", R"({"Level": 1, "typeElements": []})", "Level"},
        {R"({"Level": 4, "typeElements": {"Tier01_T01_Dust": 1}})", R"({"Level": 4, "typeElements": []})",
         "typeElements"},
        {R"({"Level": 2, "typeElements": ["Tier01_T01_Dust", 7, "Tier01_T02_Energy"]})",
         R"({"Level": 2, "typeElements": ["Tier01_T01_Dust", "Tier01_T02_Energy"]})", "typeElements"},
        // The level bar shows each entry's catalogue icon; None has none.
        {R"({"Level": 2, "typeElements": ["Tier01_T01_Dust", "None"]})",
         R"({"Level": 2, "typeElements": ["Tier01_T01_Dust"]})", "typeElements"},
    };
    for (const Case& c : levels) {
        ExpectMemberDamage<Little::ElementDataMergeSuccessfully>(Json::parse(c.damaged), Json::parse(c.expected),
                                                                 c.named);
    }

    // The two cases differ in what failed. When Datas itself is unusable, the four starting
    // elements return. When Datas is readable but holds a bad entry, just that entry goes, and the
    // basics are not added back beside Dust.
    const Case lists[] = {
        {R"({"Datas": 3})", R"({"Datas": {"Tier00_T01_Air": "Tier00_T01_Air", "Tier00_T02_Earth": "Tier00_T02_Earth",
                                          "Tier00_T03_Fire": "Tier00_T03_Fire", "Tier00_T04_Water": "Tier00_T04_Water"}})",
         "Datas"},
        {R"({"Datas": {"None": "None", "Tier01_T01_Dust": "Tier01_T01_Dust"}})",
         R"({"Datas": {"Tier01_T01_Dust": "Tier01_T01_Dust"}})", "None"},
    };
    for (const Case& c : lists) {
        ExpectMemberDamage<Little::DataListElementInMenu>(Json::parse(c.damaged), Json::parse(c.expected), c.named);
    }
    // The favourites start empty, the menu with the four basics: each member's default is its record's.
    ExpectMemberDamage<Little::DataListElementInFavorite>(Json::parse(R"({"Datas": ["Tier01_T01_Dust"]})"),
                                                          Json::parse(R"({"Datas": {}})"), "Datas");
    // The key and value disagree, so the entry is dropped whole; neither side is taken as the
    // right one. The sound Air entry after it stays.
    ExpectMemberDamage<Little::DataListElementInFavorite>(
        Json::parse(R"({"Datas": {"Tier01_T01_Dust": "Tier00_T01_Air", "Tier00_T01_Air": "Tier00_T01_Air"}})"),
        Json::parse(R"({"Datas": {"Tier00_T01_Air": "Tier00_T01_Air"}})"), "Tier01_T01_Dust");

    // A pair is kept or dropped as a unit. One with a single name, a number or an unknown name is
    // removed completely, and its neighbours stay in order.
    const Case pairs[] = {
        {R"({"pairs": {"a": 1}})", R"({"pairs": []})", "pairs"},
        {R"({"pairs": [["Tier00_T01_Air", "Tier00_T03_Fire"], ["Tier00_T01_Air"], ["Tier00_T02_Earth", "Tier00_T04_Water"]]})",
         R"({"pairs": [["Tier00_T01_Air", "Tier00_T03_Fire"], ["Tier00_T02_Earth", "Tier00_T04_Water"]]})", "pairs"},
        {R"({"pairs": [["Tier00_T01_Air", 2], ["Tier00_T02_Earth", "Tier00_T04_Water"]]})",
         R"({"pairs": [["Tier00_T02_Earth", "Tier00_T04_Water"]]})", "pairs"},
        {R"({"pairs": [["Tier00_T01_Air", "Unobtainium"], ["Tier00_T02_Earth", "Tier00_T04_Water"]]})",
         R"({"pairs": [["Tier00_T02_Earth", "Tier00_T04_Water"]]})", "pairs"},
    };
    for (const Case& c : pairs)
        ExpectMemberDamage<Little::TriedPairs>(Json::parse(c.damaged), Json::parse(c.expected), c.named);
}

// Unlike the player records, the catalogue is all or nothing: one duplicate element, one None, one
// recipe with a None side or one name of the wrong type empties it, even when the rest is sound.
// Progress flags are matched to recipes by index, so a partly read catalogue could shift them.
TEST(AlchemyCatalogueFile, FaultsGiveAnEmptyCatalogueAndAnErrorLine) {
    const char* documents[] = {
        "",
        "[]",
        R"({"elements": {}})",
        R"({"elements": [{"TypeElement": "Tier00_T01_Air", "name": "Air", "icon": [], "recipes": []},
                         {"TypeElement": "Tier00_T01_Air", "name": "Air", "icon": [], "recipes": []}]})",
        R"({"elements": [{"TypeElement": "None", "name": "x", "icon": [], "recipes": []}]})",
        R"({"elements": [{"TypeElement": "Tier01_T01_Dust", "name": "Dust", "icon": [],
                          "recipes": [{"id1": "Tier00_T01_Air", "id2": "None"}]}]})",
        R"({"elements": [{"TypeElement": "Tier00_T01_Air", "name": 5, "icon": [], "recipes": []}]})",
    };
    for (const char* text : documents) {
        // Each document gets a new capture, so an error line from one cannot satisfy the check for
        // the next.
        engine::LogCapture log;
        EXPECT_TRUE(Little::ParseElementDataAll(text).Datas.Empty()) << text;
        EXPECT_TRUE(log.ContainsError("element catalogue unreadable")) << text;
    }
    engine::LogCapture log;
    // A file that cannot be opened ends in the same empty catalogue as bad content but has its own
    // message, which tells the two causes apart in the log.
    EXPECT_TRUE(Little::LoadElementDataAll("/nonexistent/elements.json").Datas.Empty());
    EXPECT_TRUE(log.ContainsError("cannot open"));
}

}  // namespace
