/*
 * Checks how a fetched configuration document turns into typed values, and when a fetch is
 * answered from the cache, throttled or refused. A fetch only stores the document; ActivateAsync
 * makes it visible to GetValue, which prefers remote values, then defaults, then a static value.
 * Outcomes arrive through the main thread queue, so a test must drain it before it can see one.
 * The manual clock lets cache ages and throttling windows be tested at exact instants, and the
 * backend's request count shows whether the server was asked at all.
 */
#include <gtest/gtest.h>

#include "platform/engine/log.h"
#include "platform/services/vendors/http_remote_config_service.h"
#include "tests/analytics/analytics_test_support.h"

#include <cmath>
#include <optional>

namespace {

using analytics_test::DrainUntil;
using analytics_test::ManualClock;
using analytics_test::TestBackend;
using services::ConfigValue;
using services::ConfigValueSource;
using services::FetchFailureReason;
using services::FetchOutcome;
using services::LastFetchStatus;

TEST(ConfigValue, ReadsTextAsTheServiceDoes) {
    // An empty optional means that the text cannot be read as that type, which differs from
    // reading it as false or 0.
    struct Case {
        const char* text;
        std::optional<bool> flag;
        std::optional<double> number;
    };
    // The two readings are independent: "1" is both true and 1.0, "yes" is only a flag, 12.9 only
    // a number. Letter case and surrounding blanks do not matter, but the whole text has to fit,
    // so "12abc" is not read as 12.
    const Case cases[] = {
        {"true", true, std::nullopt},
        {"TRUE", true, std::nullopt},
        {"1", true, 1.0},
        {"yes", true, std::nullopt},
        {"on", true, std::nullopt},
        {"false", false, std::nullopt},
        {"0", false, 0.0},
        {"off", false, std::nullopt},
        {"", false, std::nullopt},
        {"12.9", std::nullopt, 12.9},
        {"-3.7", std::nullopt, -3.7},
        {" 42 ", std::nullopt, 42.0},
        {"+5", std::nullopt, 5.0},
        {"1e3", std::nullopt, 1000.0},
        {"abc", std::nullopt, std::nullopt},
        {"12abc", std::nullopt, std::nullopt},
        {"maybe", std::nullopt, std::nullopt},
        {"{\"a\":1}", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const ConfigValue value(c.text, ConfigValueSource::Remote);
        EXPECT_EQ(value.BooleanValue(), c.flag) << '"' << c.text << '"';
        // Exact comparison works here because the parsed text and the literal round to the same
        // double. An empty optional equals only another empty one, so an unexpected number fails
        // too.
        EXPECT_EQ(value.DoubleValue(), c.number) << '"' << c.text << '"';
        EXPECT_EQ(value.StringValue(), c.text);
    }
}

// The service is declared last and therefore destroyed first, while the client, queue and clock it
// was given still exist.
class RemoteConfigServiceTest : public ::testing::Test {
  protected:
    // Replaces an earlier service, so a reference from a previous call is no longer valid. The
    // window limit is a parameter because some tests must reach it and others must stay clear of
    // it.
    services::HttpRemoteConfigService& Service(int limit = 5) {
        services::HttpRemoteConfigService::Settings settings;
        settings.config_url = backend.Url("/config");
        settings.max_fetches_per_window = limit;
        settings.clock = clock.Function();
        service = std::make_unique<services::HttpRemoteConfigService>(settings, http, queue);
        return *service;
    }

    // Turns the asynchronous fetch into a blocking one by draining the queue until the callback
    // has run. The default expiry of 0 accepts no cached answer. The service must already be set,
    // as the pointer starts out null. If no answer comes, the expectation fails and Canceled is
    // returned, an outcome no test here expects.
    FetchOutcome Fetch(std::chrono::seconds expiry = std::chrono::seconds(0)) {
        std::optional<FetchOutcome> outcome;
        service->FetchAsync(expiry, [&](FetchOutcome result) { outcome = result; });
        EXPECT_TRUE(DrainUntil(queue, [&] { return outcome.has_value(); }));
        return outcome.value_or(FetchOutcome::Canceled);
    }

    engine::LogCapture log;
    ManualClock clock;
    engine::MainThreadQueue queue;
    services::CurlHttpClient http{services::HttpOptions{}, queue};
    TestBackend backend;
    std::unique_ptr<services::HttpRemoteConfigService> service;
};

TEST_F(RemoteConfigServiceTest, FetchedValuesApplyOnlyOnceActivated) {
    backend.SetConfig(R"({"inter_ad_capping_time": 20, "OPEN_AD_UNIT_ID": "unit", "gone": null})");
    auto& config = Service();
    config.SetDefaultsAsync({{"inter_ad_capping_time", 15}, {"open_ad_on_off", true}});

    EXPECT_EQ(config.Info().status, LastFetchStatus::Success);  // nothing has failed yet
    std::optional<FetchOutcome> outcome;
    config.FetchAsync(std::chrono::seconds(0), [&](FetchOutcome result) { outcome = result; });
    // The status changes within the call itself, while the outcome has to wait for the queue to be
    // drained.
    EXPECT_EQ(config.Info().status, LastFetchStatus::Pending);
    ASSERT_TRUE(DrainUntil(queue, [&] { return outcome.has_value(); }));
    EXPECT_EQ(*outcome, FetchOutcome::Completed);
    EXPECT_EQ(config.Info().status, LastFetchStatus::Success);
    EXPECT_EQ(config.Info().fetch_time, *clock.now);

    // The document already holds 20, but it is not activated yet, so the default 15 is still read.
    EXPECT_EQ(config.GetValue("inter_ad_capping_time").StringValue(), "15");
    EXPECT_EQ(config.GetValue("inter_ad_capping_time").Source(), ConfigValueSource::Default);

    bool activated = false;
    config.ActivateAsync([&](bool changed) { activated = changed; });
    // Waits for true, so an activation that reports no change would fail here as well.
    ASSERT_TRUE(DrainUntil(queue, [&] { return activated; }));
    EXPECT_EQ(config.GetValue("inter_ad_capping_time").DoubleValue(), 20.0);
    EXPECT_EQ(config.GetValue("inter_ad_capping_time").Source(), ConfigValueSource::Remote);
    EXPECT_EQ(config.GetValue("OPEN_AD_UNIT_ID").StringValue(), "unit");
    // This key is missing from the document, so its default still applies after activation.
    EXPECT_EQ(config.GetValue("open_ad_on_off").BooleanValue(), true);
    // A null member counts as absent. With no default for it either, the lookup ends at the static
    // value, as it does for an unknown key.
    EXPECT_EQ(config.GetValue("gone").Source(), ConfigValueSource::Static);
    EXPECT_EQ(config.GetValue("never_heard_of").Source(), ConfigValueSource::Static);

    // An optional tells an answer of false apart from no answer yet, which a plain bool could not.
    std::optional<bool> again;
    config.ActivateAsync([&](bool changed) { again = changed; });
    ASSERT_TRUE(DrainUntil(queue, [&] { return again.has_value(); }));
    EXPECT_FALSE(*again) << "nothing new was fetched since the last activation";
}

TEST_F(RemoteConfigServiceTest, ThrottlesAfterTooManyFetchesInAnHourUntilTheWindowFrees) {
    backend.SetConfig(R"({"a": 1})");
    auto& config = Service(3);
    const auto start = *clock.now;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Fetch(), FetchOutcome::Completed);
        // Puts the fetches at minutes 0, 10 and 20 and leaves the clock at 30 for the one to be
        // refused.
        clock.Advance(std::chrono::minutes(10));
    }
    EXPECT_EQ(Fetch(), FetchOutcome::Faulted);
    EXPECT_EQ(config.Info().status, LastFetchStatus::Failure);
    EXPECT_EQ(config.Info().reason, FetchFailureReason::Throttled);
    // The pause ends when the oldest request leaves its one-hour window: the one from minute 0,
    // hence minute 60, not an hour after the refusal at minute 30.
    EXPECT_EQ(config.Info().throttled_end_time, start + std::chrono::hours(1));
    EXPECT_EQ(config.Info().fetch_time, start + std::chrono::minutes(20)) << "the last success is kept";
    EXPECT_EQ(backend.ConfigRequests(), 3);

