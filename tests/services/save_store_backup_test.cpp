// The save store's backups: taken and checked beside the file, three kept, and a damaged file
// (however it was damaged) comes back from the newest sound one instead of starting from nothing.

#include "platform/engine/log.h"
#include "platform/services/sqlite_backups.h"
#include "platform/services/sqlite_save_store.h"
#include "tests/services/raw_db.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

using services::SqliteSaveStore;
using test_support::RawDb;
using test_support::TempDir;

std::filesystem::path DbFile(const TempDir& dir) {
    return dir / "save.db";
}

void Overwrite(const std::filesystem::path& file, std::streamoff at, const std::string& bytes) {
    std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
    stream.seekp(at);
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Changes one key in the entries' index only (keeping it in order), which only the full check
// sees: "Level" -> "Lfvel".
void BreakTheKeyIndex(const std::filesystem::path& file) {
    long long page = 0, page_size = 0;
    {
        RawDb raw(file);
        page = raw.Number("SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_entries_1'");
        page_size = raw.Number("PRAGMA page_size");
    }
    std::string bytes(static_cast<std::size_t>(page_size), '\0');
    {
        std::ifstream in(file, std::ios::binary);
        in.seekg((page - 1) * page_size);
        in.read(bytes.data(), page_size);
    }
    const std::size_t at = bytes.find("Level");
    ASSERT_NE(at, std::string::npos);
    Overwrite(file, (page - 1) * page_size + static_cast<std::streamoff>(at) + 1, "f");
}

// A store whose newest backup holds Level 1 and whose file holds Level 2, closed. A large one is
// over the size that is fully checked when it opens.
void BackedUpThenPlayedOn(const TempDir& dir, bool large) {
    SqliteSaveStore store(DbFile(dir));
    store.WaitForBackup();
    if (large) {
        ASSERT_TRUE(store.SaveString("Padding", std::string(33 << 20, 'p')));
    }
    ASSERT_TRUE(store.SaveInt("Level", 1));
    ASSERT_TRUE(store.SaveString("Name", std::string(20000, 'n')));  // more than one page of data
    store.BackUpNow();
    store.WaitForBackup();
    ASSERT_TRUE(store.SaveInt("Level", 2));
}

TEST(SaveStoreBackups, ADamagedFileComesBackFromItsNewestBackupHoweverItWasDamaged) {
    struct Case {
        const char* damage;
        std::function<void(const std::filesystem::path&)> apply;
        bool large = false;
    };
    const Case cases[] = {
        {"bytes that are no database", [](const std::filesystem::path& file) {
             std::ofstream(file, std::ios::binary | std::ios::trunc) << "not a database at all";
         }},
        {"a zeroed header", [](const std::filesystem::path& file) { Overwrite(file, 0, std::string(100, '\0')); }},
        {"scribbled pages", [](const std::filesystem::path& file) { Overwrite(file, 4096, std::string(3 * 4096, 'Z')); }},
        {"cut to its first page", [](const std::filesystem::path& file) { std::filesystem::resize_file(file, 4096); }},
        {"an index that disagrees with its rows", BreakTheKeyIndex},
        // Found by the full check that comes with the backup, not at open.
        {"an index that disagrees with its rows, in a large store", BreakTheKeyIndex, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        TempDir dir("backup");
        BackedUpThenPlayedOn(dir, c.large);
        c.apply(DbFile(dir));
        engine::LogCapture log;
        SqliteSaveStore store(DbFile(dir));
        // What opening does not see, the full check with the next backup does (the game going to
        // the background); the store's next call then restores.
        store.BackUpNow();
        store.WaitForBackup();
        store.KeyExists("Level");
        store.LoadString("Name");
        EXPECT_EQ(store.SetAsideFiles().size(), 1u);
        EXPECT_EQ(store.LoadInt("Level"), 1) << "the backup's progress, not nothing";
        EXPECT_EQ(store.LoadString("Name"), std::string(20000, 'n'));
        EXPECT_TRUE(log.ContainsError("restored the save file from the backup of 20")) << "one line saying from when";
        EXPECT_TRUE(store.SaveInt("Level", 3));
        EXPECT_EQ(SqliteSaveStore(DbFile(dir)).LoadInt("Level"), 3);
        EXPECT_EQ(RawDb(DbFile(dir)).Text("PRAGMA integrity_check"), "ok");
    }
}

TEST(SaveStoreBackups, ADamagedNewestBackupGivesWayToTheOneBeforeAndNoneToAFreshFile) {
    TempDir dir("backup");
    {
        SqliteSaveStore store(DbFile(dir));
        store.WaitForBackup();
        for (int level = 1; level <= 2; ++level) {
            ASSERT_TRUE(store.SaveInt("Level", level));
            store.BackUpNow();
            store.WaitForBackup();
        }
        ASSERT_TRUE(store.SaveInt("Level", 3));
        ASSERT_EQ(store.BackupFiles().size(), 3u);
        std::ofstream(store.BackupFiles()[0], std::ios::trunc) << "damaged";
    }
    std::ofstream(DbFile(dir), std::ios::trunc) << "damaged";
    {
        engine::LogCapture log;
        SqliteSaveStore store(DbFile(dir));
        EXPECT_EQ(store.LoadInt("Level"), 1);
        EXPECT_TRUE(log.ContainsError("is damaged too"));
        store.WaitForBackup();
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        if (entry.path().filename().string().rfind("save.db.backup-", 0) == 0) std::filesystem::remove(entry.path());
    }
    std::ofstream(DbFile(dir), std::ios::trunc) << "damaged";
    engine::LogCapture log;
    SqliteSaveStore store(DbFile(dir));
    EXPECT_FALSE(store.LoadInt("Level").has_value());
    EXPECT_TRUE(log.ContainsError("no sound backup; starting a fresh save file"));
}

// Only the newest three are kept, and a copy that fails its check replaces none of them.
TEST(SaveStoreBackups, ThreeAreKeptAndADamagedCopyReplacesNone) {
    TempDir dir("backup");
    std::vector<std::filesystem::path> kept;
    {
        SqliteSaveStore store(DbFile(dir));
        store.WaitForBackup();
        EXPECT_EQ(store.BackupFiles().size(), 1u) << "the first opening takes one";
        for (int level = 1; level <= 4; ++level) {
            ASSERT_TRUE(store.SaveInt("Level", level));
            store.BackUpNow();
            store.WaitForBackup();
        }
        kept = store.BackupFiles();
        ASSERT_EQ(kept.size(), 3u);
        const std::string level = "SELECT value FROM entries WHERE key = 'Level'";
        EXPECT_EQ(RawDb(kept[0]).Text(level), "4") << "newest first";
        EXPECT_EQ(RawDb(kept[2]).Text(level), "2");
    }
    BreakTheKeyIndex(DbFile(dir));
    std::string why;
    EXPECT_EQ(services::sqlite::Backups(DbFile(dir)).Take(why), services::sqlite::Backups::Outcome::SourceDamaged);
    EXPECT_NE(why.find("integrity check"), std::string::npos) << why;
    EXPECT_EQ(SqliteSaveStore(DbFile(dir)).BackupFiles(), kept);
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().string().find(".partial"), std::string::npos) << entry.path();
}

// A second connection (the writer thread's) leaves the backups to the first.
TEST(SaveStoreBackups, OnlyTheFirstConnectionTakesThem) {
    TempDir dir("backup");
    SqliteSaveStore store(DbFile(dir));
    store.WaitForBackup();
    ASSERT_EQ(store.BackupFiles().size(), 1u);
    auto writer = store.OpenWriterConnection();
    ASSERT_NE(writer, nullptr);
    writer->BackUpNow();
    writer.reset();
    EXPECT_EQ(store.BackupFiles().size(), 1u);
}

}  // namespace
