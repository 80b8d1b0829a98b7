/*
 * Tests redirecting log output and handing jobs from worker threads to the thread that drains the
 * queue. Both parts fix an order: sinks nest and are put back, and a drain runs only the jobs that
 * were waiting when it began.
 */
#include "platform/engine/log.h"
#include "platform/engine/main_thread.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(Log, CaptureSeesBothLevelsAndRestoresPreviousSink) {
    std::vector<std::string> outer;
    engine::Log::Sink previous =
        engine::Log::SetSink([&](engine::LogLevel, std::string_view text) { outer.emplace_back(text); });
    {
        engine::LogCapture capture;
        engine::Log::Info("hello");
        engine::Log::Error("broken thing");
        EXPECT_EQ(capture.Texts(engine::LogLevel::Info), std::vector<std::string>{"hello"});
        EXPECT_TRUE(capture.ContainsError("broken"));
        EXPECT_FALSE(capture.ContainsError("hello"));
    }
    // Only this line may reach the outer list: the capture took the earlier ones, and its
    // destructor gave the sink back.
    engine::Log::Info("after");
    engine::Log::SetSink(std::move(previous));
    EXPECT_EQ(outer, std::vector<std::string>{"after"});
}

TEST(MainThreadQueue, JobsPostedFromWorkersRunOnTheDrainingThread) {
    engine::MainThreadQueue queue;
    std::thread::id ran_on;
    std::thread worker([&] { queue.Post([&] { ran_on = std::this_thread::get_id(); }); });
    // Joining first guarantees that the job has been posted before the queue is inspected.
    worker.join();
    EXPECT_EQ(queue.Pending(), 1u);
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(ran_on, std::this_thread::get_id());
}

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
