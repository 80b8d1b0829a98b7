// The records through the real save store: SQLite on a temp dir, pictures as blobs.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "alchemy/DataListElementInFavorite.h"
#include "alchemy/DataListElementInMenu.h"
#include "alchemy/DataUser.h"
#include "alchemy/ElementDataAll.h"
#include "alchemy/ElementDataMergeSuccessfully.h"
#include "alchemy/RecipeBook.h"
#include "alchemy/ReconcileDataUser.h"
#include "content_test_util.h"
#include "emoji/DataUser.h"
#include "emoji/ElementDataMergeSuccessfully.h"
#include "emoji/MadeEmojiRecords.h"
#include "platform/engine/log.h"
#include "platform/services/save_store_records.h"
#include "platform/services/sqlite_save_store.h"
#include "tests/support/temp_dir.h"

namespace {

using Little::TypeElement;

// Gives the eight-byte PNG signature followed by size patterned bytes, so the result is size + 8
// long and a size of 0 still yields the signature. Each byte is seed + i * 31 cut to eight bits:
// seed 1 starts 1, 32, 63, and at i = 9 the sum 280 becomes 24.
std::vector<std::uint8_t> FakePng(std::size_t size, std::uint8_t seed) {
    std::vector<std::uint8_t> bytes = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    for (std::size_t i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(seed + i * 31));
    return bytes;
}

// Fills one record of each of four alchemy kinds, saves them through one store and reads them
// through another on the same file. The records are changed after construction, so a read that
// fell back on defaults would not compare equal.
TEST(RecordsInTheSaveStore, AlchemyRecordsReadBackEqualAfterReopening) {
    test_support::TempDir dir("content-store-alchemy");
    const Little::ElementDataAll all = Little::LoadShippedElementDataAll();
    ASSERT_EQ(all.Datas.Size(), 112u);
    Little::DataUser user(all);
    Little::AddUserElementData(user, TypeElement::Tier01_T01_Dust);
    Little::AddUserRecipesData(user, TypeElement::Tier01_T01_Dust, 0);
    Little::DataListElementInMenu menu;
    menu.Datas.Erase(TypeElement::Tier00_T03_Fire);
    menu.Datas.Insert(TypeElement::Tier01_T01_Dust, TypeElement::Tier01_T01_Dust);
    Little::DataListElementInFavorite favorites;
    favorites.Datas.Insert(TypeElement::Tier01_T01_Dust, TypeElement::Tier01_T01_Dust);
    Little::ElementDataMergeSuccessfully level;
    level.Level = 3;
    level.typeElements = {TypeElement::Tier01_T01_Dust};
    {
        // The block destroys the first store before the second one opens, so what is read below
        // comes from the database file and not from anything the first object still held.
        services::SqliteSaveStore store(dir.path() / "save.db");
        ASSERT_TRUE(services::SaveRecord(store, "Little_KeyDataUser", user));
        ASSERT_TRUE(services::SaveRecord(store, "DataElementMenu", menu));
        ASSERT_TRUE(services::SaveRecord(store, "DataElementFavorite", favorites));
        ASSERT_TRUE(services::SaveRecord(store, "Little_KeyDataMergeSuccessfully", level));
    }
    services::SqliteSaveStore store(dir.path() / "save.db");
    EXPECT_EQ(services::LoadRecord<Little::DataUser>(store, "Little_KeyDataUser"), user);
    EXPECT_EQ(services::LoadRecord<Little::DataListElementInMenu>(store, "DataElementMenu"), menu);
    EXPECT_EQ(services::LoadRecord<Little::DataListElementInFavorite>(store, "DataElementFavorite"),
              favorites);
    EXPECT_EQ(
        services::LoadRecord<Little::ElementDataMergeSuccessfully>(store, "Little_KeyDataMergeSuccessfully"),
        level);
}

// Progress is built against a changed copy of the catalogue, stored, read back and then fitted to
// the shipped one by ReconcileDataUser. The changes cover a recipe taken away, a recipe added and
// a whole element added.
TEST(RecordsInTheSaveStore, ProgressStoredWithAnOlderCatalogueFitsTheShippedOne) {
    test_support::TempDir dir("content-store-reconcile");
    const Little::ElementDataAll shipped = Little::LoadShippedElementDataAll();
    ASSERT_EQ(shipped.Datas.Size(), 112u);
    const TypeElement gunpowder = TypeElement::Tier02_T07_Gunpowder;
    const TypeElement heat = TypeElement::Tier02_T08_Heat;
    const TypeElement windmill = TypeElement::Tier05_T44_Windmill;
    // The older catalogue below is made relative to these counts: pushing a recipe puts
    // Gunpowder's extra one at index 2, and cutting Heat to one leaves index 1 as the recipe that
    // is new later. Another count would shift those indexes.
    ASSERT_EQ(shipped.Datas.At(gunpowder).recipes.size(), 2u);
    ASSERT_EQ(shipped.Datas.At(heat).recipes.size(), 2u);

    // The catalogue of an earlier release: Gunpowder had a third recipe, Heat only its first, and
    // Windmill did not exist.
    Little::ElementDataAll older = shipped;
    older.Datas.At(gunpowder).recipes.push_back(
        {TypeElement::Tier01_T01_Dust, TypeElement::Tier01_T09_Smoke});
    older.Datas.At(heat).recipes.resize(1);
    older.Datas.Erase(windmill);
    Little::DataUser user(older);
    for (TypeElement found : {TypeElement::Tier01_T01_Dust, gunpowder, heat})
        Little::AddUserElementData(user, found);
    Little::AddUserRecipesData(user, gunpowder, 0);
    // Index 2 is the recipe only the older catalogue has, so the stored flags are true, false,
    // true. Fitting has to cut the list to two and leave true, false, which keeps Gunpowder
    // unfinished.
    Little::AddUserRecipesData(user, gunpowder, 2);
    Little::AddUserRecipesData(user, heat, 0);
    // With one recipe in the older catalogue, finding it finishes Heat. This has to hold first, or
    // the later check that IsDone was taken back would prove nothing.
    ASSERT_TRUE(user.DataRecipes.At(heat).IsDone);
    {
        services::SqliteSaveStore store(dir.path() / "save.db");
        ASSERT_TRUE(services::SaveRecord(store, "Little_KeyDataUser", user));
    }

    services::SqliteSaveStore store(dir.path() / "save.db");
    auto read = services::LoadRecord<Little::DataUser>(store, "Little_KeyDataUser");
    ASSERT_TRUE(read);
    ASSERT_EQ(*read, user);
    engine::LogCapture log;
    EXPECT_TRUE(Little::ReconcileDataUser(*read, shipped));

    EXPECT_EQ(read->AllElements, user.AllElements);  // every discovery kept, in order
    // The loop below walks both maps in step, which needs equal sizes or the second iterator could
    // run past its end. It also demands the catalogue's order, so the added Windmill entry has to
    // stand where the catalogue has it.
    ASSERT_EQ(read->DataRecipes.Size(), 112u);
    auto entry = read->DataRecipes.begin();
    for (const auto& [type, data] : shipped.Datas) {
        EXPECT_EQ(entry->first, type);
        EXPECT_EQ(entry->second.ListIsRecipes.size(), data.recipes.size()) << data.name;
        ++entry;
    }
    EXPECT_EQ(read->DataRecipes.At(gunpowder).ListIsRecipes, (std::vector<bool>{true, false}));
    EXPECT_FALSE(read->DataRecipes.At(gunpowder).IsDone);
    EXPECT_EQ(read->DataRecipes.At(heat).ListIsRecipes, (std::vector<bool>{true, false}));
    EXPECT_FALSE(read->DataRecipes.At(heat).IsDone);  // a new recipe is still to be found
    EXPECT_EQ(read->DataRecipes.At(windmill).ListIsRecipes, (std::vector<bool>{false, false}));
    EXPECT_TRUE(log.Contains("Tier05_T44_Windmill was missing"));

    // Saved back, the fitted record reads as it was written and needs no more fitting.
    ASSERT_TRUE(services::SaveRecord(store, "Little_KeyDataUser", *read));
    auto again = services::LoadRecord<Little::DataUser>(store, "Little_KeyDataUser");
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *read);
    EXPECT_FALSE(Little::ReconcileDataUser(*again, shipped));
    // Every recipe flag the merge path can set now exists; finding Heat's second recipe completes it.
    EXPECT_TRUE(Little::AddUserRecipesData(*again, heat, 1));
    EXPECT_TRUE(again->DataRecipes.At(heat).IsDone);
}

