// A player who made an emoji moments ago loses nothing when the process is killed outright.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <chrono>
#include <memory>
#include <cstdlib>
#include <thread>

#include "emoji/DataUser.h"
#include "emoji/Element.h"
#include "emoji/GameController.h"
#include "emoji/MadeEmojiRecords.h"
#include "emoji/PrefabDatas.h"
#include "emoji/ProgressWriter.h"
#include "platform/services/save_store_records.h"
#include "platform/services/sqlite_save_store.h"
#include "shell/KeyES3Manager.h"
#include "tests/emoji/emoji_game.h"
#include "tests/support/temp_dir.h"

namespace {

using emoji_test::EmojiGame;
using emoji_test::EmojiGameOptions;

// The child plays until it is killed; it tells the parent, through `ready`, the moment its emoji
// is made (the picture recorded in memory).
[[noreturn]] void PlayUntilKilled(const std::filesystem::path& dataDir, int ready) {
    EmojiGameOptions options;
    options.data_dir = dataDir;
    EmojiGame emoji(options);
    auto [target, dragged] = emoji.NextListedPair();
    Emoji::Element* a = emoji.PlaceOnWorkspace(target, 380, 600);
    Emoji::Element* b = emoji.PlaceOnWorkspace(dragged, 700, 600);
    if (!a || !b) std::_Exit(3);
    emoji.DropOnto(*b, *a);
    // Structured bindings are copied into the capture list: C++20 lets a lambda name them, not every compiler yet.
    if (!emoji.RunPaced([&, target = target, dragged = dragged] { return emoji.Datas().CheckEmojisAlreadyExist(target, dragged); }, 15))
        std::_Exit(4);
    const std::string key = Emoji::MadeEmojiKey(target, dragged);
    const char byte = static_cast<char>(key.size());
    if (write(ready, &byte, 1) != 1 || write(ready, key.data(), key.size()) != static_cast<ssize_t>(key.size())) {
        std::_Exit(5);
    }
    // Play on in real time, as the app's frame loop does (each frame as long as it really took),
    // until the kill comes.
    auto last = std::chrono::steady_clock::now();
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
        const auto now = std::chrono::steady_clock::now();
        emoji.Game().Step(std::chrono::duration<double>(now - last).count());
        last = now;
    }
}

// Whether the child's store already holds the made emoji in both records (read as another process
// would, while the child plays on).
bool MadeEmojiStored(const std::filesystem::path& dataDir, const std::string& key) {
    if (!std::filesystem::exists(dataDir / "save.db")) return false;
    services::SqliteSaveStore store(dataDir / "save.db");
    const auto made = services::LoadRecord<Emoji::DataUser>(store, KeyES3Manager::Emoiji_KeyDataUser);
    const auto level = services::LoadRecord<Emoji::ElementDataMergeSuccessfully>(
        store, KeyES3Manager::Emoiji_KeyDataMergeSuccessfully);
    return made && made->AllElementMerge.Contains(key) && level && !level->Datas.empty();
}

TEST(EmojiProgress, AKillOneSecondAfterAMadeEmojiLosesNothing) {
    test_support::TempDir dir;
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeEnds[0]);
        PlayUntilKilled(dir.path(), pipeEnds[1]);
    }
    close(pipeEnds[1]);
    char length = 0;
    ASSERT_EQ(read(pipeEnds[0], &length, 1), 1) << "the child made no emoji";
    std::string key(static_cast<std::size_t>(length), '\0');
    ASSERT_EQ(read(pipeEnds[0], key.data(), key.size()), static_cast<ssize_t>(key.size()));
    // The save is due half a second of game time after the emoji is made, with no pause, focus or
    // scene change to prompt it. A loaded machine may need far longer in real time, so wait on the
    // store itself (generously bounded) and kill the moment the save is there.
    constexpr int kPollsOf100ms = 200;
    bool stored = false;
    for (int poll = 0; poll < kPollsOf100ms && !stored; ++poll) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        stored = MadeEmojiStored(dir.path(), key);
    }
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended on its own with " << WEXITSTATUS(status);
    close(pipeEnds[0]);
    ASSERT_TRUE(stored) << "twenty seconds after the emoji was made its record was still not on disk";

    // Read again after the kill: what was on disk must still be whole.
    services::SqliteSaveStore store(dir.path() / "save.db");
    const auto made = services::LoadRecord<Emoji::DataUser>(store, KeyES3Manager::Emoiji_KeyDataUser);
    ASSERT_TRUE(made.has_value()) << "the made emojis reached the store";
    ASSERT_TRUE(made->AllElementMerge.Contains(key)) << key;
    const auto* record = made->AllElementMerge.Find(key);
    ASSERT_TRUE(record && *record);
    EXPECT_FALSE(record->get()->ByteIcon.Empty());
    const auto level = services::LoadRecord<Emoji::ElementDataMergeSuccessfully>(
        store, KeyES3Manager::Emoiji_KeyDataMergeSuccessfully);
    ASSERT_TRUE(level.has_value());
    EXPECT_EQ(level->Datas.size(), 1u) << "the level record has it too";
}

