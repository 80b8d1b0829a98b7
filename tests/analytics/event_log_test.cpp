/*
 * Checks that events appended to a log wait in a database file until a collector accepts them, and
 * what the log does when the network, the file or a single row is bad. The fixture opens logs on
 * the same events.db in a temporary folder, so opening a second log within a test plays a restart.
 * Upload results come back through the main thread queue: a test appends, calls Pump, and drains
 * the queue before it reads UnsentCount. Timestamps and the retry pause follow a manual clock, so
 * they can be compared exactly.
 */
#include <gtest/gtest.h>

#include "platform/engine/log.h"
#include "platform/services/vendors/event_log.h"
#include "server/picture_server.h"
#include "tests/analytics/analytics_test_support.h"
#include "tests/services/raw_db.h"
#include "tests/support/temp_dir.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace {

using analytics_test::DrainUntil;
using analytics_test::ManualClock;
using analytics_test::TestBackend;
using test_support::TempDir;
using Json = nlohmann::ordered_json;

// Expects one JSON document per line. A file that cannot be opened gives an empty list, while a
// blank or broken line makes the parser throw and so fails the test.
std::vector<Json> ReadLines(const std::filesystem::path& file) {
    std::vector<Json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
    return lines;
}

// Flattens batches into one list in sending order, so that a check on order does not depend on
// where the batches were split: {e0,e1},{e2} gives e0,e1,e2. Repeated names are kept, which lets
// an event sent twice show up.
std::vector<std::string> Names(const std::vector<Json>& batches) {
    std::vector<std::string> names;
    for (const Json& batch : batches) {
        for (const Json& event : batch["events"]) names.push_back(event["name"].get<std::string>());
    }
    return names;
}

// Members go in reverse order of declaration: the HTTP client before the queue it was built with,
// and the folder last, after the logs that a test body holds as locals.
class EventLogTest : public ::testing::Test {
  protected:
    // The caller owns the log, but the HTTP client is only lent to it as a raw pointer. The
    // default batch of 50 is larger than what these tests append, so waiting rows fit in one
    // request unless a test asks for less.
    std::unique_ptr<services::EventLog> Open(const std::string& collect_url, int batch_size = 50) {
        services::EventLog::Settings settings;
        settings.file = dir.path() / "events.db";
        settings.collect_url = collect_url;
        settings.batch_size = batch_size;
        settings.clock = clock.Function();
        return std::make_unique<services::EventLog>(settings, http.get());
    }

    static void Log3(services::EventLog& log) {
        log.Append("analytics", "event", "click_mode_emoji", Json::object());
        log.Append("analytics", "event", "inters_call_show", Json{{"placement", ""}});
        log.Append("analytics", "user_property", "level", Json{{"value", "1"}});
    }

    // True means only that no upload is running any more, whether it succeeded, failed or never
    // began. Callers must look at UnsentCount to learn whether the events were delivered.
    bool Settled(services::EventLog& log) {
        log.Pump();
        return DrainUntil(queue, [&] { return !log.UploadInFlight(); });
    }

    TempDir dir;
    ManualClock clock;
    // Built before a test opens its log, so errors reported during opening are captured too.
    engine::LogCapture capture;
    engine::MainThreadQueue queue;
    std::unique_ptr<services::HttpClient> http =
        std::make_unique<services::CurlHttpClient>(services::HttpOptions{}, queue);
};

// Events logged while the collector is down wait in the table through a restart and reach
// mixmerge-server once it answers.
TEST_F(EventLogTest, BatchesLoggedOfflineAreSentAfterARestartWhenTheServerIsBack) {
    // Nothing listens on this port yet, so the first upload is refused. The picture server later
    // takes the same number, which makes the unchanged address work after the restart.
    const int port = analytics_test::ClosedPort();
    const std::string collect_url = "http://127.0.0.1:" + std::to_string(port) + "/collect";
    {
        // The inner scope destroys this log before the next one opens the same file.
        auto log = Open(collect_url);
        Log3(*log);
        ASSERT_TRUE(Settled(*log));
        EXPECT_EQ(log->UnsentCount(), 3);
        EXPECT_TRUE(capture.ContainsError("cannot send events to the collector"));
    }

    services::PictureServerOptions options;
    options.port = port;
    options.collect_file = dir.path() / "collected.jsonl";
    services::PictureServer server(options);
    ASSERT_TRUE(server.Start());

    auto log = Open(collect_url);  // opening sends what waits
    ASSERT_TRUE(DrainUntil(queue, [&] { return log->UnsentCount() == 0 && !log->UploadInFlight(); }));
    http.reset();  // closes the connection before the server stops

    const auto batches = ReadLines(options.collect_file);
    // Three waiting rows are below the batch size of 50, so they arrive as one request, which the
    // server writes as one line.
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(Names(batches), (std::vector<std::string>{"click_mode_emoji", "inters_call_show", "level"}));
    const Json& second = batches[0]["events"][1];
    EXPECT_EQ(second["source"], "analytics");
    EXPECT_EQ(second["kind"], "event");
    EXPECT_EQ(second["params"], (Json{{"placement", ""}}));
    // The clock is not advanced in this test, so the row carries the clock's starting time,
    // written in UTC with milliseconds.
    EXPECT_EQ(second["time"], "2024-02-01T09:00:00.000Z");
    EXPECT_TRUE(batches[0]["log"].is_string());
    for (const auto& event : log->Recent(10)) EXPECT_TRUE(event.sent) << event.name;
}

