/*
 * Runs the SQLite save store against real database files in a temporary folder, covering typed
 * values, records with pictures, damaged files, locks held by other connections and a killed
 * process. Many tests write through one store and read back through a second store or a RawDb
 * connection, so the result comes from disk and not from the first object. RawDb also plants
 * states for the store to meet, such as wrong kinds, deleted blobs and refused inserts. SmallAlbum
 * supplies the record that several tests share, and BlobCount shows how many pictures the file
 * holds. A LogCapture must exist before the call whose error line is checked.
 */
#include "platform/engine/log.h"
#include "platform/services/save_store_records.h"
#include "platform/services/sqlite_save_store.h"
#include "shell/KeyES3Manager.h"
#include "shell/PlayerPrefParameter.h"
#include "tests/services/test_record.h"
#include "tests/services/raw_db.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <fstream>
#include <sstream>
#include <limits>

namespace {

using services::SqliteSaveStore;
using test_records::Album;
using test_records::FakePicture;
using test_records::Made;
using test_support::RawDb;
using test_support::TempDir;

// Returns an equal record on each call, so a test can save one copy and compare what it loads with
// a fresh one.
Album SmallAlbum() {
    Album album;
    album.Name = "it's \"quoted\" and ünïcode 😀";
    album.Ratio = 0.25;
    // Keys deliberately out of sorted order: order must come back as inserted.
    album.AllElementMerge = {{"u1f600u1f3d6_ufe0f", Made{FakePicture(1, 300), 18, 46}},
                             {"u1f410u1f414", Made{FakePicture(2, 500), 0, 1}},
                             {"u1f4a9u1f4a9", Made{{}, 65, 65}},
                             {"aaa", Made{FakePicture(3, 10), 2, 3}}};
    // These repeat the pictures of entries 1 and 0 byte for byte, which gives the store duplicates
    // inside a single record.
    album.Datas = {album.AllElementMerge[1].second, album.AllElementMerge[0].second};
    album.Groups = {{"zeta", {3, 2, 1}}, {"alpha", {}}, {"mid", {-7}}};
    // The empty inner list must survive as an element of its own: dropping it would leave two
    // lists instead of three.
    album.Nested = {{1, 2}, {}, {std::numeric_limits<std::int32_t>::min()}};
    return album;
}

// One fixed name per folder, so that a reopened store, a RawDb and the direct file edits all meet
// the same database.
std::filesystem::path DbFile(const TempDir& dir) {
    return dir / "save.db";
}

TEST(SaveStore, EveryTypeRoundTripsAndSurvivesReopening) {
    TempDir dir("store");
    engine::LocalDateTime date;
    // 2024 is a leap year, so 29 February is a real date here; the damaged-values test holds the
    // opposite case, 30 February 2023.
    date.year = 2024;
    date.month = 2;
    date.day = 29;
    date.hour = 23;
    date.minute = 59;
    date.second = 58;
    date.day_of_week = 4;  // a Thursday
    const std::vector<std::int32_t> list = {0, -1, std::numeric_limits<std::int32_t>::max(),
                                            std::numeric_limits<std::int32_t>::min()};
    // Used as a key and as part of a value. Spliced into SQL text, its leading quote would end the
    // literal, so the round trip works only if the store passes it as data.
    const std::string awkward = "'; DROP TABLE entries; --";
    {
        SqliteSaveStore store(DbFile(dir));
        EXPECT_TRUE(store.SaveBool("t", true));
        EXPECT_TRUE(store.SaveBool("f", false));
        EXPECT_TRUE(store.SaveInt("min", std::numeric_limits<std::int32_t>::min()));
        EXPECT_TRUE(store.SaveInt("max", std::numeric_limits<std::int32_t>::max()));
        EXPECT_TRUE(store.SaveString("empty", ""));
        EXPECT_TRUE(store.SaveString(awkward, awkward + " ünïcode 😀"));
        EXPECT_TRUE(store.SaveDateTime("date", date));
        EXPECT_TRUE(store.SaveIntList("list", list));
        EXPECT_TRUE(store.SaveIntList("no list", {}));
        EXPECT_TRUE(services::SaveRecord(store, "album", SmallAlbum()));
    }
    // The first store was destroyed at the end of the block above, so everything read from here on
    // has to come from the file.
    SqliteSaveStore store(DbFile(dir));
    EXPECT_EQ(store.LoadBool("t"), true);
    EXPECT_EQ(store.LoadBool("f"), false);
    EXPECT_EQ(store.LoadInt("min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(store.LoadInt("max"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(store.LoadString("empty"), "");
    EXPECT_EQ(store.LoadString(awkward), awkward + " ünïcode 😀");
    const auto loaded_date = store.LoadDateTime("date");
    ASSERT_TRUE(loaded_date);
    EXPECT_EQ(loaded_date->year, 2024);
    EXPECT_EQ(loaded_date->month, 2);
    EXPECT_EQ(loaded_date->day, 29);
    EXPECT_EQ(loaded_date->hour, 23);
    EXPECT_EQ(loaded_date->minute, 59);
    EXPECT_EQ(loaded_date->second, 58);
    EXPECT_EQ(loaded_date->day_of_week, 4);
    EXPECT_EQ(store.LoadIntList("list"), list);
    EXPECT_EQ(store.LoadIntList("no list"), std::vector<std::int32_t>{});
    const auto album = services::LoadRecord<Album>(store, "album");
    ASSERT_TRUE(album);
    // Equality compares the vectors element by element, so it covers order as well; the two checks
    // after it make a lost insertion order easy to recognise in a failure.
    EXPECT_EQ(*album, SmallAlbum());
    EXPECT_EQ(album->AllElementMerge.front().first, "u1f600u1f3d6_ufe0f");
    EXPECT_EQ(album->Groups.front().first, "zeta");
    // The journal mode is recorded in the database file, which is why a separate connection can
    // see what the store chose.
    EXPECT_EQ(RawDb(DbFile(dir)).Text("PRAGMA journal_mode"), "wal");
}

TEST(SaveStore, AbsentKeysGiveDefaultsAndFreshInstallHasNoKeys) {
    TempDir dir("store");
    // Created before the store, so that errors logged while a new file is being set up would also
    // fail the check for an empty error list.
    engine::LogCapture log;
    SqliteSaveStore store(DbFile(dir));
    // The last key is wrapped in std::string_view because a braced list in a range-for must have a
    // single element type.
    for (std::string_view key :
         {KeyES3Manager::KeyTuT, KeyES3Manager::KeyShowAds, KeyES3Manager::KeyFistOpenGame,
          KeyES3Manager::Emoiji_KeyDataUser, KeyES3Manager::KeyDataUnLock, PlayerPrefParameter::SOUND,
          std::string_view("CountOpenGame")}) {
        EXPECT_FALSE(store.KeyExists(key)) << key;
    }
    // Both false and true are asked for as defaults, so a load that returned a fixed value for an
    // absent key would fail one of these lines.
    EXPECT_FALSE(store.LoadBool(KeyES3Manager::KeyTuT, false));
    EXPECT_TRUE(store.LoadBool(KeyES3Manager::KeyFistOpenGame, true));
    EXPECT_TRUE(store.LoadBool(PlayerPrefParameter::MUSIC, true));
    EXPECT_EQ(store.LoadInt("days_played", 1), 1);
    EXPECT_EQ(store.LoadString("OPEN_AD_UNIT_ID", "fallback"), "fallback");
    EXPECT_EQ(store.LoadIntList(KeyES3Manager::KeyDataUnLock, {4}), std::vector<std::int32_t>{4});
    EXPECT_FALSE(store.LoadDateTime("lastTimePlay"));
    EXPECT_FALSE(services::LoadRecord<Album>(store, KeyES3Manager::Emoiji_KeyDataUser));
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty()) << "an absent key is not an error";

    // Keys are exact, case-sensitive strings.
    store.SaveBool("KeyTuT", true);
    EXPECT_FALSE(store.KeyExists("keytut"));
    EXPECT_TRUE(store.KeyExists(KeyES3Manager::KeyTuT));
}

// The strings are the lookup keys of saved values: after a change to one, rows stored under the
// old text are no longer found. Constant and text may differ, as with KeyDataElementMenu, which
// holds "DataElementMenu".
TEST(KeyConstants, HoldTheExactKeyStrings) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {KeyES3Manager::KeyTuT, "KeyTuT"},
        {KeyES3Manager::KeyShowAds, "KeyShowAds"},
        {KeyES3Manager::Little_KeyDataMergeSuccessfully, "Little_KeyDataMergeSuccessfully"},
        {KeyES3Manager::Little_KeyDataUser, "Little_KeyDataUser"},
        {KeyES3Manager::KeyDataElementMenu, "DataElementMenu"},
        {KeyES3Manager::KeyDataElementFavorite, "DataElementFavorite"},
        {KeyES3Manager::KeyFistOpenGame, "KeyFistOpenGame"},
        {KeyES3Manager::Emoiji_KeyDataMergeSuccessfully, "Emoiji_KeyDataMergeSuccessfully"},
        {KeyES3Manager::Emoiji_KeyDataUser, "Emoiji_KeyDataUser"},
        {KeyES3Manager::KeyDataUnLock, "KeyDataUnLock"},
        {PlayerPrefParameter::SOUND, "sound"},
        {PlayerPrefParameter::MUSIC, "music"},
        {PlayerPrefParameter::VIBRATION, "vibration"},
    };
    for (const auto& [constant, expected] : cases) EXPECT_EQ(constant, expected);
}