    *clock.now = start + std::chrono::hours(1);
    // At exactly one hour the first request no longer counts. Those from minutes 10 and 20 remain,
    // so there is room for one more under the limit of 3.
    EXPECT_EQ(Fetch(), FetchOutcome::Completed);
    EXPECT_EQ(backend.ConfigRequests(), 4);
}

// --remote-config-fetch-limit 0 lets no request through: every fetch is throttled, each time to the
// end of a window from the first refused one (no earlier request has a window that could end first).
TEST_F(RemoteConfigServiceTest, ALimitOfZeroThrottlesEveryFetchWithoutAskingTheServer) {
    backend.SetConfig(R"({"a": 1})");
    auto& config = Service(0);
    const auto start = *clock.now;
    // The refusal at minute 0 sets the end to minute 60, and the one at minute 10 does not push it
    // back. At minute 60 that window is just over, so a new one begins and ends at minute 120.
    const std::pair<std::chrono::minutes, std::chrono::system_clock::time_point> fetches[] = {
        {std::chrono::minutes(0), start + std::chrono::hours(1)},
        {std::chrono::minutes(10), start + std::chrono::hours(1)},
        {std::chrono::minutes(60), start + std::chrono::hours(2)},
    };
    for (const auto& [after, throttled_until] : fetches) {
        *clock.now = start + after;
        EXPECT_EQ(Fetch(), FetchOutcome::Faulted) << after.count();
        EXPECT_EQ(config.Info().reason, FetchFailureReason::Throttled) << after.count();
        EXPECT_EQ(config.Info().throttled_end_time, throttled_until) << after.count();
    }
    EXPECT_EQ(backend.ConfigRequests(), 0);
}

