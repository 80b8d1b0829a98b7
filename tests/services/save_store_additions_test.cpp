// Members added to a stored record without writing it again: how they join it when it is read
// back, what the file holds for a game that reads the record alone, and how a whole save ends them.
#include "platform/engine/log.h"
#include "platform/services/record_additions.h"
#include "platform/services/save_store_records.h"
#include "platform/services/sqlite_save_store.h"
#include "platform/services/stored_binary.h"
#include "tests/services/raw_db.h"
#include "tests/services/test_record.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;
using services::SqliteSaveStore;
using test_records::FakePicture;
using test_support::RawDb;
using test_support::TempDir;

TEST(RecordAdditions, JoinTheRecordAsDocumented) {
    struct Case {
        const char* what;
        const char* base;
        const char* addition;
        const char* joined;
    };
    const Case cases[] = {
        {"a new member goes at the end", R"({"b":1,"a":2})", R"({"c":3})", R"({"b":1,"a":2,"c":3})"},
        {"a member held keeps its value", R"({"a":1,"b":2})", R"({"a":9,"c":3})", R"({"a":1,"b":2,"c":3})"},
        {"objects under one key are joined", R"({"made":{"x":1},"n":0})", R"({"made":{"y":2,"x":7}})",
         R"({"made":{"x":1,"y":2},"n":0})"},
        {"an object does not join a value of another kind", R"({"made":[1]})", R"({"made":{"y":2}})",
         R"({"made":[1]})"},
        {"an addition that is no object changes nothing", R"({"a":1})", R"([1,2])", R"({"a":1})"},
        {"a base that is no object stays", R"([1])", R"({"a":1})", R"([1])"},
        // More than a handful of members take the indexed path.
        {"many at once, some held", R"({"a":1,"b":2,"c":3})", R"({"z":0,"b":5,"y":1,"x":2,"a":6,"w":3,"v":4})",
         R"({"a":1,"b":2,"c":3,"z":0,"y":1,"x":2,"w":3,"v":4})"},
        {"many at once, joined one level down", R"({"made":{"a":{"n":1}}})",
         R"({"made":{"a":{"n":2,"m":3},"b":1,"c":2,"d":3,"e":4,"f":5}})",
         R"({"made":{"a":{"n":1,"m":3},"b":1,"c":2,"d":3,"e":4,"f":5}})"},
    };
    for (const Case& c : cases) {
        Json base = Json::parse(c.base);
        services::AddMembers(base, Json::parse(c.addition));
        EXPECT_EQ(base.dump(), Json::parse(c.joined).dump()) << c.what;
    }
}

// A record of made emojis with a picture each, as the game stores them.
Json Made(std::initializer_list<int> seeds) {
    Json made = Json::object();
    for (const int seed : seeds) {
        Json& emoji = made["made" + std::to_string(seed)];
        emoji["ByteIcon"] = Json::binary(FakePicture(static_cast<std::uint32_t>(seed), 300 + seed));
        emoji["n"] = seed;
    }
    Json record;
    record["AllElementMerge"] = std::move(made);
    return record;
}

bool Add(services::SaveStore& store, const std::string& key, Json addition, services::SaveStore::JsonRecords whole = {}) {
    services::SaveStore::JsonRecords added;
    added.emplace_back(key, std::move(addition));
    return store.SaveJsonChanges(std::move(whole), std::move(added));
}

const std::string kRecordRow = "SELECT hex(value) FROM entries WHERE key = 'made'";
const std::string kParts = "SELECT count(*) FROM record_parts";