TEST(RecordsInTheSaveStore, EmojiRecordsKeepTheirPicturesByteForByte) {
    test_support::TempDir dir("content-store-emoji");
    Emoji::DataUser user;
    Emoji::ElementDataMergeSuccessfully level;
    level.Level = 2;
    // The level record is passed to each merge and saved after the last one, so any change the
    // calls make to it is in both sides of the final comparison. The pictures are 4008, 18 and 8
    // bytes long, the last being a bare signature.
    Emoji::AddDataEmojiMerge(user, level, FakePng(4000, 1), Emoji::TypeEmoji::u1f410,
                             Emoji::TypeEmoji::u1f600);
    Emoji::AddDataEmojiMerge(user, level, FakePng(10, 2), Emoji::TypeEmoji::u2764_ufe0f_u200d_u1fa79,
                             Emoji::TypeEmoji::u1f410);
    Emoji::AddDataEmojiMerge(user, level, FakePng(0, 3), Emoji::TypeEmoji::u1f9d0, Emoji::TypeEmoji::u1f60a);
    {
        services::SqliteSaveStore store(dir.path() / "save.db");
        ASSERT_TRUE(services::SaveRecord(store, "Emoiji_KeyDataUser", user));
        ASSERT_TRUE(services::SaveRecord(store, "Emoiji_KeyDataMergeSuccessfully", level));
    }
    services::SqliteSaveStore store(dir.path() / "save.db");
    const auto read_user = services::LoadRecord<Emoji::DataUser>(store, "Emoiji_KeyDataUser");
    ASSERT_TRUE(read_user);
    EXPECT_EQ(*read_user, user);
    // A key is the left name and the right name run together without a separator. The expected
    // list is in the order of adding: sorted by text, u1f9d0u1f60a would come before the key
    // starting with u2764.
    std::vector<std::string> keys;
    for (const auto& [key, record] : read_user->AllElementMerge) keys.push_back(key);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"u1f410u1f600", "u2764_ufe0f_u200d_u1fa79u1f410", "u1f9d0u1f60a"}));
    EXPECT_EQ(
        services::LoadRecord<Emoji::ElementDataMergeSuccessfully>(store, "Emoiji_KeyDataMergeSuccessfully"),
        level);
}