TEST(SaveStore, ValueOfAnotherTypeReadsAsDefault) {
    TempDir dir("store");
    SqliteSaveStore store(DbFile(dir));
    store.SaveInt("k", 5);
    engine::LogCapture log;
    // A stored 5 taken as a truth value would give true as well, so this line alone proves little;
    // the string default and the logged error below settle it.
    EXPECT_TRUE(store.LoadBool("k", true));
    EXPECT_EQ(store.LoadString("k", "d"), "d");
    EXPECT_TRUE(log.ContainsError("the value of k is damaged"));
    // A later save of another type replaces the value.
    store.SaveBool("k", false);
    EXPECT_EQ(store.LoadBool("k"), false);
    // The default is 9 because a stored false converted to a number would give 0, which must not
    // pass for an int.
    EXPECT_EQ(store.LoadInt("k", 9), 9);
}

TEST(SaveStore, HandDamagedValuesGiveDefaultsWithAnErrorLine) {
    struct Case {
        const char* key;
        const char* kind_and_value;  // SQL for (kind, value)
    };
    // The first number is the kind, and the loads below show the pairing: 1 bool, 2 int, 3 string,
    // 4 date, 5 int list, 6 record. 1099511627776 is 2^40 and 4294967296 is 2^32, both outside the
    // 32-bit range.
    const Case cases[] = {
        {"bool seven", "1, 7"},
        {"bool text", "1, 'yes'"},
        {"int too wide", "2, 1099511627776"},
        {"int as text", "2, '12'"},
        {"string as int", "3, 12"},
        {"date nonsense", "4, '2024-13-01T00:00:00'"},
        {"date 30 February", "4, '2023-02-30T10:00:00'"},
        {"list with text", "5, '[1,\"x\"]'"},
        {"list cut short", "5, '[1,2'"},
        {"list too wide", "5, '[4294967296]'"},
        {"record garbage", "6, x'00ff13'"},
        {"record as text", "6, 'hello'"},
        // Headers that claim more items than any record of a few bytes can hold.
        {"record claims a huge array", "6, x'9bffffffffffffff00'"},
        {"record claims a huge map", "6, x'bb7fffffffffffffff'"},
        {"record claims a long string", "6, x'7a7fffffff61'"},
        {"unknown kind", "99, 1"},
    };
    TempDir dir("store");
    {
        SqliteSaveStore store(DbFile(dir));  // creates the schema
    }
    {
        RawDb raw(DbFile(dir));
        for (const Case& c : cases) {
            // The value goes in as an SQL expression so that a case can choose its storage type:
            // 12 is a number, '12' is text and x'..' is a blob. The keys are spliced in unescaped,
            // so a new case must not have a quote in its key.
            raw.Exec(std::string("INSERT INTO entries(key, kind, value) VALUES('") + c.key + "', " +
                     c.kind_and_value + ")");
        }
    }
    // Nesting that would take the reader's stack: arrays in arrays, and a chain of tags.
    std::string deep_arrays, deep_tags;
    // The comma keeps both appends inside the loop, which has no braces. Each round adds two hex
    // digits, one byte, so both values end up 200000 levels deep.
    for (int i = 0; i < 200000; ++i) deep_arrays += "81", deep_tags += "c6";
    {
        RawDb raw(DbFile(dir));
        raw.Exec("INSERT INTO entries(key, kind, value) VALUES('record nested deep', 6, x'" + deep_arrays +
                 "f6')");
        raw.Exec("INSERT INTO entries(key, kind, value) VALUES('record of tags', 6, x'" + deep_tags + "f6')");
    }
    SqliteSaveStore store(DbFile(dir));
    engine::LogCapture log;
    for (const char* key : {"record claims a huge array", "record claims a huge map",
                            "record claims a long string", "record nested deep", "record of tags"}) {
        EXPECT_FALSE(services::LoadRecord<Album>(store, key)) << key;
        EXPECT_TRUE(log.ContainsError(std::string("the value of ") + key + " is damaged")) << key;
    }
    // Here 7 read as a truth value would also be true, so it is the error line checked at the end
    // that shows the value was refused.
    EXPECT_TRUE(store.LoadBool("bool seven", true));
    EXPECT_FALSE(store.LoadBool("bool text", false));
    // A default of 3 can't be confused with a lenient read: the low 32 bits of 2^40 are 0, and the
    // text '12' would convert to 12.
    EXPECT_EQ(store.LoadInt("int too wide", 3), 3);
    EXPECT_EQ(store.LoadInt("int as text", 3), 3);
    EXPECT_EQ(store.LoadString("string as int", "d"), "d");
    EXPECT_FALSE(store.LoadDateTime("date nonsense"));
    EXPECT_FALSE(store.LoadDateTime("date 30 February"));
    // The default {8} differs from what a partial read would leave: {1} from the first two lists,
    // and {0} from 4294967296 cut to 32 bits.
    EXPECT_EQ(store.LoadIntList("list with text", {8}), std::vector<std::int32_t>{8});
    EXPECT_EQ(store.LoadIntList("list cut short", {8}), std::vector<std::int32_t>{8});
    EXPECT_EQ(store.LoadIntList("list too wide", {8}), std::vector<std::int32_t>{8});
    EXPECT_FALSE(services::LoadRecord<Album>(store, "record garbage"));
    EXPECT_FALSE(services::LoadRecord<Album>(store, "record as text"));
    // The stored value is 1, so a load that ignored the kind would return true.
    EXPECT_FALSE(store.LoadBool("unknown kind"));
    // Relies on each case having been loaded above, since that is when its error line is logged. A
    // case added to the table needs a load of its own before this loop.
    for (const Case& c : cases) {
        EXPECT_TRUE(log.ContainsError(std::string("the value of ") + c.key + " is damaged")) << c.key;
    }
    // The rest of the store is unharmed and the damaged keys can be saved again.
    EXPECT_TRUE(store.SaveBool("bool seven", false));
    EXPECT_EQ(store.LoadBool("bool seven"), false);
}