TEST(RecordAdditions, LoadBackJoinedWhileTheRecordRowStaysAsLastWrittenWhole) {
    TempDir dir("additions");
    const auto file = dir / "save.db";
    SqliteSaveStore store(file);
    ASSERT_TRUE(store.SaveJson("made", Made({1, 2})));
    RawDb raw(file);
    const std::string whole_row = raw.Text(kRecordRow);
    // A file that was never added to has the tables it always had: what an older game wrote.
    EXPECT_EQ(raw.Text("SELECT count(*) FROM sqlite_schema WHERE name = 'record_parts'"), "0");

    ASSERT_TRUE(Add(store, "made", Made({3})));
    ASSERT_TRUE(Add(store, "made", Made({4})));
    // A later addition of a key an earlier one holds leaves the earlier one's value.
    Json again_three = Made({3});
    again_three["AllElementMerge"]["made3"]["n"] = 99;
    ASSERT_TRUE(Add(store, "made", std::move(again_three)));
    EXPECT_EQ(raw.Text(kRecordRow), whole_row) << "the stored record was written again";
    EXPECT_EQ(raw.Number(kParts), 3);
    EXPECT_EQ(raw.Text("SELECT value FROM meta WHERE name = 'schema'"), "1");

    // Read with every picture, by another connection (as the next run would), and by reference.
    SqliteSaveStore next_run(file, /*keeps_backups=*/false);
    Json loaded;
    ASSERT_TRUE(next_run.LoadJson("made", loaded));
    EXPECT_EQ(loaded, Made({1, 2, 3, 4}));
    Json referred;
    ASSERT_TRUE(next_run.LoadJsonByReference("made", referred));
    ASSERT_EQ(referred["AllElementMerge"].size(), 4u);
    const auto fourth = services::ReferenceInJson(referred["AllElementMerge"]["made4"]["ByteIcon"]);
    ASSERT_TRUE(fourth);
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(next_run.ReadBinary(*fourth, bytes));
    EXPECT_EQ(bytes, FakePicture(4, 304));

    // Written whole (as loaded by reference, one emoji more): the additions are in it and go, and
    // no picture is lost on the way.
    referred["AllElementMerge"]["made5"] = Made({5})["AllElementMerge"]["made5"];
    ASSERT_TRUE(next_run.SaveJson("made", referred));
    EXPECT_EQ(raw.Number(kParts), 0);
    EXPECT_EQ(raw.Number("SELECT count(*) FROM blob_refs WHERE key <> 'made'"), 0);
    EXPECT_EQ(raw.Number("SELECT count(*) FROM blobs"), 5);
    Json again;
    ASSERT_TRUE(store.LoadJson("made", again));
    EXPECT_EQ(again, Made({1, 2, 3, 4, 5}));
    // A whole save that leaves a picture out deletes it, added or not.
    ASSERT_TRUE(Add(store, "made", Made({6})));
    ASSERT_TRUE(store.SaveJson("made", Made({1})));
    EXPECT_EQ(raw.Number("SELECT count(*) FROM blobs"), 1);
    EXPECT_EQ(raw.Number("SELECT count(*) FROM blob_refs"), 1);
}

TEST(RecordAdditions, FoldedTheyAreInTheRecordRowWithTheirPicturesListedUnderItsKey) {
    TempDir dir("additions-fold");
    const auto file = dir / "save.db";
    SqliteSaveStore store(file);
    ASSERT_TRUE(store.SaveJson("made", Made({1, 2})));
    ASSERT_TRUE(Add(store, "made", Made({3})));
    ASSERT_TRUE(Add(store, "made", Made({2, 4})));
    ASSERT_TRUE(store.FoldAdditions("made"));
    RawDb raw(file);
    EXPECT_EQ(raw.Number(kParts), 0);
    EXPECT_EQ(raw.Rows("SELECT DISTINCT key FROM blob_refs"), std::vector<std::string>{"made"});
    EXPECT_EQ(raw.Number("SELECT count(*) FROM blob_refs"), 4);
    EXPECT_EQ(raw.Number("SELECT count(*) FROM blobs"), 4);
    // The record row alone, as a game that knows no additions reads it.
    raw.Exec("DROP TABLE record_parts");
    SqliteSaveStore older(file, /*keeps_backups=*/false);
    Json loaded;
    ASSERT_TRUE(older.LoadJson("made", loaded));
    EXPECT_EQ(loaded, Made({1, 2, 3, 4}));
    // And written whole again without the folded pictures, they go like any of the record's.
    ASSERT_TRUE(older.SaveJson("made", Made({1})));
    EXPECT_EQ(raw.Number("SELECT count(*) FROM blobs"), 1);
}