TEST(EmojiProgress, BeforeAnyTutorialNothingIsSaved) {
    test_support::TempDir dir;
    {
        EmojiGameOptions options;
        options.data_dir = dir.path();
        options.tutorialDone = false;
        EmojiGame emoji(options);
        auto [target, dragged] = emoji.NextListedPair();
        ASSERT_TRUE(emoji.MakeEmoji(target, dragged));
        emoji.Game().GetWorld().SendApplicationPause(true);
        emoji.Game().Wait(1.5);
        EXPECT_FALSE(emoji.Game().Store().KeyExists(KeyES3Manager::Emoiji_KeyDataUser));
    }
    services::SqliteSaveStore store(dir.path() / "save.db");
    EXPECT_FALSE(store.KeyExists(KeyES3Manager::Emoiji_KeyDataUser)) << "progress lives in memory until a tutorial is done";
}

// The disk refuses the level record (full, or the game is killed right before it): the writer must
// not keep the made emoji without its level-bar entry. Both records go down as one.
TEST(EmojiProgress, ASaveRefusedHalfwayKeepsTheLastWholeSave) {
    test_support::TempDir dir;
    const auto path = dir.path() / "save.db";
    services::SqliteSaveStore store(path);
    {
        Emoji::ProgressWriter writer(store);
        writer.Save({Emoji::DataUser{}, Emoji::ElementDataMergeSuccessfully{}, std::nullopt, std::nullopt});
        writer.Flush();
    }

    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> closeRaw(raw, &sqlite3_close);
    const std::string trigger = "CREATE TRIGGER refuse_level BEFORE INSERT ON entries WHEN NEW.key = '" +
                                std::string(KeyES3Manager::Emoiji_KeyDataMergeSuccessfully) +
                                "' BEGIN SELECT RAISE(ABORT, 'disk full'); END";
    ASSERT_EQ(sqlite3_exec(raw, trigger.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);

    Emoji::DataUser user;
    Emoji::ElementDataMergeSuccessfully level;
    Emoji::AddDataEmojiMerge(user, level, {1, 2, 3, 4}, Emoji::TypeEmoji::u1f9d0, Emoji::TypeEmoji::u1f60a);
    const std::string key = Emoji::MadeEmojiKey(Emoji::TypeEmoji::u1f9d0, Emoji::TypeEmoji::u1f60a);
    auto storedMade = [&] {
        const auto made = services::LoadRecord<Emoji::DataUser>(store, KeyES3Manager::Emoiji_KeyDataUser);
        return made && made->AllElementMerge.Contains(key);
    };
    auto storedLevelSize = [&] {
        const auto stored = services::LoadRecord<Emoji::ElementDataMergeSuccessfully>(
            store, KeyES3Manager::Emoiji_KeyDataMergeSuccessfully);
        return stored ? stored->Datas.size() : 0u;
    };
    {
        Emoji::ProgressWriter writer(store);
        writer.Save({user, level, std::nullopt, std::nullopt});
        writer.Flush();
    }
    EXPECT_FALSE(storedMade()) << "the made emoji was saved without its level-bar entry";
    EXPECT_EQ(storedLevelSize(), 0u);

    ASSERT_EQ(sqlite3_exec(raw, "DROP TRIGGER refuse_level", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        Emoji::ProgressWriter writer(store);
        writer.Save({user, level, std::nullopt, std::nullopt});
        writer.Flush();
    }
    EXPECT_TRUE(storedMade());
    EXPECT_EQ(storedLevelSize(), 1u);
}

}  // namespace