// A value kept aside is copied as it lies on disk into its own file beside the store (a second
// one beside the first), the key itself untouched; nothing is kept for an absent key.
TEST(SaveStore, AValueKeptAsideIsCopiedByteForByteBesideTheStore) {
    TempDir dir("store");
    SqliteSaveStore store(DbFile(dir));
    // The length is given because a plain C string would end at the zero byte after 5 characters;
    // 5 + 1 + 8 makes 14.
    ASSERT_TRUE(store.SaveString("Odd key/with:marks", std::string("bytes\0and more", 14)));
    const std::string first = store.SetAsideValue("Odd key/with:marks");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(std::filesystem::path(first).parent_path(), DbFile(dir).parent_path());
    // The blank, the slash and the colon each become an underscore, so the key yields one valid
    // file name: save.db.Odd_key_with_marks.unreadable.
    EXPECT_EQ(std::filesystem::path(first).filename().string(), DbFile(dir).filename().string() +
                                                                    ".Odd_key_with_marks.unreadable");
    // Binary mode and copying the whole stream buffer keep the zero byte and what follows it, so
    // the comparison covers all 14 bytes.
    std::ifstream in(first, std::ios::binary);
    std::ostringstream kept;
    kept << in.rdbuf();
    EXPECT_EQ(kept.str(), std::string("bytes\0and more", 14));
    EXPECT_EQ(store.LoadString("Odd key/with:marks", ""), std::string("bytes\0and more", 14));
    const std::string second = store.SetAsideValue("Odd key/with:marks");
    EXPECT_NE(second, first);
    EXPECT_TRUE(std::filesystem::exists(first) && std::filesystem::exists(second));
    EXPECT_EQ(store.SetAsideValue("no such key"), "");
}

