/*
 * Drives the log through its static calls and checks what reaches a capture, a terminal stream and
 * files on disk, then posts and drains main-thread jobs by hand. The log tests share one
 * process-wide sink, so a scoped LogCapture or LogFile takes the messages while it lives, and the
 * files are read only after that scope has closed. The queue tests need no log: they check which
 * thread a job runs on and which drain picks it up.
 */
#include "platform/engine/log.h"
#include "platform/engine/main_thread.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// The outer sink is there to be restored: "after" must reach it, while the two lines logged inside
// the scope must not.
TEST(Log, CaptureSeesBothLevelsAndRestoresPreviousSink) {
    std::vector<std::string> outer;
    // The sink holds a reference to `outer`, so it has to be swapped out again before the function
    // returns.
    engine::Log::Sink previous =
        engine::Log::SetSink([&](engine::LogLevel, std::string_view text) { outer.emplace_back(text); });
    {
        engine::LogCapture capture;
        engine::Log::Info("hello");
        engine::Log::Error("broken thing");
        EXPECT_EQ(capture.Texts(engine::LogLevel::Info), std::vector<std::string>{"hello"});
        // ContainsError matches part of a text, so "broken" finds "broken thing"; "hello" was
        // logged as info and does not count.
        EXPECT_TRUE(capture.ContainsError("broken"));
        EXPECT_FALSE(capture.ContainsError("hello"));
    }
    engine::Log::Info("after");
    engine::Log::SetSink(std::move(previous));
    EXPECT_EQ(outer, std::vector<std::string>{"after"});
}

// A file that cannot be opened gives an empty string, so a missing log shows up as a failed
// comparison.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stream was just written and stands at its end. Rewinding moves it to the start and is also
// what C requires between writing and reading the same stream.
std::string ReadAll(std::FILE* file) {
    std::rewind(file);
    std::string text;
    char buffer[512];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
    return text;
}

// The expected strings of the next test depend on these texts and on their order.
void WriteOneOfEach() {
    engine::Log::Info("loaded the menu");
    engine::Log::Notice("mixmerge: data in /somewhere");
    engine::Log::Error("the save store is damaged");
    engine::Log::Diagnostic("Banner view failed to load an ad with error : No fill");
}

// The file keeps every line at its level (an expected outcome logged as an error stays an error
// there); the terminal of a normal run shows the notices and the faults, a verbose one everything.
TEST(LogFile, KeepsEveryLineAndShowsTheTerminalWhatItNeeds) {
    // Notice prints as [info] and Diagnostic as [error], so the label alone does not tell which
    // lines a quiet terminal leaves out.
    struct Case {
        bool verbose;
        std::string terminal;
    };
    for (const Case& c :
         {Case{false, "[info] mixmerge: data in /somewhere\n[error] the save store is damaged\n"},
          Case{true, "[info] loaded the menu\n[info] mixmerge: data in /somewhere\n[error] the save store is "
                     "damaged\n[error] Banner view failed to load an ad with error : No fill\n"}}) {
        SCOPED_TRACE(c.verbose);
        test_support::TempDir dir("log");
        std::FILE* terminal = std::tmpfile();
        ASSERT_NE(terminal, nullptr);
        {
            engine::LogFile::Options options;
            // Nothing here creates "sub", so FileOpen() can only be true if the log makes the
            // missing directory itself.
            options.file = dir / "sub" / "mixmerge.log";
            options.verbose = c.verbose;
            options.terminal = terminal;
            // A fixed stamp lets the file be compared as a whole; terminal lines carry no stamp.
            options.clock = [] { return std::string("T"); };
            engine::LogFile log(options);
            ASSERT_TRUE(log.FileOpen());
            WriteOneOfEach();
        }
        // Logged once the LogFile is gone: the exact comparisons below would fail if it still
        // received lines. The terminal stream stays open, since the caller owns it and closes it.
        engine::Log::Info("after the run");
        EXPECT_EQ(ReadAll(terminal), c.terminal);
        EXPECT_EQ(ReadAll(dir / "sub" / "mixmerge.log"),
                  "T [info] loaded the menu\nT [info] mixmerge: data in /somewhere\nT [error] the save store is "
                  "damaged\nT [error] Banner view failed to load an ad with error : No fill\n");
        std::fclose(terminal);
    }
}

// A long run's log stays bounded: past its size the file moves to .1 (and .1 to .2, ...), the
// oldest beyond `keep` goes, and the newest line is always in the file itself.
TEST(LogFile, RotatesAtItsSizeAndKeepsABoundedNumberOfOldFiles) {
    test_support::TempDir dir("log");
    std::FILE* terminal = std::tmpfile();
    ASSERT_NE(terminal, nullptr);
    const std::filesystem::path file = dir / "mixmerge.log";
    {
        engine::LogFile::Options options;
        options.file = file;
        options.max_bytes = 1000;
        options.keep = 2;
        options.terminal = terminal;
        engine::LogFile log(options);
        // Each text has at least 46 characters, so 200 of them exceed 9200 bytes, far more than
        // three files of 1000 can hold, and old lines have to be dropped.
        for (int i = 0; i < 200; ++i) engine::Log::Info("line " + std::to_string(i) + std::string(40, '.'));
    }
    std::size_t total = 0;
    for (const char* name : {"mixmerge.log", "mixmerge.log.1", "mixmerge.log.2"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(std::filesystem::exists(dir / name));
        EXPECT_LE(std::filesystem::file_size(dir / name), 1000u);
        total += std::filesystem::file_size(dir / name);
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "mixmerge.log.3"));
    // Two full files hold at most 2000 bytes, so a larger total needs all three.
    EXPECT_GT(total, 2000u) << "the kept files are nearly full";
    // The dot is the first of the padding and marks the end of the number.
    EXPECT_NE(ReadAll(file).find("line 199."), std::string::npos);
    EXPECT_EQ(ReadAll(dir / "mixmerge.log.2").find("line 0."), std::string::npos) << "the oldest lines are gone";
    EXPECT_EQ(ReadAll(terminal), "") << "details stay off the terminal";
    std::fclose(terminal);

    // The next run appends to what is there and rotates on from it.
    engine::LogFile::Options again;
    again.file = file;
    again.max_bytes = 1000;
    again.keep = 2;
    again.terminal = nullptr;
    {
        engine::LogFile log(again);
        engine::Log::Info("next run");
    }
    EXPECT_NE(ReadAll(file).find("next run"), std::string::npos);
    // Appending may have pushed the last run's line into .1, so both files are searched together.
    EXPECT_NE((ReadAll(file) + ReadAll(dir / "mixmerge.log.1")).find("line 199."), std::string::npos);
    EXPECT_LE(std::filesystem::file_size(file), 1000u);
}

TEST(MainThreadQueue, JobsPostedFromWorkersRunOnTheDrainingThread) {
    engine::MainThreadQueue queue;
    std::thread::id ran_on;
    std::thread worker([&] { queue.Post([&] { ran_on = std::this_thread::get_id(); }); });
    worker.join();
    // The worker has been joined, so the job is known to be queued and not yet run, and `ran_on`
    // can be read without a race.
    EXPECT_EQ(queue.Pending(), 1u);
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(ran_on, std::this_thread::get_id());
}

// A drain takes only the jobs that were waiting when it began, so a job that posts another cannot
// keep it running; the returned count is 1 both times.
TEST(MainThreadQueue, JobPostedWhileDrainingWaitsForNextDrain) {
    engine::MainThreadQueue queue;
    int runs = 0;
    queue.Post([&] {
        ++runs;
        queue.Post([&] { ++runs; });
    });
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(runs, 2);
}

}  // namespace
