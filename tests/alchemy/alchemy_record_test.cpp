// A discoveries record that cannot be read back (a disk that flipped bytes, a write from a broken
// build) costs the player nothing that can be proved: its bytes are kept beside the store, the
// discoveries are rebuilt from the menu, the favourites and the level, with every ingredient their
// recipes prove, and only then is the rebuilt record saved over it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "alchemy/GameController.h"
#include "alchemy/PanelHomeController.h"
#include "alchemy/PrefabDatas.h"
#include "platform/engine/log.h"
#include "platform/services/save_store.h"
#include "platform/services/sqlite_save_store.h"
#include "shell/KeyES3Manager.h"
#include "tests/alchemy/alchemy_fixture.h"
#include "tests/services/raw_db.h"
#include "tests/support/temp_dir.h"

namespace {

using alchemy_test::AlchemyScene;
using Little::TypeElement;
using T = TypeElement;

const std::string kKey(KeyES3Manager::Little_KeyDataUser);

std::set<TypeElement> Found(AlchemyScene& scene) {
    std::set<TypeElement> found;
    for (const auto& [type, value] : scene.Datas().dataUser.AllElements) found.insert(type);
    return found;
}

std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string hex;
    for (unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

struct Damage {
    const char* name;
    // Applied to the store's file between two runs.
    void (*apply)(test_support::RawDb& db, services::SaveStore& store);
    // Mist was found, then taken out of the menu: only the record itself knew it.
    bool keepsMist;
};

void Garbage(test_support::RawDb& db, services::SaveStore&) {
    db.Exec("UPDATE entries SET value = X'DEADBEEF00' WHERE key = '" + kKey + "'");
}

void WrongKind(test_support::RawDb& db, services::SaveStore&) {
    db.Exec("UPDATE entries SET kind = 2, value = 7 WHERE key = '" + kKey + "'");
}

// Readable as a document, but one entry names no element: the record does not read as a whole,
// and every other entry is still there to salvage.
void OneBadEntry(test_support::RawDb&, services::SaveStore& store) {
    nlohmann::ordered_json document;
    ASSERT_TRUE(store.LoadJson(kKey, document));
    document["AllElements"]["Tier00_T01_Air"] = "Tier00_T02_Earth";
    ASSERT_TRUE(store.SaveJson(kKey, document));
}

// A member of another type would read as its default: the discoveries it held would be forgotten
// though the other records prove them, so such a record is rebuilt too, from what it still holds.
void DataRecipesOfAnotherType(test_support::RawDb&, services::SaveStore& store) {
    nlohmann::ordered_json document;
    ASSERT_TRUE(store.LoadJson(kKey, document));
    document["DataRecipes"] = 7;
    ASSERT_TRUE(store.SaveJson(kKey, document));
}

void AllElementsOfAnotherType(test_support::RawDb&, services::SaveStore& store) {
    nlohmann::ordered_json document;
    ASSERT_TRUE(store.LoadJson(kKey, document));
    document["AllElements"] = nlohmann::ordered_json::array({"Tier01_T05_Mist"});
    ASSERT_TRUE(store.SaveJson(kKey, document));
}

class DamagedRecord : public testing::TestWithParam<Damage> {};

TEST_P(DamagedRecord, IsKeptAsideAndTheProvableDiscoveriesAreRebuiltBeforeItIsSavedAgain) {
    test_support::TempDir dir("alchemy-record");
    const std::filesystem::path data = dir.path() / "data";
    std::set<TypeElement> before;
    {
        AlchemyScene scene(AlchemyScene::OnFolder(data));
        // Dust, Energy, Land, Continent (by both recipes), Gunpowder, Mist.
        const std::pair<T, T> merges[] = {
            {T::Tier00_T01_Air, T::Tier00_T02_Earth},  {T::Tier00_T03_Fire, T::Tier00_T03_Fire},
            {T::Tier00_T02_Earth, T::Tier00_T02_Earth}, {T::Tier01_T03_Land, T::Tier01_T03_Land},
            {T::Tier01_T01_Dust, T::Tier01_T02_Energy}, {T::Tier00_T01_Air, T::Tier00_T04_Water},
        };
        for (const auto& [a, b] : merges) ASSERT_TRUE(scene.MergeFromMenu(a, b));
        // Energy a favourite; Dust, Land, Energy and Mist out of the menu. Dust is proved by
        // Gunpowder (both its recipes need Dust) and Land by Continent; Energy by the favourites;
        // Mist by nothing but the record.
        scene.Game().panelHomeController->MoveItemElementInFavorite(T::Tier01_T02_Energy);
        for (T type : {T::Tier01_T01_Dust, T::Tier01_T03_Land, T::Tier01_T02_Energy, T::Tier01_T05_Mist})
            scene.Game().RemoveElementInMenu(type);
        scene.H().Frames(2);
        before = Found(scene);
        ASSERT_EQ(before.size(), 4u + 6u);
    }
    std::string original;
    {
        // The store as the game left it, opened by another hand to damage the record.
        services::SqliteSaveStore store(data / "save.db");
        test_support::RawDb db(data / "save.db");
        GetParam().apply(db, store);
        if (HasFatalFailure()) return;
        original = db.Text("SELECT hex(value) FROM entries WHERE key = '" + kKey + "'");
        ASSERT_FALSE(original.empty());
    }
    engine::LogCapture log;
    AlchemyScene scene(AlchemyScene::OnFolder(data));
    const std::vector<std::string> errors = log.Texts(engine::LogLevel::Error);
    const auto told = std::count_if(errors.begin(), errors.end(), [](const std::string& line) {
        return line.find("discoveries record could not be read") != std::string::npos;
    });
    EXPECT_EQ(told, 1) << "one line says what happened";

    // The bytes as they were on disk, kept in a file beside the store.
    const std::filesystem::path kept = data / ("save.db." + kKey + ".unreadable");
    ASSERT_TRUE(std::filesystem::exists(kept));
    EXPECT_EQ(Hex(FileBytes(kept)), original);

    std::set<TypeElement> expected = before;
    if (!GetParam().keepsMist) expected.erase(T::Tier01_T05_Mist);
    EXPECT_EQ(Found(scene), expected);
    EXPECT_EQ(scene.Text("AlchemyCanvas/Game/PanelHome/CountAll"), std::to_string(expected.size()) + "/112");
    // Land's one recipe is proved by Land itself; which of Continent's two were used, nothing tells
    // (unless the readable part of the record does).
    EXPECT_EQ(scene.Datas().dataUser.DataRecipes.Find(T::Tier01_T03_Land)->ListIsRecipes, std::vector<bool>{true});
    EXPECT_EQ(scene.Datas().dataMergeSuccessfully.Level, 3) << "the level record was never at risk";

    // What was rebuilt is on disk already and reads back whole.
    log.Clear();
    scene.Restart();
    EXPECT_FALSE(log.Contains("could not be read"));
    EXPECT_EQ(Found(scene), expected);
}

INSTANTIATE_TEST_SUITE_P(AlchemyRecord, DamagedRecord,
                         testing::Values(Damage{"bytes_that_are_no_record", Garbage, false},
                                         Damage{"a_value_of_another_kind", WrongKind, false},
                                         Damage{"one_entry_naming_no_element", OneBadEntry, true},
                                         Damage{"recipes_of_another_type", DataRecipesOfAnotherType, true},
                                         Damage{"discoveries_of_another_type", AllElementsOfAnotherType, false}),
                         [](const testing::TestParamInfo<Damage>& param) { return std::string(param.param.name); });

}  // namespace