TEST(SaveStore, RecordWithMissingPictureOrWrongShapeReadsAsAbsent) {
    TempDir dir("store");
    SqliteSaveStore store(DbFile(dir));
    ASSERT_TRUE(services::SaveRecord(store, "album", SmallAlbum()));
    // Valid JSON of the wrong shape, with a number where Album has a string. The store can read
    // the value, and the failure comes only in the conversion to Album, hence the different error
    // text checked below.
    ASSERT_TRUE(store.SaveJson("not an album", nlohmann::ordered_json{{"Name", 5}}));
    {
        RawDb raw(DbFile(dir));
        // Removes one picture behind the store's back while the album's row in entries stays,
        // leaving a reference that leads nowhere.
        raw.Exec("DELETE FROM blobs WHERE id = (SELECT min(id) FROM blobs)");
    }
    engine::LogCapture log;
    EXPECT_FALSE(services::LoadRecord<Album>(store, "album"));
    EXPECT_TRUE(log.ContainsError("the value of album is damaged (a picture is missing)"));
    EXPECT_FALSE(services::LoadRecord<Album>(store, "not an album"));
    EXPECT_TRUE(log.ContainsError("the record not an album is damaged"));
    // With a default given, LoadRecord returns a plain record instead of an optional. The braces
    // fill the fields in declaration order, so "new" is Name and 1 is Ratio.
    EXPECT_EQ(services::LoadRecord<Album>(store, "not an album", Album{{}, {}, {}, {}, "new", 1}).Name,
              "new");
}

// Opens a connection of its own for each count, so it sees only what has been committed, even
// while the test's store is still open.
long long BlobCount(const TempDir& dir) {
    return RawDb(DbFile(dir)).Number("SELECT count(*) FROM blobs");
}