TEST_F(RemoteConfigServiceTest, AServerAskingToSlowDownThrottlesForAMinute) {
    // The body is not JSON, yet the reason below is Throttled and not Error: the status 429
    // decides before the content does.
    backend.SetConfig("slow down", 429);
    auto& config = Service();
    EXPECT_EQ(Fetch(), FetchOutcome::Faulted);
    EXPECT_EQ(config.Info().reason, FetchFailureReason::Throttled);
    EXPECT_EQ(config.Info().throttled_end_time, *clock.now + std::chrono::minutes(1));

    // The server would answer properly now, so the next refusal comes from the pause the service
    // keeps itself. The request count staying at 1 confirms it.
    backend.SetConfig(R"({"a": 1})");
    EXPECT_EQ(Fetch(), FetchOutcome::Faulted) << "still inside the server's pause";
    EXPECT_EQ(backend.ConfigRequests(), 1);
    clock.Advance(std::chrono::minutes(1));
    EXPECT_EQ(Fetch(), FetchOutcome::Completed);
}

TEST_F(RemoteConfigServiceTest, BrokenAnswersFailWithoutTouchingTheFetchedValues) {
    backend.SetConfig(R"({"a": 1})");
    // A limit far above the five fetches made here, so that throttling cannot take the place of
    // the Error reason being tested.
    auto& config = Service(100);
    ASSERT_EQ(Fetch(), FetchOutcome::Completed);
    config.ActivateAsync();
    const auto good_time = config.Info().fetch_time;

    // One value nested deeper than a stack can follow: refused as a whole, as a broken answer is.
    const std::string deep = R"({"b": )" + std::string(100000, '[') + std::string(100000, ']') + "}";
    // Covers text that is no JSON, JSON whose top level is no object, a valid object under a
    // failing status, and the deeply nested value. The status 200 on three of them shows that a
    // good status alone is not enough.
    for (auto [document, status] : {std::pair<std::string, int>{"not json", 200}, {"[1, 2]", 200},
                                    {"{}", 500}, {deep, 200}}) {
        // Moves time away from the good fetch. Otherwise a failure that wrongly updated fetch_time
        // would store the same instant and go unnoticed.
        clock.Advance(std::chrono::seconds(1));
        backend.SetConfig(document, status);
        EXPECT_EQ(Fetch(), FetchOutcome::Faulted) << document.substr(0, 20) << " " << status;
        EXPECT_EQ(config.Info().status, LastFetchStatus::Failure);
        EXPECT_EQ(config.Info().reason, FetchFailureReason::Error);
        EXPECT_EQ(config.Info().fetch_time, good_time);
        // Activating after a failed fetch must find nothing new, so "a" keeps the value from the
        // one good document.
        config.ActivateAsync();
        EXPECT_EQ(config.GetValue("a").StringValue(), "1");
    }
    EXPECT_TRUE(log.ContainsError("document refused, stored values kept"));
}

