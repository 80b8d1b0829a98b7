// Kill -9 soak of the save store. A child process saves progress the way the game does (typed
// values, the made-emoji record with its pictures growing one at a time, old pictures dropped)
// and reports each save once the store has acknowledged it. The parent kills the child with
// SIGKILL at a random moment, checks the file's integrity, reopens the store and checks that
// every acknowledged save is there; then the next child carries on from there, on the same file.
//
//   save_store_soak [--kills N] [--seed N] [--dir DIR]
// Exit 0 when no store was damaged and no acknowledged save was lost.

#include "emoji/DataUser.h"
#include "platform/engine/log.h"
#include "platform/engine/option_parser.h"
#include "platform/services/save_store_records.h"
#include "platform/services/sqlite_save_store.h"

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

// One save per step; the step number decides which value it writes, so any step can be checked.
// Added: a record that grows by one member per save, each written beside the stored record
// (SaveStore::SaveJsonChanges), now and then folded in by the store or written whole again.
enum class Save { Level, Name, Unlocked, Made, Tutorial, Added, kCount };
constexpr std::int64_t kKinds = static_cast<std::int64_t>(Save::kCount);
constexpr std::int64_t kKeptPictures = 40;  // the record keeps the latest pictures only

Save KindOf(std::int64_t step) {
    return static_cast<Save>(step % kKinds);
}

// A made-emoji picture of a few kilobytes whose bytes name its step.
std::vector<std::uint8_t> Picture(std::int64_t step) {
    std::vector<std::uint8_t> bytes(2048 + static_cast<std::size_t>(step % 7) * 512);
    std::uint64_t state = static_cast<std::uint64_t>(step) * 0x9e3779b97f4a7c15ull + 1;
    for (auto& byte : bytes) {
        state ^= state << 13, state ^= state >> 7, state ^= state << 17;
        byte = static_cast<std::uint8_t>(state);
    }
    return bytes;
}

std::string MadeKey(std::int64_t step) {
    return "made_" + std::to_string(step);
}

// The record as it stands after step `step` (the latest Made steps up to it, oldest first).
Emoji::DataUser MadeRecordAfter(std::int64_t step) {
    Emoji::DataUser record;
    std::vector<std::int64_t> made;
    for (std::int64_t s = step; s >= 0 && static_cast<std::int64_t>(made.size()) < kKeptPictures; --s) {
        if (KindOf(s) == Save::Made) made.push_back(s);
    }
    for (auto it = made.rbegin(); it != made.rend(); ++it) {
        auto data = std::make_shared<Emoji::EmojiMergeData>();
        data->ByteIcon = services::StoredBinary(Picture(*it));
        data->recipes = Emoji::Recipe(Emoji::TypeEmoji::u1f600, Emoji::TypeEmoji::u1f410);
        record.AllElementMerge.Insert(MadeKey(*it), data);
    }
    return record;
}

// The growing record: one member per Added step, written whole every kFoldEvery of them and started
// afresh every kAddedRound, so it stays small.
constexpr std::int64_t kFoldEvery = 16;
constexpr std::int64_t kAddedRound = 512;

std::int64_t AddedIndex(std::int64_t step) {
    return step / kKinds;
}

Emoji::DataUser AddedRecordAfter(std::int64_t step) {
    Emoji::DataUser record;
    const std::int64_t first = AddedIndex(step) / kAddedRound * kAddedRound;
    for (std::int64_t n = first; n <= AddedIndex(step); ++n) {
        const std::int64_t s = n * kKinds + static_cast<std::int64_t>(Save::Added);
        auto data = std::make_shared<Emoji::EmojiMergeData>();
        std::vector<std::uint8_t> picture = Picture(s);
        picture.resize(96);
        data->ByteIcon = services::StoredBinary(std::move(picture));
        data->recipes = Emoji::Recipe(Emoji::TypeEmoji::u1f600, Emoji::TypeEmoji::u1f410);
        record.AllElementMerge.Insert(MadeKey(s), data);
    }
    return record;
}

