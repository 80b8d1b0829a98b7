/*
 * Checks what the analytics layer reports and stores, by running the game on a temporary folder
 * with a hand-set clock and reading back the event log. Launch tests seed a save where they need
 * one, start the game, run frames until Firebase is initialised and compare the user properties
 * for level, retention and days played. Operation tests log events straight after the start,
 * without running a frame first, and compare the recorded rows in order. The last test swaps in a
 * service that throws, to show that failures end up in the log and not with the caller.
 */
#include <gtest/gtest.h>

#include "analytics/AnalyticsEvent.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/FirebaseManager.h"
#include "analytics/RemoteConfigControl.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/services/local_date_time_text.h"
#include "platform/services/vendors/analytics_service.h"
#include "platform/services/vendors/event_log.h"
#include "tests/analytics/analytics_test_support.h"
#include "tests/support/temp_dir.h"

#include <stdexcept>

namespace {

using analytics_test::GameRun;
using analytics_test::ManualClock;
using std::chrono::hours;
using std::chrono::sys_days;
using std::chrono::year;
using test_support::TempDir;

// The clock takes this form, an instant counted from midnight UTC, so At(2024, 2, 1, 9) is 09:00
// UTC on that day. The save store takes the calendar fields that Local fills.
std::chrono::system_clock::time_point At(int y, unsigned m, unsigned d, int hour) {
    return sys_days{year{y} / m / d} + hours(hour);
}

engine::LocalDateTime Local(int y, int m, int d, int hour) {
    engine::LocalDateTime time;
    time.year = y;
    time.month = m;
    time.day = d;
    time.hour = hour;
    return time;
}

// "name=value" for every row of `kind` the analytics stand-in recorded, oldest first.
std::vector<std::string> Rows(services::EventLog& log, const std::string& kind) {
    std::vector<std::string> rows;
    // Only the newest 1000 log entries are looked at, so a test that logged more would lose its
    // oldest rows here.
    for (const auto& event : log.Recent(1000)) {
        // A row is the name, one space and the parameters as JSON text, such as level
        // {"value":"1"}, so one string comparison covers the name, the values and their order.
        if (event.source == "analytics" && event.kind == kind)
            rows.push_back(event.name + " " + event.params);
    }
    return rows;
}

class AnalyticsManagerTest : public ::testing::Test {
  protected:
    void TearDown() override { run.reset(); }

    // A start of the game whose analytics platform answers at once.
    void Start(const std::filesystem::path& data_dir) {
        // The previous run must be gone before the next one opens, because a test may start twice
        // on the same folder. The assignment alone would build the new run while the old one still
        // existed.
        run.reset();
        run = std::make_unique<GameRun>(
            data_dir,
            services::StandInVendorSettings::ForServer(
                "http://127.0.0.1:" + std::to_string(analytics_test::ClosedPort()), data_dir),
            clock);
        services_object = engine::GameObject::Create("Services");
        services_object->AddComponent<RemoteConfigControl>();
        firebase = services_object->AddComponent<FirebaseManager>();
        manager = services_object->AddComponent<AnalyticsManager>();
    }

    // Runs frames until Firebase reports itself initialised, which is what makes the manager send
    // its properties. If that never happens the expectation fails, but the rows found so far are
    // still returned.
    std::vector<std::string> PropertiesAfterReadiness() {
        EXPECT_TRUE(run->FramesUntil([&] { return firebase->isInitialized; }));
        return Rows(run->vendors->Log(), "user_property");
    }