TEST(RecordAdditions, AnOlderGameReadsTheWholeRecordAndItsSavesKeepTheAddedPictures) {
    TempDir dir("additions-older");
    const auto file = dir / "save.db";
    {
        SqliteSaveStore store(file);
        ASSERT_TRUE(store.SaveJson("made", Made({1, 2})));
        ASSERT_TRUE(Add(store, "made", Made({3})));
    }
    // An older game knows no such table: hidden from the store, the store behaves as that game.
    RawDb raw(file);
    raw.Exec("ALTER TABLE record_parts RENAME TO hidden_parts");
    {
        SqliteSaveStore older(file);
        Json seen;
        ASSERT_TRUE(older.LoadJson("made", seen));
        EXPECT_EQ(seen, Made({1, 2})) << "the record row must stay a whole record of its own";
        // It makes one more and writes what it knows whole: its picture list for the key has no
        // room for the added picture.
        seen["AllElementMerge"]["made7"] = Made({7})["AllElementMerge"]["made7"];
        ASSERT_TRUE(older.SaveJson("made", seen));
    }
    raw.Exec("ALTER TABLE hidden_parts RENAME TO record_parts");
    SqliteSaveStore newer(file);
    Json loaded;
    ASSERT_TRUE(newer.LoadJson("made", loaded)) << "the added picture was deleted by the older save";
    EXPECT_EQ(loaded, Made({1, 2, 7, 3}));
}

TEST(RecordAdditions, GoDownInOneTransactionWithTheWholeRecords) {
    TempDir dir("additions-together");
    const auto file = dir / "save.db";
    SqliteSaveStore store(file);
    ASSERT_TRUE(store.SaveJson("made", Made({1})));
    RawDb raw(file);
    // The disk refuses the whole record saved beside the very first addition, whose table is made
    // inside that transaction and so goes with it.
    raw.Exec("CREATE TRIGGER refuse BEFORE INSERT ON entries WHEN NEW.key = 'level'"
             " BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    services::SaveStore::JsonRecords level;
    level.emplace_back("level", Json{{"Level", 2}});
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    EXPECT_FALSE(Add(store, "made", Made({2}), std::move(level)));
    engine::Log::SetSink(nullptr);
    Json loaded;
    ASSERT_TRUE(store.LoadJson("made", loaded));
    EXPECT_EQ(loaded, Made({1}));
    EXPECT_EQ(raw.Text("SELECT count(*) FROM sqlite_schema WHERE name = 'record_parts'"), "0");

    raw.Exec("DROP TRIGGER refuse");
    level.clear();
    level.emplace_back("level", Json{{"Level", 2}});
    ASSERT_TRUE(Add(store, "made", Made({2}), std::move(level)));
    ASSERT_TRUE(store.LoadJson("made", loaded));
    EXPECT_EQ(loaded, Made({1, 2}));
    EXPECT_EQ(raw.Number(kParts), 1);
    EXPECT_TRUE(store.KeyExists("level"));
}

TEST(RecordAdditions, WithNothingToAddToTheyAreTheRecord) {
    struct Case {
        const char* what;
        void (*before)(SqliteSaveStore&);
    };
    const Case cases[] = {
        {"absent key", [](SqliteSaveStore&) {}},
        {"a value of another kind", [](SqliteSaveStore& store) { ASSERT_TRUE(store.SaveInt("made", 3)); }},
    };
    for (const Case& c : cases) {
        TempDir dir("additions-alone");
        SqliteSaveStore store(dir / "save.db");
        c.before(store);
        ASSERT_TRUE(Add(store, "made", Made({2})));
        Json loaded;
        ASSERT_TRUE(store.LoadJson("made", loaded)) << c.what;
        EXPECT_EQ(loaded, Made({2})) << c.what;
        RawDb raw(dir / "save.db");
        EXPECT_EQ(raw.Text("SELECT count(*) FROM sqlite_schema WHERE name = 'record_parts'"), "0") << c.what;
    }
}

TEST(RecordAdditions, ADamagedAdditionIsLeftOutAndTheRestIsRead) {
    TempDir dir("additions-damaged");
    const auto file = dir / "save.db";
    SqliteSaveStore store(file);
    ASSERT_TRUE(store.SaveJson("made", Made({1})));
    ASSERT_TRUE(Add(store, "made", Made({2})));
    ASSERT_TRUE(Add(store, "made", Made({3})));
    RawDb raw(file);
    raw.Exec("UPDATE record_parts SET value = x'bf6161ff00' WHERE id = (SELECT min(id) FROM record_parts)");
    std::vector<std::string> errors;
    engine::Log::SetSink([&errors](engine::LogLevel, std::string_view line) { errors.emplace_back(line); });
    SqliteSaveStore next_run(file, /*keeps_backups=*/false);
    Json loaded;
    const bool read = next_run.LoadJson("made", loaded);
    engine::Log::SetSink(nullptr);
    ASSERT_TRUE(read);
    EXPECT_EQ(loaded, Made({1, 3}));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("left out"), std::string::npos) << errors[0];
}

}  // namespace