TEST_F(EventLogTest, SendsInBatchesOfTheGivenSizeEachEventOnce) {
    TestBackend backend;
    auto log = Open(backend.Url("/collect"), /*batch_size=*/2);
    for (int i = 0; i < 5; ++i) log->Append("analytics", "event", std::string("e").append(std::to_string(i)), Json::object());
    // One Pump has to be enough for five events: the drain below runs only the queue, so each
    // finished batch must start the next one itself.
    log->Pump();
    ASSERT_TRUE(DrainUntil(queue, [&] { return log->UnsentCount() == 0 && !log->UploadInFlight(); }));

    std::vector<Json> batches;
    for (const std::string& body : backend.CollectBodies()) batches.push_back(Json::parse(body));
    // The size is an upper bound. Five events may leave as 2+2+1 or in another split, so the
    // number of batches is not checked.
    for (const Json& batch : batches) EXPECT_LE(batch["events"].size(), 2u);
    EXPECT_EQ(Names(batches), (std::vector<std::string>{"e0", "e1", "e2", "e3", "e4"}));
    std::int64_t last_id = 0;
    for (const Json& batch : batches) {
        for (const Json& event : batch["events"]) {
            // Ids must rise strictly across batch borders as well, so a row sent a second time
            // fails here.
            EXPECT_GT(event["id"].get<std::int64_t>(), last_id);
            last_id = event["id"].get<std::int64_t>();
        }
    }
}

TEST_F(EventLogTest, AFailingCollectorIsRetriedAfterThePauseNotOnEveryEvent) {
    TestBackend backend;
    backend.SetCollectStatus(503);
    auto log = Open(backend.Url("/collect"));
    log->Append("analytics", "event", "first", Json::object());
    // A 503 ends the upload but does not count as delivery, hence the one row still unsent.
    ASSERT_TRUE(Settled(*log));
    EXPECT_EQ(log->UnsentCount(), 1);

    // The backend would accept events from here on, so only the log's own pause can hold back the
    // next upload.
    backend.SetCollectStatus(204);
    log->Append("analytics", "event", "second", Json::object());
    log->Pump();
    EXPECT_FALSE(log->UploadInFlight()) << "still inside the retry pause";

    // Until now no time has passed on the manual clock. Thirty seconds must be enough to end the
    // pause that follows one failure.
    clock.Advance(std::chrono::seconds(30));
    log->Pump();
    ASSERT_TRUE(DrainUntil(queue, [&] { return log->UnsentCount() == 0 && !log->UploadInFlight(); }));
    // The refused request could hold only "first". Finding both names in entry 0 shows that the
    // backend lists accepted bodies alone, and that the retry takes along what was appended during
    // the pause.
    EXPECT_EQ(Names({Json::parse(backend.CollectBodies().at(0))}),
              (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(capture.Contains("the collector answers again"));
}

TEST_F(EventLogTest, WithoutACollectorEverythingStaysLocalAndPrintsForTheEventsCommand) {
    auto log = Open("");
    Log3(*log);
    // The bytes 0xff and 0xfe are never valid in UTF-8, and nlohmann's dump throws on such text by
    // default. The count of 4 below proves that the row is stored all the same.
    log->Append("analytics", "event", "bad \xff text", Json{{"value", "\xfe"}});
    log->Pump();
    EXPECT_EQ(log->UnsentCount(), 4);
    EXPECT_FALSE(log->UploadInFlight());
    // Closes the log first, because PrintRecentEvents opens the file by its path, without a
    // running log.
    log.reset();

    std::ostringstream out;
    EXPECT_TRUE(services::PrintRecentEvents(dir.path() / "events.db", out, 3));
    const std::string printed = out.str();
    // Three newlines for a limit of three: one line per event and no heading.
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 3);
    EXPECT_EQ(printed.find("click_mode_emoji"), std::string::npos) << "only the three most recent";
    EXPECT_NE(
        printed.find(
            "2024-02-01T09:00:00.000Z  analytics  event  inters_call_show  {\"placement\":\"\"}  (waiting)"),
        std::string::npos)
        << printed;
    EXPECT_NE(printed.find("user_property  level  {\"value\":\"1\"}"), std::string::npos);

    // Nothing written yet is an answer; a file that is no event log is a fault, said plainly.
    std::ostringstream nothing;
    EXPECT_TRUE(services::PrintRecentEvents(dir.path() / "missing.db", nothing));
    EXPECT_EQ(nothing.str(), "no events recorded yet (" + (dir.path() / "missing.db").string() + ")\n");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // file is read.
    std::ofstream(dir.path() / "garbage.db") << "this is not a database, just some text long enough";
    std::ostringstream damaged;
    EXPECT_FALSE(services::PrintRecentEvents(dir.path() / "garbage.db", damaged));
    EXPECT_NE(damaged.str().find("is damaged or not an event log"), std::string::npos) << damaged.str();
}

TEST_F(EventLogTest, ADamagedTableIsSetAsideAndANewOneStarted) {
    {
        // The block closes the stream, so the 8192 bytes are written out before the log opens the
        // file.
        std::ofstream garbage(dir.path() / "events.db", std::ios::binary);
        garbage << std::string(8192, 'x');
    }
    auto log = Open("");
    EXPECT_TRUE(log->Durable());
    EXPECT_TRUE(capture.ContainsError("is damaged; set aside"));
    bool set_aside = false;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        // rfind with position 0 tests for a prefix. What follows "damaged-" is left open.
        if (entry.path().filename().string().rfind("events.db.damaged-", 0) == 0) set_aside = true;
    }
    EXPECT_TRUE(set_aside);
    Log3(*log);
    EXPECT_EQ(log->UnsentCount(), 3);
}

