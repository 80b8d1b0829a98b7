// The progress file a player owns: everything the store holds goes out and comes back exactly, on
// another store; a file that is not whole and sound is refused with a reason and the store keeps
// what it held.

#include "platform/engine/log.h"
#include "platform/services/progress_file.h"
#include "platform/services/save_store_records.h"
#include "platform/services/sqlite_save_store.h"
#include "tests/services/test_record.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace {

using Json = nlohmann::ordered_json;
using services::SqliteSaveStore;
using test_records::Album;
using test_records::FakePicture;
using test_records::Made;
using test_support::TempDir;

// Every call builds the same values, which the export test relies on: one album is saved through
// FillEveryKind and the loaded record is compared with a second one made here.
Album PictureAlbum() {
    Album album;
    album.Name = "made 😀";
    album.Ratio = 0.5;
    // Gives the keys "u1f600u0" to "u1f600u11", each with a picture made from its own arguments,
    // so two elements that swapped pictures would not compare equal.
    for (std::uint32_t i = 0; i < 12; ++i)
        album.AllElementMerge.emplace_back("u1f600u" + std::to_string(i), Made{FakePicture(i, 3000 + i), 1, 2});
    // Repeats the element at index 3, so the record holds one picture in two places; the loop
    // above must make at least four elements.
    album.Datas = {album.AllElementMerge[3].second};
    album.Groups = {{"b", {1}}, {"a", {2, 3}}};
    return album;
}

// Saves seven keys covering the six types that Contents reads, with two records among them. The
// export test expects the count 7 and both "7 saved values" messages, so a key added here changes
// those too. ASSERT_TRUE needs a void function, and a failure leaves only this one: the caller
// goes on.
void FillEveryKind(SqliteSaveStore& store) {
    ASSERT_TRUE(store.SaveBool("KeyTuT", true));
    ASSERT_TRUE(store.SaveInt("Emoiji_Level", 41));
    ASSERT_TRUE(store.SaveString("KeyLanguage", "ünïcode"));
    ASSERT_TRUE(store.SaveDateTime("firstTimePlay", engine::LocalDateTime{2026, 12, 31, 23, 59, 58, 4}));
    // A negative number and the largest 32-bit int, the values a wrong sign or width would spoil.
    ASSERT_TRUE(store.SaveIntList("Emoiji_Unlocked", {1, -2, 2147483647}));
    ASSERT_TRUE(services::SaveRecord(store, "Emoiji_KeyDataUser", PictureAlbum()));
    ASSERT_TRUE(store.SaveJson("Little_DataUser", Json{{"AllElements", Json::array({1, 2, 3})}}));
}

// Every key with the JSON its value reads as: two stores hold the same when these are equal.
Json Contents(SqliteSaveStore& store) {
    // An ordered_json object compares its members in order, so two stores are equal here only if
    // Keys() also lists their keys in the same order.
    Json contents = Json::object();
    for (const auto& [key, type] : store.Keys()) {
        Json value;
        // A key that is listed but does not load makes value() throw, which fails the test rather
        // than passing as an empty value. A type that no branch names stays null.
        if (type == "bool") value = store.LoadBool(key).value();
        if (type == "int") value = store.LoadInt(key).value();
        if (type == "string") value = store.LoadString(key).value();
        if (type == "date-time") {
            // Compares down to the second; the seventh number FillEveryKind gives its date is not
            // part of the result.
            const engine::LocalDateTime t = store.LoadDateTime(key).value();
            value = Json::array({t.year, t.month, t.day, t.hour, t.minute, t.second});
        }
        if (type == "list of int") value = store.LoadIntList(key).value();
        if (type == "record") {
            EXPECT_TRUE(store.LoadJson(key, value)) << key;
        }
        // The type goes in beside the value, so a key that came back with an equal value under
        // another type still counts as a difference.
        contents[key] = Json{{"type", type}, {"value", value}};
    }
    return contents;
}