bool SaveAdded(services::SqliteSaveStore& store, std::int64_t step) {
    Emoji::DataUser record = AddedRecordAfter(step);
    services::RecordBatch batch;
    if (AddedIndex(step) % kFoldEvery == 0) {
        batch.Add("Emoiji_Added", record);
    } else {
        Emoji::DataUser added;
        const auto& last = *std::prev(record.AllElementMerge.end());
        added.AllElementMerge.Insert(last.first, last.second);
        batch.AddMembers("Emoiji_Added", added);
    }
    if (!batch.Save(store)) return false;
    // Half-way to the next whole save the store folds the additions in itself, as the game's
    // writer has it do: a kill in between leaves the addition saved and the fold to come.
    return AddedIndex(step) % kFoldEvery != kFoldEvery / 2 || store.FoldAdditions("Emoiji_Added");
}

std::vector<std::int32_t> UnlockedAfter(std::int64_t step) {
    std::vector<std::int32_t> list;
    for (std::int64_t i = 0; i < 1 + step % 50; ++i) list.push_back(static_cast<std::int32_t>(step + i));
    return list;
}

bool DoStep(services::SqliteSaveStore& store, std::int64_t step) {
    switch (KindOf(step)) {
        case Save::Level:
            return store.SaveInt("Emoiji_Level", static_cast<std::int32_t>(step));
        case Save::Name:
            return store.SaveString("Emoiji_Name", "player " + std::to_string(step));
        case Save::Unlocked:
            return store.SaveIntList("Emoiji_Unlocked", UnlockedAfter(step));
        case Save::Made:
            return services::SaveRecord(store, "Emoiji_KeyDataUser", MadeRecordAfter(step));
        case Save::Tutorial:
            return store.SaveBool("KeyTuT", step % 2 == 0);
        case Save::Added:
            return SaveAdded(store, step);
        case Save::kCount:
            break;
    }
    return false;
}

// Does the store hold what step `step` wrote (for its key)?
bool Holds(services::SqliteSaveStore& store, std::int64_t step) {
    switch (KindOf(step)) {
        case Save::Level:
            return store.LoadInt("Emoiji_Level") == static_cast<std::int32_t>(step);
        case Save::Name:
            return store.LoadString("Emoiji_Name") == "player " + std::to_string(step);
        case Save::Unlocked:
            return store.LoadIntList("Emoiji_Unlocked") == UnlockedAfter(step);
        case Save::Made: {
            const auto record = services::LoadRecord<Emoji::DataUser>(store, "Emoiji_KeyDataUser");
            return record && *record == MadeRecordAfter(step);
        }
        case Save::Tutorial:
            return store.LoadBool("KeyTuT") == (step % 2 == 0);
        case Save::Added: {
            const auto record = services::LoadRecord<Emoji::DataUser>(store, "Emoiji_Added");
            return record && *record == AddedRecordAfter(step);
        }
        case Save::kCount:
            break;
    }
    return false;
}

// The child: saves from `first` on, reporting each acknowledged step on `report`, until killed.
[[noreturn]] void SaveUntilKilled(const std::filesystem::path& file, std::int64_t first, int report) {
    services::SqliteSaveStore store(file);
    for (std::int64_t step = first;; ++step) {
        // Now and then the game goes to the background: a backup runs beside the saves, and some
        // kills land in the middle of one.
        if (step % 7 == 0) store.BackUpNow();
        if (!DoStep(store, step)) _exit(3);
        if (write(report, &step, sizeof(step)) != static_cast<ssize_t>(sizeof(step))) _exit(4);
    }
}

std::string IntegrityOf(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
}

struct Options {
    long kills = 1000;
    std::uint64_t seed = 0;
    std::filesystem::path dir;
};