TEST_F(EventLogTest, AnUnusableFolderKeepsEventsInMemoryForTheRun) {
    services::EventLog::Settings settings;
    std::ofstream(dir.path() / "not-a-folder") << "x";
    // The parent of this path is a regular file, so no folder can be made there, whatever rights
    // the test runs with.
    settings.file = dir.path() / "not-a-folder" / "events.db";
    services::EventLog log(settings, nullptr);
    EXPECT_FALSE(log.Durable());
    EXPECT_TRUE(capture.ContainsError("events are kept in memory for this run"));
    Log3(log);
    EXPECT_EQ(log.Recent(10).size(), 3u);
}

TEST_F(EventLogTest, UnsentRowsAreCappedWhileOffline) {
    services::EventLog::Settings settings;
    settings.file = dir.path() / "events.db";
    settings.keep_unsent = 3;
    {
        services::EventLog log(settings, nullptr);
        for (int i = 0; i < 5; ++i) log.Append("analytics", "event", std::string("e").append(std::to_string(i)), Json::object());
    }
    services::EventLog log(settings, nullptr);
    // Five rows against a cap of three lose the two oldest, e0 and e1. Recent lists the oldest
    // kept row first, so its front is e2.
    const auto kept = log.Recent(10);
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept.front().name, "e2");
    EXPECT_TRUE(capture.ContainsError("dropped the 2 oldest unsent events"));
}

}  // namespace

namespace {

// The collector is promised an object of parameters per event: a row damaged on disk into valid
// JSON of another shape (or no JSON) is dropped with a line naming it, and the rows around it go.
TEST_F(EventLogTest, StoredRowsWhoseParametersAreNoObjectAreDroppedNotUploaded) {
    {
        // Without a collector the rows stay unsent, which leaves them in the file to be damaged
        // before an upload can take them.
        auto log = Open("");
        log->Append("analytics", "event", "before", Json{{"a", 1}});
        for (int i = 0; i < 4; ++i) log->Append("analytics", "event", "damaged" + std::to_string(i), Json::object());
        log->Append("analytics", "event", "after", Json::object());
        log->Pump();
    }
    {
        test_support::RawDb db(dir.path() / "events.db");
        // The first three are valid JSON of the wrong type; the last is cut off and does not
        // parse. Shape i goes into the row named "damaged" plus i.
        const char* shapes[] = {"[1, 2]", "7", "\"text\"", "{\"cut"};
        for (int i = 0; i < 4; ++i) {
            db.Exec("UPDATE events SET params = '" + std::string(shapes[i]) + "' WHERE name = 'damaged" +
                    std::to_string(i) + "'");
        }
    }
    TestBackend backend;
    auto log = Open(backend.Url("/collect"));
    // Six rows wait but only two can be delivered, so the count reaches 0 only if the four dropped
    // rows leave it too.
    ASSERT_TRUE(DrainUntil(queue, [&] { return log->UnsentCount() == 0 && !log->UploadInFlight(); }));
    std::vector<Json> batches;
    for (const std::string& body : backend.CollectBodies()) batches.push_back(Json::parse(body));
    EXPECT_EQ(Names(batches), (std::vector<std::string>{"before", "after"}));
    for (const Json& batch : batches)
        for (const Json& event : batch["events"]) EXPECT_TRUE(event["params"].is_object()) << event.dump();
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(capture.ContainsError("dropping the stored event")) << i;
        EXPECT_TRUE(capture.ContainsError("(damaged" + std::to_string(i) + "): its parameters are not an object"));
    }
    // Dropped means gone: a later upload does not meet them again.
    capture.Clear();
    log->Append("analytics", "event", "later", Json::object());
    ASSERT_TRUE(Settled(*log));
    EXPECT_FALSE(capture.ContainsError("dropping the stored event"));
}

}  // namespace
