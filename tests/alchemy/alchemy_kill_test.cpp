// A desktop game can end without warning (a crash, a kill): the Alchemy progress of a counted merge
// reaches the disk by itself, without waiting for a pause that never comes.
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>
#include <string>
#include <thread>

#include "alchemy/GameController.h"
#include "alchemy/PrefabDatas.h"
#include "alchemy/SuccessfulMergeElement.h"
#include "tests/alchemy/alchemy_fixture.h"
#include "platform/services/save_store_records.h"
#include "platform/services/sqlite_save_store.h"
#include "shell/KeyES3Manager.h"
#include "tests/support/temp_dir.h"

namespace {

// Starts the probe on `data_dir` with its stdout on a pipe; returns its pid and the pipe's read end.
pid_t StartProbe(const std::string& data_dir, int& out) {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipe_fds[1], STDOUT_FILENO);
        close(pipe_fds[0]);
        close(pipe_fds[1]);
        execl(MIXMERGE_KILL_PROBE, MIXMERGE_KILL_PROBE, data_dir.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipe_fds[1]);
    out = pipe_fds[0];
    return pid;
}

// Reads the probe's output until `word` shows, or the pipe closes.
bool WaitFor(int fd, const std::string& word) {
    std::string seen;
    char buffer[256];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) return false;
        seen.append(buffer, static_cast<std::size_t>(n));
        if (seen.find(word) != std::string::npos) return true;
    }
}

// Whether the probe's store already holds the merge's level record (read as another process
// would, while the probe runs).
bool MergeStored(const std::filesystem::path& data) {
    if (!std::filesystem::exists(data / "save.db")) return false;
    services::SqliteSaveStore store(data / "save.db");
    const auto record = services::LoadRecord<Little::ElementDataMergeSuccessfully>(
        store, KeyES3Manager::Little_KeyDataMergeSuccessfully);
    return record && record->typeElements == std::vector<Little::TypeElement>{Little::TypeElement::Tier01_T01_Dust};
}

TEST(AlchemyKill, ACountedMergeSurvivesAKillWithNoPauseBeforeIt) {
    test_support::TempDir dir("alchemy-kill");
    const std::string data = (dir / "data").string();
    int out = -1;
    const pid_t probe = StartProbe(data, out);
    ASSERT_GT(probe, 0);
    ASSERT_TRUE(WaitFor(out, "merged")) << "the probe did not get to its merge";
    // The game runs on with no pause, no focus change, no scene change: the merge must reach the
    // disk by itself (within a second of game time; a loaded machine may take longer in real time).
    bool stored = false;
    for (int wait = 0; wait < 100 && !stored; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        stored = MergeStored(dir / "data");
    }
    ASSERT_EQ(kill(probe, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(probe, &status, 0), probe);
    close(out);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the probe ended by itself";
    ASSERT_TRUE(stored) << "ten seconds after the merge its record was still not on disk";

    alchemy_test::AlchemyScene scene(alchemy_test::AlchemyScene::OnFolder(dir / "data"));
    EXPECT_TRUE(scene.Datas().dataUser.AllElements.Contains(Little::TypeElement::Tier01_T01_Dust));
    EXPECT_TRUE(scene.Game().DictElementInMenu.Contains(Little::TypeElement::Tier01_T01_Dust));
    EXPECT_EQ(scene.Game().SuccessfulMergeElement->acountItemElement, 1);
}

// Reads the progress as the next start would, from the file.
struct StoredProgress {
    bool found = false;     // the element is in the found list
    bool inLevel = false;   // and counted on the level bar
};
StoredProgress ReadProgress(const std::filesystem::path& data, Little::TypeElement type) {
    services::SqliteSaveStore store(data / "save.db");
    StoredProgress progress;
    if (auto user = services::LoadRecord<Little::DataUser>(store, KeyES3Manager::Little_KeyDataUser))
        progress.found = user->AllElements.Contains(type);
    if (auto level = services::LoadRecord<Little::ElementDataMergeSuccessfully>(
            store, KeyES3Manager::Little_KeyDataMergeSuccessfully)) {
        for (Little::TypeElement counted : level->typeElements) progress.inLevel |= counted == type;
    }
    return progress;
}

bool Exec(sqlite3* db, const std::string& sql) {
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The disk refuses the last of the progress writes (full, or the game is killed right before it):
// the save must not keep the found element without its level-bar entry. The records go down as one.
TEST(AlchemySave, ASaveRefusedHalfwayKeepsTheLastWholeSave) {
    test_support::TempDir dir("alchemy-save");
    alchemy_test::AlchemyScene scene(alchemy_test::AlchemyScene::OnFolder(dir / "data"));
    scene.Datas().SaveData();
    constexpr Little::TypeElement kDust = Little::TypeElement::Tier01_T01_Dust;

    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "data" / "save.db").c_str(), &raw), SQLITE_OK);
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> closeRaw(raw, &sqlite3_close);
    ASSERT_TRUE(Exec(raw, "CREATE TRIGGER refuse_level BEFORE INSERT ON entries WHEN NEW.key = '" +
                              std::string(KeyES3Manager::Little_KeyDataMergeSuccessfully) +
                              "' BEGIN SELECT RAISE(ABORT, 'disk full'); END"));

    ASSERT_TRUE(scene.DragOut(Little::TypeElement::Tier00_T02_Earth, alchemy_test::kBenchLeft));
    ASSERT_TRUE(scene.DragOnto(Little::TypeElement::Tier00_T01_Air, Little::TypeElement::Tier00_T02_Earth));
    ASSERT_TRUE(scene.Datas().dataUser.AllElements.Contains(kDust));
    scene.Datas().SaveData();
    const StoredProgress refused = ReadProgress(dir / "data", kDust);
    EXPECT_FALSE(refused.found) << "the found element was saved without its level-bar entry";
    EXPECT_FALSE(refused.inLevel);

    ASSERT_TRUE(Exec(raw, "DROP TRIGGER refuse_level"));
    scene.Datas().SaveData();
    const StoredProgress saved = ReadProgress(dir / "data", kDust);
    EXPECT_TRUE(saved.found);
    EXPECT_TRUE(saved.inLevel);
}

}  // namespace