// Looks by name at the entries directly in the directory, not in those below it.
bool HasStagingFiles(const TempDir& dir) {
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        if (entry.path().filename().string().find(".importing") != std::string::npos) return true;
    return false;
}

TEST(ProgressFile, EverythingTheStoreHoldsComesBackExactlyOnAnotherStore) {
    TempDir from("progress-from");
    TempDir to("progress-to");
    const std::filesystem::path file = from / "progress.mixmerge";
    Json exported;
    {
        SqliteSaveStore store(from / "save.db");
        FillEveryKind(store);
        const auto outcome = services::ExportProgress(store, file);
        ASSERT_TRUE(outcome.ok) << outcome.message;
        EXPECT_EQ(outcome.entries, 7u);
        EXPECT_NE(outcome.message.find("Exported 7 saved values"), std::string::npos) << outcome.message;
        exported = Contents(store);
    }
    SqliteSaveStore store(to / "save.db");
    // One key the file also holds, with another value, and below it one the file lacks. The import
    // must replace rather than merge: the level becomes 41 and "OnlyHere" goes, or the comparison
    // with the exported contents fails.
    ASSERT_TRUE(store.SaveInt("Emoiji_Level", 2));
    ASSERT_TRUE(store.SaveString("OnlyHere", "goes"));
    const auto outcome = services::ImportProgress(store, file);
    ASSERT_TRUE(outcome.ok) << outcome.message;
    EXPECT_NE(outcome.message.find("Imported 7 saved values"), std::string::npos) << outcome.message;
    EXPECT_NE(outcome.message.find("the progress it replaced is kept in"), std::string::npos) << outcome.message;
    EXPECT_EQ(Contents(store), exported);
    EXPECT_EQ(services::LoadRecord<Album>(store, "Emoiji_KeyDataUser"), PictureAlbum()) << "pictures included";
    EXPECT_FALSE(HasStagingFiles(to));
    // The same on the next start, and the replaced progress is one of the backups.
    store.WaitForBackup();
    SqliteSaveStore reopened(to / "save.db");
    EXPECT_EQ(Contents(reopened), exported);
    bool old_kept = false;
    // No particular backup is assumed to hold the old progress, so each is looked at. One without
    // the key loads as an empty optional, which is simply unequal to "goes".
    for (const auto& backup : reopened.BackupFiles()) {
        SqliteSaveStore old(backup, /*keeps_backups=*/false);
        old_kept = old_kept || old.LoadString("OnlyHere") == "goes";
    }
    EXPECT_TRUE(old_kept);
}

