// Start to the first frame with a large save store against an empty one: opening the store must
// not read all of it. ProcessToFirstFrameWithStore runs the game (--headless --frames 2) on a data
// dir whose store holds about the given number of MB of pictures (its daily backup already taken,
// as on any start after the first of the day) until it exits. FullCheckOfTheStore is what opening
// used to pay before the first frame, and what the daily backup now pays off the frame: the full
// integrity check of the same file.
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/app/quiet_process.h"
#include "platform/engine/log.h"
#include "platform/services/sqlite_save_store.h"
#include "tests/support/temp_dir.h"

namespace {

// A data dir per size, made once per run: a store of `megabytes` MB of 30 KB pictures.
const std::filesystem::path& DataDir(long megabytes) {
    static std::map<long, std::unique_ptr<test_support::TempDir>> made;
    auto& dir = made[megabytes];
    if (dir) return dir->path();
    dir = std::make_unique<test_support::TempDir>("bench-store-start");
    const std::filesystem::path file = dir->path() / "save.db";
    engine::LogCapture quiet;
    {
        services::SqliteSaveStore store(file);
        store.WaitForBackup();
        store.SaveBool("KeyTuT", true);
    }
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    const std::string fill = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                             std::to_string(megabytes * 1000 / 30) +
                             ") INSERT INTO blobs(hash, bytes) SELECT randomblob(32), randomblob(30000) FROM n;"
                             "PRAGMA wal_checkpoint(TRUNCATE);";
    sqlite3_exec(db, fill.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    {
        // Today's backup, so a start does not take one (only one is kept, to spare the disk).
        services::SqliteSaveStore store(file);
        store.WaitForBackup();
        store.BackUpNow();
        store.WaitForBackup();
        const auto backups = store.BackupFiles();
        for (std::size_t i = 1; i < backups.size(); ++i) std::filesystem::remove(backups[i]);
    }
    return dir->path();
}

void ProcessToFirstFrameWithStore(benchmark::State& state) {
    const std::string data = DataDir(state.range(0)).string();
    for (auto _ : state) {
        if (bench_app::RunQuietly({MIXMERGE_GAME_BINARY, "--headless", "--mute", "--frames", "2", "--network",
                                   "offline", "--data-dir", data}) != 0) {
            state.SkipWithError("the game did not run cleanly");
            break;
        }
    }
    state.counters["store_MB"] =
        static_cast<double>(std::filesystem::file_size(DataDir(state.range(0)) / "save.db")) / 1e6;
}
BENCHMARK(ProcessToFirstFrameWithStore)->Arg(0)->Arg(1350)->Unit(benchmark::kMillisecond)->Iterations(10);

void FullCheckOfTheStore(benchmark::State& state) {
    const std::filesystem::path file = DataDir(state.range(0)) / "save.db";
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_exec(db, "PRAGMA integrity_check", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
}
BENCHMARK(FullCheckOfTheStore)->Arg(1350)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
