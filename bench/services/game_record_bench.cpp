// The game's own made-emoji record (Emoji::DataUser) through the save store, 2,000 made emojis
// of about 30 KB of PNG each: what a save at focus loss and a load at start cost the game,
// record conversion included. save_store_bench.cpp measures the store alone with a record
// written the way record_json.h advises.

#include "emoji/DataUser.h"
#include "emoji/EmojiMergeData.h"
#include "platform/engine/log.h"
#include "platform/services/save_store_records.h"
#include "platform/services/sqlite_save_store.h"
#include "tests/services/test_record.h"
#include "tests/support/temp_dir.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

constexpr int kMade = 2000;
constexpr std::size_t kPictureBytes = 30 * 1024;
constexpr std::string_view kKey = "Emoiji_KeyDataUser";

void AddMade(Emoji::DataUser& user, std::uint32_t seed) {
    auto made = std::make_shared<Emoji::EmojiMergeData>();
    made->ByteIcon = services::StoredBinary(test_records::FakePicture(seed, kPictureBytes));
    user.AllElementMerge.Insert("u1f600u" + std::to_string(100000 + seed), std::move(made));
}

Emoji::DataUser BigUser() {
    Emoji::DataUser user;
    for (int i = 0; i < kMade; ++i) AddMade(user, static_cast<std::uint32_t>(i));
    return user;
}

void BM_SaveGameRecordAfterAddingOne(benchmark::State& state) {
    const test_support::TempDir dir("bench");
    {
        engine::LogCapture quiet;
        services::SqliteSaveStore store(dir / "save.db");
        Emoji::DataUser user = BigUser();
        services::SaveRecord(store, kKey, user);
        std::uint32_t next = kMade;
        for (auto _ : state) {
            state.PauseTiming();
            AddMade(user, next++);
            state.ResumeTiming();
            if (!services::SaveRecord(store, kKey, user)) state.SkipWithError("save failed");
        }
    }
}
BENCHMARK(BM_SaveGameRecordAfterAddingOne)->Unit(benchmark::kMillisecond)->Iterations(10);

// Pictures stay PNG bytes: nothing is decoded.
void BM_LoadGameRecordOf2000Pictures(benchmark::State& state) {
    const test_support::TempDir dir("bench");
    {
        services::SqliteSaveStore writer(dir / "save.db");
        services::SaveRecord(writer, kKey, BigUser());
    }
    {
        services::SqliteSaveStore store(dir / "save.db");
        for (auto _ : state) {
            auto user = services::LoadRecord<Emoji::DataUser>(store, kKey);
            if (!user || user->AllElementMerge.Size() != kMade) state.SkipWithError("load failed");
            benchmark::DoNotOptimize(user);
        }
    }
}
BENCHMARK(BM_LoadGameRecordOf2000Pictures)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