TEST(SaveStore, PicturesAreStoredOnceAndDroppedWhenNoLongerUsed) {
    TempDir dir("store");
    SqliteSaveStore store(DbFile(dir));
    Album album = SmallAlbum();  // 4 made pictures, 2 of them also in Datas
    ASSERT_TRUE(services::SaveRecord(store, "album", album));
    // The four are 300, 500, 0 and 10 bytes long: the empty picture takes a row too, while the two
    // copies in Datas add none.
    EXPECT_EQ(BlobCount(dir), 4);

    // A second key sharing one picture keeps it alive when the first key drops it.
    Album other;
    // The 300-byte picture, the same one the album is about to give up.
    other.Datas = {album.AllElementMerge[0].second};
    ASSERT_TRUE(services::SaveRecord(store, "other", other));
    EXPECT_EQ(BlobCount(dir), 4);

    album.AllElementMerge.erase(album.AllElementMerge.begin());
    // Datas holds a copy of the erased entry's picture, so without this the album itself would
    // still be using it.
    album.Datas.clear();
    ASSERT_TRUE(services::SaveRecord(store, "album", album));
    EXPECT_EQ(BlobCount(dir), 4) << "the dropped picture is still used by the other key";
    ASSERT_TRUE(store.SaveBool("other", true));
    // Overwriting a record with a plain value gives up its pictures too. The 300-byte one had its
    // last user in this key; the album's 500, 0 and 10 byte pictures remain.
    EXPECT_EQ(BlobCount(dir), 3);
    ASSERT_TRUE(store.SaveInt("album", 1));
    EXPECT_EQ(BlobCount(dir), 0);
}

// A write the database refuses (as a full disk would) in the middle of records saved together:
// none of them changes, pictures included, and the next save puts all of them down.
TEST(SaveStore, RecordsSavedTogetherAreAllOrNothing) {
    TempDir dir("store");
    SqliteSaveStore store(DbFile(dir));
    const Album before = SmallAlbum();
    // All three records hold the same four pictures, so each of those is shared by three keys when
    // the batch starts.
    for (const char* key : {"first", "second", "third"}) ASSERT_TRUE(services::SaveRecord(store, key, before));
    const long long blobs_before = BlobCount(dir);

    Album after = before;
    after.Name = "after";
    after.AllElementMerge.push_back({"new", Made{FakePicture(9, 64), 1, 2}});
    // The trigger becomes part of the database schema, so it also acts on the store's own
    // connection until it is dropped below.
    RawDb raw(DbFile(dir));
    // RAISE(ABORT) undoes just the failing statement and leaves an open transaction open. Undoing
    // "first" and "second", which are added ahead of it, is therefore up to the store.
    raw.Exec("CREATE TRIGGER refuse_third BEFORE INSERT ON entries WHEN NEW.key = 'third'"
             " BEGIN SELECT RAISE(ABORT, 'refused'); END");

    // Builds a new batch for each call, so the second Save starts from the full set whatever the
    // failed one did to its batch.
    auto batch = [&] {
        services::RecordBatch records;
        records.Add("first", after);
        records.Add("second", after);
        records.Add("third", after);
        return records;
    };
    EXPECT_FALSE(batch().Save(store));
    for (const char* key : {"first", "second", "third"}) {
        EXPECT_EQ(services::LoadRecord<Album>(store, key), before) << key;
        // Asks the disk separately, since the store that saw the failure could give the right
        // answer from memory alone.
        SqliteSaveStore reopened(DbFile(dir));
        EXPECT_EQ(services::LoadRecord<Album>(reopened, key), before) << key << " after reopening";
    }
    EXPECT_EQ(BlobCount(dir), blobs_before) << "the new picture went back with its record";

    raw.Exec("DROP TRIGGER refuse_third");
    EXPECT_TRUE(batch().Save(store));
    SqliteSaveStore reopened(DbFile(dir));
    for (const char* key : {"first", "second", "third"})
        EXPECT_EQ(services::LoadRecord<Album>(reopened, key), after) << key;
    // Just one more, because the three records share the single new 64-byte picture.
    EXPECT_EQ(BlobCount(dir), blobs_before + 1);
}

