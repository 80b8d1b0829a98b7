// The records through the real save store: SQLite on a temp dir, pictures as blobs.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>

#include "alchemy/DataListElementInFavorite.h"
#include "alchemy/DataListElementInMenu.h"
#include "alchemy/DataUser.h"
#include "alchemy/ElementDataAll.h"
#include "alchemy/ElementDataMergeSuccessfully.h"
#include "alchemy/RecipeBook.h"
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

std::vector<std::uint8_t> FakePng(std::size_t size, std::uint8_t seed) {
    std::vector<std::uint8_t> bytes = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    for (std::size_t i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(seed + i * 31));
    return bytes;
}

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

TEST(RecordsInTheSaveStore, EmojiRecordsKeepTheirPicturesByteForByte) {
    test_support::TempDir dir("content-store-emoji");
    Emoji::DataUser user;
    Emoji::ElementDataMergeSuccessfully level;
    level.Level = 2;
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
    std::vector<std::string> keys;
    for (const auto& [key, record] : read_user->AllElementMerge) keys.push_back(key);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"u1f410u1f600", "u2764_ufe0f_u200d_u1fa79u1f410", "u1f9d0u1f60a"}));
    EXPECT_EQ(
        services::LoadRecord<Emoji::ElementDataMergeSuccessfully>(store, "Emoiji_KeyDataMergeSuccessfully"),
        level);
}

TEST(RecordsInTheSaveStore, AStoredRecordOfTheWrongShapeReadsAsAbsent) {
    test_support::TempDir dir("content-store-damaged");
    services::SqliteSaveStore store(dir.path() / "save.db");
    ASSERT_TRUE(store.SaveJson("Little_KeyDataUser", nlohmann::ordered_json{{"AllElements", 5}}));
    ASSERT_TRUE(store.SaveJson("Emoiji_KeyDataUser",
                               nlohmann::ordered_json{{"AllElementMerge", {{"k", {{"ByteIcon", "text"}}}}}}));
    engine::LogCapture log;
    EXPECT_FALSE(services::LoadRecord<Little::DataUser>(store, "Little_KeyDataUser"));
    EXPECT_FALSE(services::LoadRecord<Emoji::DataUser>(store, "Emoiji_KeyDataUser"));
    EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 2u);
    // The default the game falls back on: a menu with the four basics.
    const auto menu = services::LoadRecord(store, "DataElementMenu", Little::DataListElementInMenu());
    EXPECT_EQ(menu.Datas.Size(), 4u);
}

}  // namespace
