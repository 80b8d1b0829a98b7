// The Emoji mode with thousands of made emojis (5,000 unless a case says), each with a real picture from the picture server.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "content/content_dir.h"
#include "emoji/DataUser.h"
#include "emoji/ElementDataMergeSuccessfully.h"
#include "emoji/GameController.h"
#include "emoji/HintSearch.h"
#include "emoji/MadeEmojiRecords.h"
#include "emoji/PairData.h"
#include "emoji/PanelLibrary.h"
#include "emoji/PrefabDatas.h"
#include "emoji/ProgressWriter.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/services/save_store_records.h"
#include "platform/services/sqlite_save_store.h"
#include "server/picture_server.h"
#include "shell/KeyES3Manager.h"
#include "shell/SceneIndex.h"
#include "tests/emoji/emoji_game.h"
#include "tests/support/game_harness.h"
#include "tests/support/temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;
using Emoji::TypeEmoji;

constexpr int kMade = 5000;

// Made emojis under distinct pairs, their pictures taken in turn from 40 the server renders.
Emoji::DataUser MadeEmojis(int count) {
    services::PictureServerOptions options;
    options.port = 0;
    options.pairs_file = content::ContentPath("emoji/pair_data.json");
    services::PictureServer server(options);
    std::vector<std::vector<std::uint8_t>> pictures;
    for (int i = 0; pictures.size() < 40 && i < 144; ++i) {
        const auto name = std::string(Emoji::GetName(static_cast<TypeEmoji>(i)));
        if (name == "none") continue;
        const std::string file = Emoji::ToAddressForm(name) + "_" + Emoji::ToAddressForm(name) + ".png";
        if (auto png = server.Picture(file)) pictures.emplace_back(png->begin(), png->end());
    }
    Emoji::DataUser made;
    for (int i = 0; i < 145 && static_cast<int>(made.AllElementMerge.Size()) < count; ++i) {
        for (int j = 0; j < 145 && static_cast<int>(made.AllElementMerge.Size()) < count; ++j) {
            const auto a = static_cast<TypeEmoji>(i), b = static_cast<TypeEmoji>(j);
            if (!Emoji::IsBaseEmoji(a) || !Emoji::IsBaseEmoji(b)) continue;
            auto record = std::make_shared<Emoji::EmojiMergeData>();
            record->ByteIcon = services::StoredBinary(pictures[made.AllElementMerge.Size() % pictures.size()]);
            record->recipes = Emoji::Recipe(a, b);
            made.AllElementMerge.Insert(Emoji::MadeEmojiKey(a, b), record);
        }
    }
    return made;
}

long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return 0;
}

// The save file of a player with `count` made emojis, written by a child process: making 5,000
// pictures and the record that holds them leaves hundreds of megabytes of freed heap behind, which
// would count in the game's resident memory measured afterwards.
bool WriteEarlierRun(const std::filesystem::path& file, int count) {
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        bool saved = false;
        {
            services::SqliteSaveStore store(file);
            saved = services::SaveRecord(store, KeyES3Manager::Emoiji_KeyDataUser, MadeEmojis(count));
        }
        _exit(saved ? 0 : 1);
    }
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct LibraryRun {
    test_support::TempDir dir;
    std::unique_ptr<emoji_test::EmojiGame> game;

    LibraryRun() {
        if (!WriteEarlierRun(dir.path() / "save.db", kMade)) std::abort();
        emoji_test::EmojiGameOptions options;
        options.screen = true;
        options.data_dir = dir.path();
        game = std::make_unique<emoji_test::EmojiGame>(options);
    }
};

