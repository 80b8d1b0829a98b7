// The save store with the game's largest record: 2,000 made emojis of about 30 KB of PNG each.

#include "platform/engine/log.h"
#include "platform/services/save_store_records.h"
#include "platform/services/sqlite_save_store.h"
#include "tests/services/test_record.h"
#include "tests/support/temp_dir.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

using test_records::Album;
using test_records::FakePicture;
using test_records::Made;

constexpr int kMade = 2000;
constexpr std::size_t kPictureBytes = 30 * 1024;

Album BigAlbum() {
    Album album;
    album.AllElementMerge.reserve(kMade + 1000);
    for (int i = 0; i < kMade; ++i) {
        album.AllElementMerge.emplace_back(
            "u1f600u" + std::to_string(100000 + i),
            Made{FakePicture(static_cast<std::uint32_t>(i), kPictureBytes), i % 145, 18});
    }
    return album;
}

// One addition to a record of 2,000 made emojis, then the save the game does.
void BM_SaveRecordAfterAddingOne(benchmark::State& state) {
    const test_support::TempDir dir("bench");
    {
        engine::LogCapture quiet;
        services::SqliteSaveStore store(dir / "save.db");
        Album album = BigAlbum();
        services::SaveRecord(store, "Emoiji_KeyDataUser", album);
        std::uint32_t next = kMade;
        for (auto _ : state) {
            state.PauseTiming();
            album.AllElementMerge.emplace_back("new" + std::to_string(next),
                                               Made{FakePicture(next, kPictureBytes), 1, 2});
            ++next;
            state.ResumeTiming();
            if (!services::SaveRecord(store, "Emoiji_KeyDataUser", album)) state.SkipWithError("save failed");
        }
        state.counters["made_emojis"] = static_cast<double>(album.AllElementMerge.size());
    }
}
BENCHMARK(BM_SaveRecordAfterAddingOne)->Unit(benchmark::kMillisecond)->Iterations(50);

// Loading the same record back into the typed record; pictures stay PNG bytes (no decoding).
void BM_LoadRecordOf2000Pictures(benchmark::State& state) {
    const test_support::TempDir dir("bench");
    {
        services::SqliteSaveStore writer(dir / "save.db");
        services::SaveRecord(writer, "Emoiji_KeyDataUser", BigAlbum());
    }
    {
        // A fresh store, as at game start: nothing of the record is cached in memory.
        services::SqliteSaveStore store(dir / "save.db");
        std::size_t bytes = 0;
        for (auto _ : state) {
            auto album = services::LoadRecord<Album>(store, "Emoiji_KeyDataUser");
            if (!album || album->AllElementMerge.size() != kMade) state.SkipWithError("load failed");
            bytes = album
                        ? album->AllElementMerge.back().second.ByteIcon.size() * album->AllElementMerge.size()
                        : 0;
            benchmark::DoNotOptimize(album);
        }
        state.counters["picture_MB"] = static_cast<double>(bytes) / 1e6;
    }
}
BENCHMARK(BM_LoadRecordOf2000Pictures)->Unit(benchmark::kMillisecond)->Iterations(10);

// Opening the store at game start with that record on disk: the file's check reads every page.
void BM_OpenStoreHolding2000Pictures(benchmark::State& state) {
    const test_support::TempDir dir("bench");
    {
        services::SqliteSaveStore writer(dir / "save.db");
        services::SaveRecord(writer, "Emoiji_KeyDataUser", BigAlbum());
    }
    for (auto _ : state) {
        services::SqliteSaveStore store(dir / "save.db");
        if (!store.SetAsideFiles().empty() || store.File().empty()) state.SkipWithError("open failed");
        benchmark::DoNotOptimize(store.KeyExists("Emoiji_KeyDataUser"));
    }
}
BENCHMARK(BM_OpenStoreHolding2000Pictures)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