// Both stored values are valid JSON but neither is an object, and the array even carries a
// member's name. Each load has to come back empty with one error line instead of a record made of
// defaults.
TEST(RecordsInTheSaveStore, AStoredRecordThatIsNoObjectReadsAsAbsent) {
    test_support::TempDir dir("content-store-damaged");
    services::SqliteSaveStore store(dir.path() / "save.db");
    ASSERT_TRUE(store.SaveJson("Little_KeyDataUser", nlohmann::ordered_json::array({"AllElements", 5})));
    ASSERT_TRUE(store.SaveJson("Emoiji_KeyDataUser", nlohmann::ordered_json(7)));
    engine::LogCapture log;
    EXPECT_FALSE(services::LoadRecord<Little::DataUser>(store, "Little_KeyDataUser"));
    EXPECT_FALSE(services::LoadRecord<Emoji::DataUser>(store, "Emoiji_KeyDataUser"));
    EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 2u);
    // The default the game falls back on: a menu with the four basics.
    const auto menu = services::LoadRecord(store, "DataElementMenu", Little::DataListElementInMenu());
    EXPECT_EQ(menu.Datas.Size(), 4u);
}

TEST(RecordsInTheSaveStore, AStoredMemberOfTheWrongTypeIsItsDefaultWithOneLineNamingTheRecord) {
    test_support::TempDir dir("content-store-member");
    services::SqliteSaveStore store(dir.path() / "save.db");
    // One member has the wrong type and the other is sound. The nested braces become objects
    // because each inner pair starts with a string, the rule nlohmann's json uses to tell an
    // object from an array.
    ASSERT_TRUE(store.SaveJson("Little_KeyDataUser",
                               nlohmann::ordered_json{{"AllElements", 5},
                                                      {"DataRecipes", {{"Tier00_T01_Air", {{"IsDone", true}}}}}}));
    const Emoji::EmojiMergeData kept{services::StoredBinary(std::vector<std::uint8_t>{0x89, 'P', 'N', 'G'}),
                                     {Emoji::TypeEmoji::u1f410, Emoji::TypeEmoji::u1f600}};
    ASSERT_TRUE(store.SaveJson("Emoiji_KeyDataUser",
                               nlohmann::ordered_json{{"AllElementMerge", {{"k", {{"ByteIcon", "text"}}}, {"g", kept}}}}));
    engine::LogCapture log;
    // Starts at -1, which neither load below is expected to report, so the 1 here and the 0 at the
    // end show that the call wrote the value itself.
    int damaged = -1;
    const auto little = services::LoadRecordNotingDamage<Little::DataUser>(store, "Little_KeyDataUser", damaged);
    ASSERT_TRUE(little);
    EXPECT_EQ(damaged, 1);
    EXPECT_TRUE(little->AllElements.Empty());
    const Little::UserRecipesData* air = little->DataRecipes.Find(Little::TypeElement::Tier00_T01_Air);
    EXPECT_TRUE(air != nullptr && air->IsDone) << "the other member is kept";

    const auto emoji = services::LoadRecordByReference<Emoji::DataUser>(store, "Emoiji_KeyDataUser");
    ASSERT_TRUE(emoji);
    // The damage sits in one entry here and not in the whole member, so only k is dropped and the
    // rest of the map stays.
    ASSERT_EQ(emoji->AllElementMerge.Size(), 1u);
    EXPECT_EQ(emoji->AllElementMerge.begin()->first, "g");
    EXPECT_EQ(*emoji->AllElementMerge.begin()->second, kept);

    const std::vector<std::string> errors = log.Texts(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("the record Little_KeyDataUser: AllElements is number"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("the record Emoiji_KeyDataUser: AllElementMerge.k has no picture"), std::string::npos)
        << errors[1];

    log.Clear();
    // An absent record is not a damaged one: the result is empty, the count goes back to 0 and no
    // error is logged. The log was cleared first, or the two earlier lines would still be in it.
    const auto menu = services::LoadRecordNotingDamage<Little::DataListElementInMenu>(store, "DataElementMenu", damaged);
    EXPECT_FALSE(menu);
    EXPECT_EQ(damaged, 0);
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
}

}  // namespace