void BM_OpenLibraryTo5000_FirstFrame(benchmark::State& state) {
    LibraryRun run;
    Emoji::PanelLibrary& library = *run.game->Controller().panelLibrary.Get();
    for (auto _ : state) {
        const auto start = Clock::now();
        run.game->Controller().btnMenu.Get()->Press();
        run.game->Game().Engine().Step();
        run.game->Game().Engine().PixelAt(0, 0);  // the frame is drawn
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        state.PauseTiming();
        library.btnBack.Get()->Press();
        run.game->Game().Frames(2);
        state.ResumeTiming();
    }
    state.counters["items"] = static_cast<double>(library.ItemCount());
    state.counters["resident_MB"] = static_cast<double>(ResidentKilobytes()) / 1024.0;
}
BENCHMARK(BM_OpenLibraryTo5000_FirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The same, opened after a moment of play: the screenful the library opens on was decoded ahead
// meanwhile, so the opening frame decodes nothing (the case above opens the moment the scene is up
// and decodes its first screen in its first frame).
void BM_OpenLibraryTo5000_FirstFrameAfterPlaying(benchmark::State& state) {
    LibraryRun run;
    Emoji::PanelLibrary& library = *run.game->Controller().panelLibrary.Get();
    run.game->RunPaced([&] { return library.PicturesOnTheWay() == 0; }, 10);
    for (auto _ : state) {
        const auto start = Clock::now();
        run.game->Controller().btnMenu.Get()->Press();
        run.game->Game().Engine().Step();
        run.game->Game().Engine().PixelAt(0, 0);  // the frame is drawn
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        state.PauseTiming();
        library.btnBack.Get()->Press();
        run.game->Game().Frames(2);
        state.ResumeTiming();
    }
    state.counters["cached_pictures"] = static_cast<double>(library.CachedPictures());
}
BENCHMARK(BM_OpenLibraryTo5000_FirstFrameAfterPlaying)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// What entering the scene pays for the made emojis: the record read from the store with its pictures
// left there, as the game reads it (range 1), and with every picture read in (range 0).
void BM_LoadMadeEmojisOf5000(benchmark::State& state) {
    test_support::TempDir dir;
    if (!WriteEarlierRun(dir.path() / "save.db", kMade)) {
        state.SkipWithError("the save file could not be written");
        return;
    }
    services::SqliteSaveStore store(dir.path() / "save.db");
    const bool byReference = state.range(0) == 1;
    std::size_t loaded = 0;
    for (auto _ : state) {
        const Emoji::DataUser made =
            byReference ? services::LoadRecordByReference(store, KeyES3Manager::Emoiji_KeyDataUser, Emoji::DataUser{})
                        : services::LoadRecord(store, KeyES3Manager::Emoiji_KeyDataUser, Emoji::DataUser{});
        loaded = made.AllElementMerge.Size();
        benchmark::DoNotOptimize(loaded);
    }
    state.counters["items"] = static_cast<double>(loaded);
    state.SetLabel(byReference ? "pictures left in the store" : "every picture read");
}
BENCHMARK(BM_LoadMadeEmojisOf5000)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(5);

// How loading the made emojis grows: the game's read (pictures left in the store) of 2,500 to
// 20,000, and in one run the ratio of 20,000 to 5,000 (linear is 4; an insert that scans the keys
// read so far makes it 16).
double LoadSeconds(services::SqliteSaveStore& store, std::size_t* loaded) {
    const auto start = Clock::now();
    const Emoji::DataUser made =
        services::LoadRecordByReference(store, KeyES3Manager::Emoiji_KeyDataUser, Emoji::DataUser{});
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    *loaded = made.AllElementMerge.Size();
    return seconds;
}

void BM_LoadMadeEmojis(benchmark::State& state) {
    test_support::TempDir dir;
    const int count = static_cast<int>(state.range(0));
    if (!WriteEarlierRun(dir.path() / "save.db", count)) {
        state.SkipWithError("the save file could not be written");
        return;
    }
    services::SqliteSaveStore store(dir.path() / "save.db");
    std::size_t loaded = 0;
    for (auto _ : state) state.SetIterationTime(LoadSeconds(store, &loaded));
    state.counters["items"] = static_cast<double>(loaded);
}
BENCHMARK(BM_LoadMadeEmojis)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The game's read of 20,000 made emojis with the most additions the writer leaves beside the record
// before it folds them in (one fewer than ProgressWriter::kFoldEvery), each a new emoji with its
// picture, added as the writer adds them: what a start after a kill may have to join.
void BM_LoadMadeEmojisWithAdditions_20000(benchmark::State& state) {
    test_support::TempDir dir;
    if (!WriteEarlierRun(dir.path() / "save.db", 20000)) {
        state.SkipWithError("the save file could not be written");
        return;
    }
    services::SqliteSaveStore store(dir.path() / "save.db");
    {
        const Emoji::DataUser made =
            services::LoadRecordByReference(store, KeyES3Manager::Emoiji_KeyDataUser, Emoji::DataUser{});
        const auto& first = *made.AllElementMerge.begin()->second;
        for (int i = 0; i + 1 < Emoji::ProgressWriter::kFoldEvery; ++i) {
            auto record = std::make_shared<Emoji::EmojiMergeData>(first);
            record->ByteIcon = services::StoredBinary(std::vector<std::uint8_t>{
                0x89, 'P', 'N', 'G', static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i >> 8)});
            Emoji::DataUser added;
            added.AllElementMerge.Insert("extra" + std::to_string(i), record);
            services::RecordBatch batch;
            batch.AddMembers(KeyES3Manager::Emoiji_KeyDataUser, added);
            if (!batch.Save(store)) {
                state.SkipWithError("an addition could not be saved");
                return;
            }
        }
    }
    std::size_t loaded = 0;
    for (auto _ : state) state.SetIterationTime(LoadSeconds(store, &loaded));
    state.counters["items"] = static_cast<double>(loaded);
}
BENCHMARK(BM_LoadMadeEmojisWithAdditions_20000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LoadMadeEmojisGrowth_20000_over_5000(benchmark::State& state) {
    test_support::TempDir dir;
    if (!WriteEarlierRun(dir.path() / "small.db", 5000) || !WriteEarlierRun(dir.path() / "large.db", 20000)) {
        state.SkipWithError("the save files could not be written");
        return;
    }
    services::SqliteSaveStore small(dir.path() / "small.db");
    services::SqliteSaveStore large(dir.path() / "large.db");
    std::vector<double> ratios;
    std::size_t loaded = 0;
    for (auto _ : state) {
        // Side by side, so a busy machine slows both alike.
        const double a = LoadSeconds(small, &loaded);
        const double b = LoadSeconds(large, &loaded);
        ratios.push_back(b / a);
        state.SetIterationTime(a + b);
    }
    std::sort(ratios.begin(), ratios.end());
    state.counters["ratio_median"] = ratios[ratios.size() / 2];
    state.counters["ratio_min"] = ratios.front();
    state.counters["ratio_max"] = ratios.back();
}
BENCHMARK(BM_LoadMadeEmojisGrowth_20000_over_5000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// Entering the Emoji scene as a returning player with N made emojis: the longest frame from the
// scene's load to its menu being built (the game's frame: the world's step and the draw list; the
// pixels are the renderer's).
void BM_EnterEmojiSceneWithMade_LongestFrame(benchmark::State& state) {
    test_support::TempDir dir;
    if (!WriteEarlierRun(dir.path() / "save.db", static_cast<int>(state.range(0)))) {
        state.SkipWithError("the save file could not be written");
        return;
    }
    for (auto _ : state) {
        test_support::GameHarnessOptions options;
        options.data_dir = dir.path();
        options.before_start = [](services::SaveStore& store) {
            store.SaveBool(KeyES3Manager::KeyTuT, true);
        };
        test_support::GameHarness game(options);
        game.GetWorld().LoadSceneAsync(kEmojiSceneIndex);
        double longest = 0;
        for (int frame = 0; frame < 600; ++frame) {
            const auto start = Clock::now();
            game.Step();
            longest = std::max(longest, std::chrono::duration<double>(Clock::now() - start).count());
            if (Emoji::GameController::Instance &&
                !Emoji::GameController::Instance->ListElementHolder.empty())
                break;
        }
        state.SetIterationTime(longest);
    }
}
BENCHMARK(BM_EnterEmojiSceneWithMade_LongestFrame)
    ->Arg(5000)
    ->Arg(20000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_ScrollLibraryOf5000_Frame(benchmark::State& state) {
    LibraryRun run;
    Emoji::PanelLibrary& library = *run.game->Controller().panelLibrary.Get();
    run.game->Controller().btnMenu.Get()->Press();
    run.game->Game().Frames(5);
    engine::GameObject* content = library.transformParent.Get();
    std::vector<double> frames;
    float y = 0;
    for (auto _ : state) {
        // A steady fling down the list: 40 units a frame, as a thumb moves it.
        y += 40;
        content->Transform().SetAnchoredPosition({0, y});
        const auto start = Clock::now();
        // The game's frame: the world's step and the draw list (the pixels are the renderer's).
        run.game->Game().Engine().Step(1.0 / 60);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        frames.push_back(seconds);
    }
    std::sort(frames.begin(), frames.end());
    state.counters["p99_ms"] = frames[frames.size() * 99 / 100] * 1000;
    // The middle frame: what scrolling costs when no picture arrives in it.
    state.counters["p50_ms"] = frames[frames.size() / 2] * 1000;
    state.counters["cached_pictures"] = static_cast<double>(library.CachedPictures());
}
BENCHMARK(BM_ScrollLibraryOf5000_Frame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);

struct SaveRun {
    test_support::TempDir dir;
    services::SqliteSaveStore store{dir.path() / "save.db"};
    // As the game holds the record after a start: the pictures left in the store.
    Emoji::DataUser loaded;
    Emoji::ElementDataMergeSuccessfully level;
    int next = 0;

    explicit SaveRun(int count) {
        services::SaveRecord(store, KeyES3Manager::Emoiji_KeyDataUser, MadeEmojis(count));
        loaded = services::LoadRecordByReference(store, KeyES3Manager::Emoiji_KeyDataUser, Emoji::DataUser{});
    }

    // One more made emoji, with a picture of its own (so the store has one new picture to write).
    void MakeOne(Emoji::DataUser& made) {
        auto record = std::make_shared<Emoji::EmojiMergeData>(*made.AllElementMerge.begin()->second);
        std::vector<std::uint8_t> picture = *record->ByteIcon.Read(&store);
        picture.push_back(static_cast<std::uint8_t>(next));
        picture.push_back(static_cast<std::uint8_t>(next >> 8));
        record->ByteIcon = services::StoredBinary(std::move(picture));
        made.AllElementMerge.Insert("extra" + std::to_string(next++), record);
    }
};

// What the frame pays for a save: the snapshot of the three records, handed to the writer. Of the
// made emojis the game puts those made since the last save (range 1: 0); range 1 = 1 copies the
// whole record instead, as the game did before, for the comparison in the same run.
void BM_SaveAfterOneNewEmoji_OnTheFrame(benchmark::State& state) {
    SaveRun run(static_cast<int>(state.range(0)));
    const bool wholeCopy = state.range(1) == 1;
    Emoji::ProgressWriter writer(run.store);
    writer.StoredAlready(run.loaded);
    for (auto _ : state) {
        state.PauseTiming();
        run.MakeOne(run.loaded);
        state.ResumeTiming();
        Emoji::ProgressSnapshot snapshot;
        if (wholeCopy) {
            snapshot.dataUser = run.loaded;
        } else {
            writer.PutMade(run.loaded, snapshot);
        }
        snapshot.dataMergeSuccessfully = run.level;
        snapshot.dataUnLock = std::vector<std::int32_t>{};
        writer.Save(std::move(snapshot));
        state.PauseTiming();
        writer.Flush();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SaveAfterOneNewEmoji_OnTheFrame)
    ->Args({5000, 0})
    ->Args({20000, 0})
    ->Args({5000, 1})
    ->Args({20000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

// How the writer saved until it added rows beside the record: the whole record written again, every
// picture a reference to its stored blob but the new one.
void BM_SaveAfterOneNewEmoji_WholeRecordByReference(benchmark::State& state) {
    SaveRun run(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        run.MakeOne(run.loaded);
        state.ResumeTiming();
        services::SaveRecord(run.store, KeyES3Manager::Emoiji_KeyDataUser, run.loaded);
    }
}
BENCHMARK(BM_SaveAfterOneNewEmoji_WholeRecordByReference)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

// SQLite alone writing the rows one such save changes, on a connection of its own to the same file,
// set up as the store's (WAL, synchronous FULL): the added member's row, the new picture and its
// listing, the level record; one transaction.
class SqliteChangedRows {
  public:
    SqliteChangedRows(const std::filesystem::path& file, const std::string& levelKey) {
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(db_, 5000);
        sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        part_ = Column("SELECT value FROM record_parts ORDER BY id DESC LIMIT 1");
        picture_ = Column("SELECT b.bytes FROM blobs AS b JOIN blob_refs AS r ON r.hash = b.hash"
                          " WHERE r.key LIKE '%' || char(31) || '%' ORDER BY b.id DESC LIMIT 1");
        level_ = Column(("SELECT value FROM entries WHERE key = '" + levelKey + "'").c_str());
        for (const char* sql : {"BEGIN IMMEDIATE", "INSERT INTO record_parts(key, value) VALUES('sqlite alone', ?1)",
                                "INSERT INTO blobs(hash, bytes) VALUES(?1, ?2)",
                                "INSERT INTO blob_refs(key, hash) VALUES('sqlite alone', ?1)",
                                "INSERT INTO entries(key, kind, value) VALUES('sqlite alone', 6, ?1)"
                                " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                                "COMMIT"}) {
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
            statements_.push_back(stmt);
        }
    }
    ~SqliteChangedRows() {
        for (sqlite3_stmt* stmt : statements_) sqlite3_finalize(stmt);
        sqlite3_close(db_);
    }
    bool Ready() const { return !part_.empty() && !picture_.empty() && statements_.size() == 6 && statements_[5]; }
    std::size_t Bytes() const { return part_.size() + picture_.size() + level_.size(); }

    bool Write() {
        ++count_;
        std::array<std::uint8_t, 32> hash{};
        std::memcpy(hash.data(), &count_, sizeof(count_));
        hash[31] = 0xA5;  // no SHA-256 of a stored picture ends like this and starts with a small count
        bool ok = Step(0);
        ok = ok && Step(1, [&](sqlite3_stmt* s) { sqlite3_bind_blob(s, 1, part_.data(), Size(part_), SQLITE_STATIC); });
        ok = ok && Step(2, [&](sqlite3_stmt* s) {
                 sqlite3_bind_blob(s, 1, hash.data(), 32, SQLITE_STATIC);
                 sqlite3_bind_blob(s, 2, picture_.data(), Size(picture_), SQLITE_STATIC);
             });
        ok = ok && Step(3, [&](sqlite3_stmt* s) { sqlite3_bind_blob(s, 1, hash.data(), 32, SQLITE_STATIC); });
        ok = ok && Step(4, [&](sqlite3_stmt* s) {
                 if (level_.empty()) sqlite3_bind_zeroblob(s, 1, 0);
                 else sqlite3_bind_blob(s, 1, level_.data(), Size(level_), SQLITE_STATIC);
             });
        return ok && Step(5);
    }

  private:
    static int Size(const std::string& bytes) { return static_cast<int>(bytes.size()); }
    std::string Column(const char* sql) {
        std::string bytes;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
            const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt, 0));
            bytes.assign(data != nullptr ? data : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
        }
        sqlite3_finalize(stmt);
        return bytes;
    }
    template <class Bind = void (*)(sqlite3_stmt*)>
    bool Step(std::size_t index, Bind bind = [](sqlite3_stmt*) {}) {
        sqlite3_stmt* stmt = statements_[index];
        bind(stmt);
        const int code = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return code == SQLITE_DONE;
    }

    sqlite3* db_ = nullptr;
    std::vector<sqlite3_stmt*> statements_;
    std::string part_, picture_, level_;
    std::uint64_t count_ = 0;
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double Mean(const std::vector<double>& values) {
    double sum = 0;
    for (const double value : values) sum += value;
    return sum / static_cast<double>(values.size());
}

// The writer's side of the same save, as the game runs it: the writer knows the record it loaded and
// is handed the new emoji alone, which it adds beside the stored record. Beside each save, in the same run, SQLite alone writes the
// rows that save changed. The iterations span one fold (the record written whole again after
// kFoldEvery additions): the mean carries it, the median is the usual save.
void BM_SaveAfterOneNewEmoji_WriterThread(benchmark::State& state) {
    SaveRun run(static_cast<int>(state.range(0)));
    Emoji::ProgressWriter writer(run.store);
    writer.StoredAlready(run.loaded);
    auto save = [&] {
        run.MakeOne(run.loaded);
        Emoji::ProgressSnapshot snapshot;
        writer.PutMade(run.loaded, snapshot);
        snapshot.dataMergeSuccessfully = run.level;
        const auto start = Clock::now();
        writer.Save(std::move(snapshot));
        writer.Flush();
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    save();  // one addition on disk, for SQLite's rows to copy
    SqliteChangedRows alone(run.dir.path() / "save.db", std::string(KeyES3Manager::Emoiji_KeyDataMergeSuccessfully));
    if (!alone.Ready()) {
        state.SkipWithError("the changed rows could not be read back");
        return;
    }
    std::vector<double> writer_seconds, sqlite_seconds;
    for (auto _ : state) {
        const double seconds = save();
        const auto start = Clock::now();
        if (!alone.Write()) state.SkipWithError("SQLite could not write the rows");
        sqlite_seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        writer_seconds.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    state.counters["writer_p50_ms"] = Median(writer_seconds) * 1000;
    state.counters["writer_mean_ms"] = Mean(writer_seconds) * 1000;
    state.counters["writer_max_ms"] = *std::max_element(writer_seconds.begin(), writer_seconds.end()) * 1000;
    state.counters["sqlite_p50_ms"] = Median(sqlite_seconds) * 1000;
    state.counters["ratio_p50"] = Median(writer_seconds) / Median(sqlite_seconds);
    state.counters["ratio_mean"] = Mean(writer_seconds) / Mean(sqlite_seconds);
    state.counters["changed_bytes"] = static_cast<double>(alone.Bytes());
}
BENCHMARK(BM_SaveAfterOneNewEmoji_WriterThread)
    ->Arg(5000)
    ->Arg(20000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(Emoji::ProgressWriter::kFoldEvery);

void BM_SaveAfterOneNewEmoji_WholeRecordRewrite(benchmark::State& state) {
    SaveRun run(kMade);
    Emoji::DataUser held = MadeEmojis(kMade);
    for (auto _ : state) {
        state.PauseTiming();
        run.MakeOne(held);
        state.ResumeTiming();
        // The record written whole on the calling thread with every picture in memory, as a save
        // without the writer and without references would.
        services::SaveRecord(run.store, KeyES3Manager::Emoiji_KeyDataUser, held);
    }
}
BENCHMARK(BM_SaveAfterOneNewEmoji_WholeRecordRewrite)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

namespace {

// One hint search over every pair of the 144 slots for a player with 2,000 made emojis: the made
// check and the pair-data look-up for each of the 20,736 pairs, with nothing left to propose, the
// longest a search takes.
void BM_HintFullPassWith2000Made(benchmark::State& state) {
    const Emoji::PairData pairs = Emoji::PairData::LoadShipped();
    const Emoji::DataUser made = MadeEmojis(2000);
    std::vector<TypeEmoji> slots;
    for (int i = 0; i < Emoji::kTypeEmojiCount; ++i) {
        if (Emoji::IsBaseEmoji(static_cast<TypeEmoji>(i))) slots.push_back(static_cast<TypeEmoji>(i));
    }
    std::vector<bool> madePairs(Emoji::kTypeEmojiCount * Emoji::kTypeEmojiCount);
    for (const auto& [key, record] : made.AllElementMerge) {
        const auto a = static_cast<std::size_t>(record->recipes.id1), b = static_cast<std::size_t>(record->recipes.id2);
        madePairs[a * Emoji::kTypeEmojiCount + b] = madePairs[b * Emoji::kTypeEmojiCount + a] = true;
    }
    std::size_t looked = 0;
    for (auto _ : state) {
        Emoji::HintSearch search;
        const auto hint = search.Next(
            slots,
            [&madePairs](TypeEmoji a, TypeEmoji b) {
                return madePairs[static_cast<std::size_t>(a) * Emoji::kTypeEmojiCount + static_cast<std::size_t>(b)];
            },
            [&pairs, &looked](TypeEmoji a, TypeEmoji b) {
                ++looked;
                benchmark::DoNotOptimize(pairs.HasPicture(a, b));
                return false;  // the look-up is paid, nothing is proposed: the whole pass runs
            },
            [](TypeEmoji, TypeEmoji, std::string&) { return false; });
        benchmark::DoNotOptimize(hint);
    }
    state.counters["lookups_per_pass"] = static_cast<double>(looked) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HintFullPassWith2000Made)->Unit(benchmark::kMicrosecond);

}  // namespace