TEST(SaveStore, SavingAfterOneAdditionWritesOnlyTheNewPicture) {
    TempDir dir("store");
    const std::size_t picture_size = 30 * 1024;
    Album album;
    for (std::uint32_t i = 0; i < 40; ++i) {
        // The index is the seed, which gives each entry its own picture; identical ones would be
        // stored once and make the first save too small to measure.
        album.AllElementMerge.emplace_back("key" + std::to_string(i),
                                           Made{FakePicture(i, picture_size), 1, 2});
    }
    SqliteSaveStore store(DbFile(dir));
    ASSERT_TRUE(services::SaveRecord(store, "album", album));
    // SQLite keeps its write-ahead log beside the database under this suffix and appends committed
    // pages to it, so its growth shows how much a save wrote. The store must stay open, as closing
    // the last connection normally removes the log.
    const std::filesystem::path wal = DbFile(dir).string() + "-wal";
    const auto before = std::filesystem::file_size(wal);
    ASSERT_GT(before, 40 * picture_size) << "the first save holds every picture";

    album.AllElementMerge.emplace_back("new", Made{FakePicture(999, picture_size), 3, 4});
    ASSERT_TRUE(services::SaveRecord(store, "album", album));
    const auto grown = std::filesystem::file_size(wal) - before;
    // The limit is 4 * 30720 = 122880 bytes, which leaves room for the record and page overhead
    // around one picture. Rewriting all 41 would take over 1.2 million.
    EXPECT_LT(grown, 4 * picture_size) << "the second save rewrote old pictures";

    SqliteSaveStore reopened(DbFile(dir));
    EXPECT_EQ(services::LoadRecord<Album>(reopened, "album"), album);
}

TEST(SaveStore, GarbageFileIsSetAsideAndPlayContinues) {
    TempDir dir("store");
    {
        // The inner block closes the stream, so the bytes are on disk before the store opens the
        // file.
        std::ofstream garbage(DbFile(dir), std::ios::binary);
        garbage << "this is not a database, just bytes that happen to sit where the save file goes";
    }
    engine::LogCapture log;
    SqliteSaveStore store(DbFile(dir));
    ASSERT_EQ(store.SetAsideFiles().size(), 1u);
    const auto aside = store.SetAsideFiles().front();
    EXPECT_TRUE(std::filesystem::exists(aside));
    EXPECT_EQ(aside.parent_path(), dir.path());
    std::ifstream kept(aside, std::ios::binary);
    std::string first_word;
    kept >> first_word;
    EXPECT_EQ(first_word, "this") << "the damaged file is kept as it was";
    EXPECT_TRUE(log.ContainsError("moved to"));
    // The original path is in use again, now for a new database, so later runs find their saves in
    // the usual place.
    EXPECT_EQ(store.File(), DbFile(dir));
    EXPECT_FALSE(store.LoadBool("KeyTuT", false));
    EXPECT_TRUE(store.SaveBool("KeyTuT", true));
    EXPECT_EQ(SqliteSaveStore(DbFile(dir)).LoadBool("KeyTuT"), true);
}

// An index that no longer matches its table passes the quick check, yet a save into it may
// not read back: such a file is damaged too. A small file is fully checked when it opens; a large
// one with its backup (daily, and when the game goes to the background), after which the store's
// next call sets it aside. Either way it is aside after a backup and one call.
TEST(SaveStore, FileWhoseKeyIndexDisagreesWithItsRowsIsSetAside) {
    TempDir dir("store");
    {
        // When the only connection closes, SQLite copies the write-ahead log into the main file.
        // The edit below works on that file's bytes and depends on it.
        SqliteSaveStore store(DbFile(dir));
        ASSERT_TRUE(store.SaveInt("Emoiji_Level", 7));
        ASSERT_TRUE(store.SaveString("Emoiji_Name", "x"));
    }
    long long page = 0, page_size = 0;
    {
        RawDb raw(DbFile(dir));
        // SQLite gives this name to the index it creates by itself for a table's unique key. With
        // two short keys the whole index fits on its root page.
        page = raw.Number("SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_entries_1'");
        page_size = raw.Number("PRAGMA page_size");
    }
    // Change the key in the index only, keeping the index in order: "Emoiji_Level" -> "Emoiji_Lfvel".
    std::fstream file(DbFile(dir), std::ios::in | std::ios::out | std::ios::binary);
    std::string bytes(static_cast<std::size_t>(page_size), '\0');
    // Pages are numbered from 1, so page 4 of a file with 4096-byte pages would start at byte 3 *
    // 4096 = 12288.
    file.seekg((page - 1) * page_size);
    file.read(bytes.data(), page_size);
    const std::size_t at = bytes.find("Emoiji_Level");
    ASSERT_NE(at, std::string::npos);
    // Offset 8 is the first "e" of "Level". The changed key still sorts before "Emoiji_Name", so
    // the index stays in order and only its match with the table is broken.
    bytes[at + 8] = 'f';
    file.seekp((page - 1) * page_size);
    file.write(bytes.data(), page_size);
    file.close();
    ASSERT_EQ(RawDb(DbFile(dir)).Text("PRAGMA quick_check"), "ok") << "the damage the quick check misses";

    engine::LogCapture log;
    SqliteSaveStore store(DbFile(dir));
    store.BackUpNow();
    // Without the wait, the next call could come before the backup's full check has finished, and
    // the file would not yet be set aside.
    store.WaitForBackup();
    store.KeyExists("Emoiji_Name");
    EXPECT_EQ(store.SetAsideFiles().size(), 1u);
    EXPECT_TRUE(log.ContainsError("integrity check"));
    EXPECT_TRUE(store.SaveInt("Emoiji_Level", 3));
    EXPECT_EQ(store.LoadInt("Emoiji_Level"), 3);
    EXPECT_EQ(RawDb(DbFile(dir)).Text("PRAGMA integrity_check"), "ok");
}