// Each refusal names what is wrong; the store keeps exactly what it held.
TEST(ProgressFile, AFileThatIsNotWholeAndSoundIsRefusedAndTheStoreUntouched) {
    TempDir dir("progress-bad");
    Json good;
    {
        SqliteSaveStore source(dir / "source.db");
        FillEveryKind(source);
        ASSERT_TRUE(services::ExportProgress(source, dir / "good.mixmerge").ok);
        std::ifstream in(dir / "good.mixmerge", std::ios::binary);
        std::ostringstream read;
        read << in.rdbuf();
        const std::string text = read.str();
        const std::vector<std::uint8_t> bytes(text.begin(), text.end());
        good = Json::from_cbor(bytes);
    }
    // Changes a fresh copy of the good document, so each case has its own damage only and none
    // carries over to the next.
    auto with = [&good](const std::function<void(Json&)>& change) {
        Json document = good;
        change(document);
        return Json::to_cbor(document);
    };
    // The explicit Json& matters: a plain auto return would hand back a copy and the change would
    // be lost. The index counts from 0 while the messages count from 1, so entry(d, 1) is reported
    // as "saved value 2".
    auto entry = [](Json& document, std::size_t i) -> Json& { return document["entries"][i]; };
    // Kept in a variable because the cut case takes both its iterators from it, and they must
    // belong to one vector.
    const std::vector<std::uint8_t> cbor_of_good = Json::to_cbor(good);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* says;
    };
    // Names the right format, but as JSON text. Its first byte, 0x7B, announces in CBOR a string
    // with an eight-byte length, far longer than what follows.
    const std::string text = "{\"format\": \"mixmerge-progress\"}";
    // Where an entry is pushed at the end, the seven before it are sound, so an import that stored
    // values while still reading would leave some behind and fail the comparison with the contents
    // before.
    const Case cases[] = {
        {"text, not CBOR", {text.begin(), text.end()}, "it is not a progress file"},
        {"cut in the middle", {cbor_of_good.begin(), cbor_of_good.begin() + cbor_of_good.size() / 2},
         "it is not a progress file ("},
        {"another format", with([](Json& d) { d["format"] = "something-else"; }), "it is not a progress file"},
        {"a newer version", with([](Json& d) { d["version"] = 2; }), "written by a newer version"},
        {"no version", with([](Json& d) { d.erase("version"); }), "it has no version"},
        {"no entries", with([](Json& d) { d["entries"] = Json::object(); }), "no list of saved values"},
        {"an int out of range", with([&](Json& d) { entry(d, 0) = {{"key", "k"}, {"type", "int"}, {"value", 4294967296}}; }),
         "saved value 1 is damaged: its value is not of its type (int)"},
        {"a bool that is text", with([&](Json& d) { entry(d, 1) = {{"key", "k"}, {"type", "bool"}, {"value", "yes"}}; }),
         "saved value 2 is damaged"},
        {"an impossible date", with([&](Json& d) { entry(d, 0) = {{"key", "k"}, {"type", "date-time"}, {"value", "2026-02-30 10:00:00"}}; }),
         "not a date-time"},
        {"an unknown type", with([&](Json& d) { entry(d, 0)["type"] = "float"; }), "not one this version knows"},
        {"an empty key", with([&](Json& d) { entry(d, 0)["key"] = ""; }), "its key is not a name"},
        {"a key given twice", with([&](Json& d) { d["entries"].push_back(d["entries"][0]); }), "is given twice"},
        {"a record that is a number", with([&](Json& d) { entry(d, 0) = {{"key", "r"}, {"type", "record"}, {"value", 5}}; }),
         "its value is not of its type (record)"},
        {"an entry that is no object", with([](Json& d) { d["entries"].push_back(7); }), "it is not an object"},
    };
    // One store serves all the cases, so anything a refused file left in it would also show in the
    // cases after.
    SqliteSaveStore store(dir / "save.db");
    ASSERT_TRUE(store.SaveInt("Emoiji_Level", 9));
    ASSERT_TRUE(store.SaveString("OnlyHere", "stays"));
    const Json before = Contents(store);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = dir / "bad.mixmerge";
        // The temporary stream is closed at the end of this statement, so the bytes are written
        // out before the import opens the file.
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
        const auto outcome = services::ImportProgress(store, file);
        EXPECT_FALSE(outcome.ok);
        EXPECT_NE(outcome.message.find(c.says), std::string::npos) << outcome.message;
        EXPECT_NE(outcome.message.find("the progress is unchanged"), std::string::npos) << outcome.message;
        EXPECT_EQ(Contents(store), before);
        EXPECT_FALSE(HasStagingFiles(dir));
    }
    // Too large to be ours: refused by its size, unread (a sparse file costs no disk).
    const std::filesystem::path huge = dir / "huge.mixmerge";
    std::ofstream(huge).close();
    // One byte over the limit, the smallest size that must be refused; resize_file needs the file
    // to exist, hence the empty one made first.
    std::filesystem::resize_file(huge, services::kMaxProgressBytes + 1);
    const auto outcome = services::ImportProgress(store, huge);
    EXPECT_FALSE(outcome.ok);
    EXPECT_NE(outcome.message.find("more than a progress file may be"), std::string::npos) << outcome.message;
    EXPECT_EQ(Contents(store), before);
    EXPECT_FALSE(services::ImportProgress(store, dir / "missing.mixmerge").ok);
}

}  // namespace