std::optional<Options> ParseOptions(int argc, char** argv) {
    Options options;
    engine::OptionParser parser;
    parser.Value(
        "--kills", "N", "children killed with SIGKILL mid-save (default 1000)",
        [&options](std::string_view value) { return engine::ParseNumber(value, options.kills, 1L); });
    parser.Value("--seed", "N", "seed of the kill moments (default: from the clock, printed)",
                 [&options](std::string_view value) { return engine::ParseNumber(value, options.seed); });
    parser.Value("--dir", "DIR", "where the save file lives (default: a new temporary folder)",
                 [&options](std::string_view value) {
                     options.dir = std::string(value);
                     return true;
                 });
    parser.AddHelp();
    if (const std::optional<int> exit_code = parser.ParseCommandLine(argc, argv, "save_store_soak")) {
        if (*exit_code == 0) std::exit(0);  // the help was shown
        return std::nullopt;
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<Options> options = ParseOptions(argc, argv);
    if (!options) return 2;
    if (options->seed == 0)
        options->seed =
            static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    bool own_dir = false;
    if (options->dir.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "mixmerge-soak-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("save_store_soak: mkdtemp");
            return 2;
        }
        options->dir = pattern;
        own_dir = true;
    }
    std::filesystem::create_directories(options->dir);
    const std::filesystem::path file = options->dir / "save.db";
    std::cout << "save_store_soak: " << options->kills << " kills, seed " << options->seed << ", file "
              << file << std::endl;

    // The children's error lines would drown the summary; the parent's checks say what matters.
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    std::mt19937_64 dice(options->seed);
    std::int64_t next = 0;  // the first step the next child takes
    long corrupt = 0, lost = 0, in_flight_kept = 0, child_failures = 0;
    std::int64_t acknowledged_total = 0;
    long backups_checked = 0;
    const auto started = std::chrono::steady_clock::now();

    for (long kill_number = 0; kill_number < options->kills; ++kill_number) {
        int pipe_fds[2];
        if (pipe(pipe_fds) != 0) return 2;
        const pid_t child = fork();
        if (child < 0) return 2;
        if (child == 0) {
            close(pipe_fds[0]);
            SaveUntilKilled(file, next, pipe_fds[1]);
        }
        close(pipe_fds[1]);
        // Anywhere from opening the store to some dozens of saves in.
        std::this_thread::sleep_for(std::chrono::microseconds(dice() % 40000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        std::int64_t step = -1, last = next - 1;
        while (read(pipe_fds[0], &step, sizeof(step)) == static_cast<ssize_t>(sizeof(step))) last = step;
        close(pipe_fds[0]);
        if (!WIFSIGNALED(status)) {
            ++child_failures;
            std::cout << "kill " << kill_number << ": the child stopped by itself (status " << status
                      << "): a save failed" << std::endl;
        }
        acknowledged_total += last - (next - 1);

        const std::string integrity = std::filesystem::exists(file) ? IntegrityOf(file) : "ok";
        if (integrity != "ok") {
            ++corrupt;
            std::cout << "kill " << kill_number << ": the file fails its check: " << integrity << std::endl;
        }
        services::SqliteSaveStore store(file);
        // A kept backup was renamed into place only once whole and checked: a kill never leaves a
        // broken one.
        for (const auto& backup : store.BackupFiles()) {
            ++backups_checked;
            if (const std::string verdict = IntegrityOf(backup); verdict != "ok") {
                ++corrupt;
                std::cout << "kill " << kill_number << ": the backup " << backup << " fails its check: " << verdict
                          << std::endl;
            }
        }
        if (store.BackupFiles().size() > 3) {
            ++corrupt;
            std::cout << "kill " << kill_number << ": more than three backups are kept" << std::endl;
        }
        if (!store.SetAsideFiles().empty()) {
            ++corrupt;
            std::cout << "kill " << kill_number << ": the store set the file aside" << std::endl;
        }
        // Every key holds the last acknowledged step of its kind, or the one save in flight.
        const std::int64_t in_flight = last + 1;
        for (std::int64_t kind = 0; kind < kKinds; ++kind) {
            std::int64_t acknowledged = last;
            while (acknowledged >= 0 && acknowledged % kKinds != kind) --acknowledged;
            const bool flight_of_kind = in_flight % kKinds == kind;
            if (flight_of_kind && Holds(store, in_flight)) {
                ++in_flight_kept;
                continue;
            }
            if (acknowledged >= 0 && !Holds(store, acknowledged)) {
                ++lost;
                std::cout << "kill " << kill_number << ": acknowledged step " << acknowledged << " is lost"
                          << std::endl;
            }
        }
        // The next child starts after the in-flight save whether or not it landed, so every
        // key's next value is new.
        next = in_flight + 1;
        // Carry the in-flight step's value over if it did not land, so the check stays exact.
        if (!Holds(store, in_flight) && !DoStep(store, in_flight)) {
            ++child_failures;
            std::cout << "kill " << kill_number << ": the parent could not save after reopening" << std::endl;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << "kills " << options->kills << ", corrupt stores " << corrupt << ", lost acknowledged saves "
              << lost << ", acknowledged saves " << acknowledged_total << ", in-flight saves found landed "
              << in_flight_kept << ", failed saves " << child_failures << ", backups checked " << backups_checked
              << ", " << seconds << " s"
              << std::endl;
    if (own_dir) std::filesystem::remove_all(options->dir);
    return corrupt == 0 && lost == 0 && child_failures == 0 ? 0 : 1;
}