    // Members are destroyed in reverse order, so the run goes before the log capture, the clock
    // and the folder it was started with.
    TempDir dir;
    ManualClock clock;
    engine::LogCapture log;
    std::unique_ptr<GameRun> run;
    // These three pointers own nothing and are set again by each Start, so a pointer copied before
    // a second Start must not be used after it.
    engine::GameObject* services_object = nullptr;
    FirebaseManager* firebase = nullptr;
    AnalyticsManager* manager = nullptr;
};

TEST_F(AnalyticsManagerTest, FirstLaunchSetsLevelOneRetentionZeroAndOneDayPlayed) {
    Start(dir.path());
    EXPECT_EQ(AnalyticsManager::Instance, manager);
    EXPECT_EQ(PropertiesAfterReadiness(),
              (std::vector<std::string>{R"(level {"value":"1"})", R"(retent_type {"value":"0"})",
                                        R"(days_played {"value":"1"})"}));
    EXPECT_TRUE(log.Contains("SetUserproperties:level-1"));
    EXPECT_TRUE(log.Contains("SetUserproperties:retent_type-0"));
    EXPECT_TRUE(log.Contains("SetUserproperties:days_played-1"));
    // The launch time is saved as the last play, but days_played is not written: the 1 reported on
    // a first launch is not a stored count.
    const auto stored = run->store->LoadDateTime("lastTimePlay");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(services::FormatLocalDateTime(*stored), "2024-02-01T09:00:00");
    EXPECT_FALSE(run->store->KeyExists("days_played"));
}

TEST_F(AnalyticsManagerTest, ALaterDayCountsOneMoreDayAndTheSameDayReportsOne) {
    {
        // The inner scope closes this store before Start opens the game on the same folder.
        services::SqliteSaveStore store(dir.path() / "save.db");
        store.SaveDateTime("lastTimePlay", Local(2024, 1, 30, 20));
        store.SaveInt("days_played", 4);
    }
    Start(dir.path());
    // The last play was on 30 January and the clock says 1 February, so the stored 4 becomes 5. It
    // is one more day played, not one for each day passed. The last row is enough, as days_played
    // is sent after level and retent_type.
    EXPECT_EQ(PropertiesAfterReadiness().back(), R"(days_played {"value":"5"})");
    EXPECT_EQ(run->store->LoadInt("days_played"), 5);

    // Now it is 11:00 on the same day: 1 is reported, while the stored 5 stays untouched.
    clock.Advance(hours(2));
    Start(dir.path());
    EXPECT_EQ(PropertiesAfterReadiness().back(), R"(days_played {"value":"1"})");
    EXPECT_EQ(run->store->LoadInt("days_played"), 5);
}

// The level is high_level plus one, so 6 gives 7. Retention is the number of whole days since the
// first play: 20 January 10:00 to 1 February 09:00 is 11 days and 23 hours, giving 11. When both
// dates have the same day of the month it is 0, even 31 days apart. The days played go up when the
// last play's day of the month differs from today's, so 31 against 1 gives 2 with nothing stored,
// while 1 against 1 gives 1.
TEST_F(AnalyticsManagerTest, RetentionAndDaysCompareOnlyTheDayOfTheMonth) {
    struct Case {
        const char* what;
        engine::LocalDateTime first_play;
        engine::LocalDateTime last_play;
        int high_level;
        std::vector<std::string> properties;
    };
    // Every case starts on 2024-02-01 at 09:00.
    const Case cases[] = {
        {"eleven and a bit days",
         Local(2024, 1, 20, 10),
         Local(2024, 1, 31, 8),
         6,
         {R"(level {"value":"7"})", R"(retent_type {"value":"11"})", R"(days_played {"value":"2"})"}},
        {"one month to the day",
         Local(2024, 1, 1, 9),
         Local(2024, 1, 1, 9),
         0,
         {R"(level {"value":"1"})", R"(retent_type {"value":"0"})", R"(days_played {"value":"1"})"}},
        {"yesterday evening",
         Local(2024, 1, 31, 23),
         Local(2024, 1, 31, 23),
         2,
         {R"(level {"value":"3"})", R"(retent_type {"value":"0"})", R"(days_played {"value":"2"})"}},
    };
    for (const Case& c : cases) {
        TempDir case_dir;
        {
            services::SqliteSaveStore store(case_dir.path() / "save.db");
            store.SaveDateTime("firstTimePlay", c.first_play);
            store.SaveDateTime("lastTimePlay", c.last_play);
            store.SaveInt("high_level", c.high_level);
        }
        *clock.now = At(2024, 2, 1, 9);
        Start(case_dir.path());
        EXPECT_EQ(PropertiesAfterReadiness(), c.properties) << c.what;
        run.reset();
    }
}

TEST_F(AnalyticsManagerTest, ListensToReadinessOnlyWhileEnabled) {
    Start(dir.path());
    // Disabled before any frame has run, the manager misses the readiness event, so no property is
    // recorded.
    manager->SetEnabled(false);
    EXPECT_TRUE(PropertiesAfterReadiness().empty());

    manager->SetEnabled(true);
    manager->SetEnabled(false);
    manager->SetEnabled(true);
    // Readiness has already come and gone, so it is raised by hand. One subscription gives three
    // rows; a second one left over from the toggling would give six.
    FirebaseManager::OnInitDone.Raise();
    EXPECT_EQ(PropertiesAfterReadiness().size(), 3u) << "one subscription after re-enabling, not two";
}

class AnalyticsOperationsTest : public AnalyticsManagerTest {
  protected:
    void SetUp() override { Start(dir.path()); }
    std::vector<std::string> Events() { return Rows(run->vendors->Log(), "event"); }
};

TEST_F(AnalyticsOperationsTest, AdEventParametersFollowThePlacementAndErrorRules) {
    // With a placement, both parameters are sent, even an empty error. Without one, an empty error
    // leaves just the empty placement, and a real error leaves no parameters at all.
    AnalyticsManager::LogAdsEvent("x", "", "");
    AnalyticsManager::LogAdsEvent("x", "", "e");
    AnalyticsManager::LogAdsEvent("x", "p", "");
    AnalyticsManager::LogAdsEvent("inters_displayed", "level_end", "no fill");
    EXPECT_EQ(Events(), (std::vector<std::string>{
                            R"(x {"placement":""})",
                            R"(x {})",
                            R"(x {"placement":"p","error":""})",
                            R"(inters_displayed {"placement":"level_end","error":"no fill"})",
                        }));
}

TEST_F(AnalyticsOperationsTest, LevelCurrencyAndCheckPointEventsCarryTheirParametersInOrder) {
    // The trailing space belongs to the event name and must survive, hence the two spaces in the
    // expected row. The check point number, by contrast, joins the name and is not a parameter.
    AnalyticsManager::LogEvent("Click_Home_ingame ");
    AnalyticsManager::LogLevelStartEvent("3");
    AnalyticsManager::LogLevelStartNoParamEvent();
    AnalyticsManager::LogLevelCompleteEvent("3");
    AnalyticsManager::LogLevelCompleteNoParamEvent();
    AnalyticsManager::LogLevelFailEvent("4", "2");
    AnalyticsManager::LogLevelFailNoParamEvent();
    AnalyticsManager::LogEarnVirtualCurrencyEvent("coins", "10", "hint");
    AnalyticsManager::LogSpendVirtualCurrencyEvent("coins", "5", "skin");
    AnalyticsManager::LogEventCheckPoint("7");
    EXPECT_EQ(Events(),
              (std::vector<std::string>{
                  R"(Click_Home_ingame  {})",
                  R"(level_start {"level":"3"})",
                  R"(level_start {})",
                  R"(level_complete {"level":"3"})",
                  R"(level_complete {})",
                  R"(level_fail {"level":"4","failcount":"2"})",
                  R"(level_fail {})",
                  R"(earn_virtual_currency {"virtualCurrencyName":"coins","value":"10","source":"hint"})",
                  R"(spend_virtual_currency {"virtualCurrencyName":"coins","value":"5","item_name":"skin"})",
                  R"(check_point7 {})",
              }));
    EXPECT_EQ(AnalyticsEvent::LEVEL_START, "level_start");
    EXPECT_EQ(AnalyticsEvent::EARN_VIRTUAL_CURRENCY, "earn_virtual_currency");
    EXPECT_EQ(AnalyticsEvent::SPEND_VIRTUAL_CURRENCY, "spend_virtual_currency");
}

// The revenue event goes to the service directly with a number among its texts; the row keeps
// the given order and the number as a number.
TEST_F(AnalyticsOperationsTest, TheServiceKeepsParameterOrderAndNumericValues) {
    run->vendors->Analytics().LogEvent("ad_impression", {{"ad_platform", "mediation"},
                                                         {"ad_source", "network-a"},
                                                         {"ad_unit_name", "inter"},
                                                         {"ad_format", "INTER"},
                                                         {"placement", ""},
                                                         {"value", 0.0125},
                                                         {"currency", "USD"}});
    EXPECT_EQ(Events(), (std::vector<std::string>{
                            R"(ad_impression {"ad_platform":"mediation","ad_source":"network-a",)"
                            R"("ad_unit_name":"inter","ad_format":"INTER","placement":"","value":0.0125,)"
                            R"("currency":"USD"})"}));
}

// An analytics service that fails the way vendor SDKs do: by throwing, sometimes not even an
// exception class.
class ThrowingAnalytics final : public services::AnalyticsService {
  public:
    int calls = 0;
    void LogEvent(std::string_view) override {
        // Counted before the throw, so calls holds the attempts made, not the successes.
        ++calls;
        throw std::runtime_error("analytics is not ready");
    }
    void LogEvent(std::string_view, const std::vector<services::EventParameter>&) override {
        ++calls;
        // An int is not a std::exception, so only a catch-all handler can stop it.
        throw 42;
    }
    void SetUserProperty(std::string_view, std::string_view) override {
        ++calls;
        throw std::invalid_argument("bad property");
    }
};

TEST_F(AnalyticsOperationsTest, ExceptionsInsideTheServiceNeverReachTheCaller) {
    ThrowingAnalytics throwing;
    // The manager's static methods reach the service through this shared pointer, so replacing it
    // redirects them all without a new start.
    services::Vendors().analytics = &throwing;
    EXPECT_NO_THROW({
        AnalyticsManager::LogEvent("a");
        AnalyticsManager::LogAdsEvent("b", "p", "");
        AnalyticsManager::LogAdsEvent("b", "", "e");
        AnalyticsManager::SetUserproperties("level", "1");
        AnalyticsManager::LogLevelStartEvent("1");
        AnalyticsManager::LogLevelFailNoParamEvent();
        AnalyticsManager::LogEarnVirtualCurrencyEvent("c", "1", "s");
        AnalyticsManager::LogSpendVirtualCurrencyEvent("c", "1", "i");
        AnalyticsManager::LogEventCheckPoint("1");
    });
    // Nine calls give nine attempts and nine errors: each failure is caught and logged once, with
    // no retry.
    EXPECT_EQ(throwing.calls, 9);
    EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 9u);
    EXPECT_TRUE(log.ContainsError("analytics is not ready"));
    EXPECT_TRUE(log.ContainsError("bad property"));

    // Readiness with a failing service: the properties are tried, nothing escapes the frame.
    EXPECT_NO_THROW(run->FramesUntil([&] { return firebase->isInitialized; }));
    // Three more attempts, one for each property: a throw on the first does not keep the other two
    // from being tried.
    EXPECT_EQ(throwing.calls, 12);
}

}  // namespace