TEST(SaveStore, FileWithDamagedPagesIsSetAside) {
    TempDir dir("store");
    {
        SqliteSaveStore store(DbFile(dir));
        Album album;
        for (std::uint32_t i = 0; i < 20; ++i) {
            album.AllElementMerge.emplace_back(std::string("k").append(std::to_string(i)), Made{FakePicture(i, 8000), 1, 2});
        }
        ASSERT_TRUE(services::SaveRecord(store, "album", album));
        // Moves the log's pages into the main file and empties the log, so that no intact copies
        // there can stand in for the pages overwritten next.
        RawDb(DbFile(dir)).Exec("PRAGMA wal_checkpoint(TRUNCATE)");
    }
    {
        // Scribble over the middle of the file, keeping its header intact.
        std::fstream file(DbFile(dir), std::ios::in | std::ios::out | std::ios::binary);
        // Bytes 4096 to 16383 are overwritten. The pictures alone take 20 * 8000 = 160000 bytes,
        // so this lands inside the file and does not extend it.
        file.seekp(4096);
        const std::string scribble(3 * 4096, '\x5a');
        file.write(scribble.data(), static_cast<std::streamsize>(scribble.size()));
    }
    engine::LogCapture log;
    SqliteSaveStore store(DbFile(dir));
    EXPECT_EQ(store.SetAsideFiles().size(), 1u);
    EXPECT_TRUE(log.ContainsError("Save store: cannot use"));
    // The store now works on a new, empty database; the album went away with the damaged file.
    EXPECT_FALSE(store.KeyExists("album"));
    EXPECT_TRUE(store.SaveInt("CountOpenGame", 1));
    EXPECT_EQ(store.LoadInt("CountOpenGame"), 1);
}

TEST(SaveStore, FolderThatCannotBeCreatedFallsBackToMemory) {
    TempDir dir("store");
    // The temporary stream is destroyed at the end of the statement, which closes the file before
    // the store tries to use it as a folder.
    std::ofstream(dir / "occupied") << "a file where a folder should be";
    engine::LogCapture log;
    SqliteSaveStore store(dir / "occupied" / "save.db");
    // An empty path is how the store reports that it has no file behind it.
    EXPECT_TRUE(store.File().empty());
    EXPECT_TRUE(log.ContainsError("in memory only"));
    EXPECT_FALSE(store.SaveInt("CountOpenGame", 2)) << "kept for this run, but not on disk";
    EXPECT_EQ(store.LoadInt("CountOpenGame"), 2);
}

// A second copy of the game in the middle of a save holds the write lock. The file is sound, so
// the store must read it as it is and never take it for damage.
TEST(SaveStore, AFileLockedByAnotherCopyOfTheGameIsUsedNotSetAside) {
    TempDir dir("store");
    {
        SqliteSaveStore first(DbFile(dir));
        ASSERT_TRUE(first.SaveInt("CountOpenGame", 7));
    }
    RawDb other(DbFile(dir));
    // Takes the write lock at once. In write-ahead mode readers are not blocked and see the last
    // commit, so the store can read 7 while the new row stays invisible to it.
    other.Exec("BEGIN IMMEDIATE");
    other.Exec("INSERT INTO entries(key, kind, value) VALUES('days_played', 2, 3)");
    engine::LogCapture log;
    SqliteSaveStore store(DbFile(dir));
    EXPECT_TRUE(store.SetAsideFiles().empty());
    EXPECT_EQ(store.File(), DbFile(dir));
    EXPECT_EQ(store.LoadInt("CountOpenGame"), 7);
    other.Exec("COMMIT");
    // The same store object sees the row once it is committed, so it must not hold on to the view
    // it had when it opened.
    EXPECT_EQ(store.LoadInt("days_played"), 3);
    EXPECT_TRUE(store.SaveInt("CountOpenGame", 8));
    EXPECT_EQ(SqliteSaveStore(DbFile(dir)).LoadInt("CountOpenGame"), 8);
}