TEST_F(RemoteConfigServiceTest, AnUnreachableServerOrNoAddressIsAFetchError) {
    struct Case {
        std::string url;
        const char* error;
    };
    const Case cases[] = {
        {"http://127.0.0.1:" + std::to_string(analytics_test::ClosedPort()) + "/config", "unreachable"},
        {"", "no configuration address is set"},
    };
    for (const Case& c : cases) {
        // Built by hand because Service() would point it at the running backend.
        services::HttpRemoteConfigService::Settings settings;
        settings.config_url = c.url;
        service = std::make_unique<services::HttpRemoteConfigService>(settings, http, queue);
        EXPECT_EQ(Fetch(), FetchOutcome::Faulted) << c.url;
        EXPECT_EQ(service->Info().status, LastFetchStatus::Failure) << c.url;
        EXPECT_EQ(service->Info().reason, FetchFailureReason::Error) << c.url;
        EXPECT_TRUE(log.Contains(c.error)) << c.url;
        // HasSource tells whether an address is set, not whether it answers: it is true for the
        // closed port.
        EXPECT_EQ(service->HasSource(), !c.url.empty());
    }
    // The service left from the loop is the one from the last case, without an address.
    EXPECT_EQ(service->RequestsSent(), 0) << "without an address nothing is asked";
    EXPECT_FALSE(log.ContainsError("no configuration address")) << "running offline is no error";
}

TEST_F(RemoteConfigServiceTest, CachedFetchesAndJoinedFetchesAskTheServerOnce) {
    backend.SetConfig(R"({"a": 1})");
    Service();
    int answers = 0;
    service->FetchAsync(std::chrono::seconds(0), [&](FetchOutcome) { ++answers; });
    // The queue has not been drained since the first call, so that fetch is still open and this
    // one joins it. With an expiry of 0 the cache cannot explain the single request, and both
    // callbacks still get an answer.
    service->FetchAsync(std::chrono::seconds(0), [&](FetchOutcome) { ++answers; });
    ASSERT_TRUE(DrainUntil(queue, [&] { return answers == 2; }));
    EXPECT_EQ(backend.ConfigRequests(), 1);

    clock.Advance(std::chrono::minutes(5));
    // The stored document is five minutes old, below the hour allowed, so the fetch completes
    // without a request. The expiry of 0 further down rejects the same document and raises the
    // count to 2.
    EXPECT_EQ(Fetch(std::chrono::hours(1)), FetchOutcome::Completed);
    EXPECT_EQ(backend.ConfigRequests(), 1) << "a fetch younger than the expiration comes from the cache";
    EXPECT_EQ(Fetch(std::chrono::seconds(0)), FetchOutcome::Completed);
    EXPECT_EQ(backend.ConfigRequests(), 2);
}

}  // namespace

namespace {

// The values may be wrapped in a "parameters" object; a wrapper of another type is damage (one
// line) and the document's own members are read instead. A large document reads whole, on the
// transfer thread.
TEST_F(RemoteConfigServiceTest, AWrapperOfAnotherTypeIsDamageAndLargeDocumentsReadWhole) {
    auto& config = Service(100);
    // A null in logged means that the document must be read without an error line from the remote
    // config.
    struct Case {
        std::string document;
        const char* key;
        const char* value;
        const char* logged;
    };
    std::string large = R"({"parameters": {)";
    // Each member ends in a comma, and the level_show_rate added after the loop closes the list.
    // The result is well over a megabyte, and reading k99999 back proves that its far end arrived.
    for (int i = 0; i < 100000; ++i) large += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ", ";
    large += R"("level_show_rate": 4}})";
    const Case cases[] = {
        {R"({"parameters": {"level_show_rate": 3}})", "level_show_rate", "3", nullptr},
        {R"({"parameters": [1, 2], "level_show_rate": 5})", "level_show_rate", "5", "parameters is array, not an object"},
        {R"({"parameters": "x", "level_show_rate": 6})", "level_show_rate", "6", "parameters is string"},
        {large, "k99999", "99999", nullptr},
    };
    for (const Case& c : cases) {
        clock.Advance(std::chrono::seconds(1));
        // Without this, an error line from an earlier case would satisfy or spoil the checks of
        // the next one.
        log.Clear();
        backend.SetConfig(c.document);
        ASSERT_EQ(Fetch(), FetchOutcome::Completed) << c.document.substr(0, 40);
        config.ActivateAsync();
        // Read straight after ActivateAsync without draining the queue, so the new values must be
        // in place when that call returns. Numbers come back as their text, 3 as "3".
        EXPECT_EQ(config.GetValue(c.key).StringValue(), c.value) << c.document.substr(0, 40);
        if (c.logged != nullptr) {
            EXPECT_TRUE(log.ContainsError(c.logged)) << c.document.substr(0, 40);
        } else {
            EXPECT_FALSE(log.ContainsError("Remote config")) << c.document.substr(0, 40);
        }
    }
}

}  // namespace