// A sound file that cannot be used right now (here: another copy of the game holds the lock
// while the file is still being set up) stays where it is; this run keeps its values in memory.
TEST(SaveStore, ASoundFileThatCannotBeUsedNowIsLeftAlone) {
    TempDir dir("store");
    RawDb other(DbFile(dir));
    other.Exec("CREATE TABLE placeholder(x)");
    // This file was made by the raw connection and is not in write-ahead mode, so an exclusive
    // transaction shuts out readers as well, unlike the immediate one in the test above.
    other.Exec("BEGIN EXCLUSIVE");
    engine::LogCapture log;
    SqliteSaveStore store(DbFile(dir));
    EXPECT_TRUE(store.SetAsideFiles().empty());
    EXPECT_TRUE(store.File().empty());
    EXPECT_TRUE(log.ContainsError("in memory only"));
    EXPECT_FALSE(store.SaveInt("CountOpenGame", 1)) << "kept for this run, but not on disk";
    EXPECT_EQ(store.LoadInt("CountOpenGame"), 1);
    other.Exec("COMMIT");
    // The table made by the other connection is still in the file at the original path.
    EXPECT_EQ(RawDb(DbFile(dir)).Text("SELECT name FROM sqlite_master"), "placeholder");
}

// The child saves in a loop and reports each save that returned; the parent kills it with
// SIGKILL mid-loop and checks that the last reported save is there and the file is sound.
TEST(SaveStore, SigkillDuringSavesKeepsTheLastReturnedSave) {
    for (int kill_after : {5, 23, 61}) {
        TempDir dir("store");
        int pipe_fds[2];
        // The pipe has to exist before the fork, so that parent and child each inherit both ends.
        ASSERT_EQ(pipe(pipe_fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipe_fds[0]);
            // Opened after the fork, because an SQLite connection must not be carried from one
            // process into another.
            SqliteSaveStore store(DbFile(dir));
            Album album;
            for (std::int32_t i = 1;; ++i) {
                album.AllElementMerge.emplace_back(
                    std::string("k").append(std::to_string(i)), Made{FakePicture(static_cast<std::uint32_t>(i), 4000), i, i});
                // The album is saved before the count, as two separate saves, so a kill between
                // them leaves the album one entry ahead. _exit skips the test framework's cleanup
                // in the child, and an exit code instead of a signal fails the parent's
                // WIFSIGNALED check.
                if (!services::SaveRecord(store, "album", album) || !store.SaveInt("count", i)) _exit(3);
                // Sent only after both saves have returned, so each number that reaches the parent
                // stands for data that must survive.
                if (write(pipe_fds[1], &i, sizeof(i)) != sizeof(i)) _exit(4);
            }
        }
        // With its own write end open, the parent would never see the end of the pipe, and the
        // drain loop below would block forever.
        close(pipe_fds[1]);
        std::int32_t last = 0;
        while (last < kill_after) {
            // If the child gives up early, the read returns 0 at the end of the pipe, and the test
            // fails here instead of waiting.
            ASSERT_EQ(read(pipe_fds[0], &last, sizeof(last)), static_cast<ssize_t>(sizeof(last)));
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        // Drain reports written between the last read and the kill.
        while (read(pipe_fds[0], &last, sizeof(last)) == static_cast<ssize_t>(sizeof(last))) {
        }
        close(pipe_fds[0]);

        // Checked before a store opens the file, so nothing the store does on opening can hide
        // damage left by the kill.
        EXPECT_EQ(RawDb(DbFile(dir)).Text("PRAGMA integrity_check"), "ok");
        SqliteSaveStore store(DbFile(dir));
        EXPECT_TRUE(store.SetAsideFiles().empty());
        const std::int32_t count = store.LoadInt("count", 0);
        EXPECT_GE(count, last);
        // The kill can fall between saving the count and reporting it: with 23 as the last report,
        // the file may hold 23 or 24.
        EXPECT_LE(count, last + 1);
        const auto album = services::LoadRecord<Album>(store, "album");
        ASSERT_TRUE(album);
        ASSERT_GE(static_cast<std::int32_t>(album->AllElementMerge.size()), count);
        // Entry i was appended at index i - 1 with seed i, so a count of 24 is checked against
        // index 23 and FakePicture(24). The count is at least 5 here, so the index can't go below
        // zero.
        EXPECT_EQ(album->AllElementMerge[static_cast<std::size_t>(count) - 1].second.ByteIcon,
                  FakePicture(static_cast<std::uint32_t>(count), 4000));
    }
}

}  // namespace

namespace {

// At the largest value the counter has to stay put, because adding one would overflow a signed
// int, which is undefined behaviour. Negative counts still go up normally, -5 to -4.
TEST(StoredCounters, CountUpByOneAndStayAtTheLargestInt) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    const std::pair<std::int32_t, std::int32_t> cases[] = {
        {0, 1}, {-5, -4}, {kMax - 1, kMax}, {kMax, kMax}, {kMin, kMin + 1}};
    for (const auto& [count, next] : cases) EXPECT_EQ(services::NextCount(count), next) << count;
}

}  // namespace
