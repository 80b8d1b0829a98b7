/*
 * Starts the complete services object through Bootstrapper3rd and follows it to a local server:
 * configuration comes in, events go out, and a later run on the same data dir starts from what was
 * stored. Parts and settings must be given to ServicesTemplate before Execute, and they are
 * static, so the fixture resets them around each test. A separate table test at the end checks how
 * the vendor command-line options are parsed into the settings that such runs take.
 */
#include <gtest/gtest.h>

#include "analytics/AnalyticsManager.h"
#include "analytics/AppsFlyerManager.h"
#include "analytics/Bootstrapper3rd.h"
#include "analytics/FacebookManager.h"
#include "analytics/FirebaseManager.h"
#include "analytics/RemoteConfigControl.h"
#include "analytics/ServicesTemplate.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/services/vendors/event_log.h"
#include "server/picture_server.h"
#include "tests/analytics/analytics_test_support.h"
#include "tests/support/temp_dir.h"

#include <fstream>
#include <set>
#include <sstream>

namespace {

using analytics_test::GameRun;
using analytics_test::ManualClock;
using analytics_test::TestBackend;
using test_support::TempDir;

// Stands for a component another folder adds to the services object (ads, notifications).
struct OtherService : engine::Behaviour<OtherService> {};

std::string ReadFile(const std::filesystem::path& file) {
    // A file that does not exist yet reads as an empty string, so a test can poll for the
    // collector's output before anything has been written.
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class BootstrapperTest : public ::testing::Test {
  protected:
    void SetUp() override { ServicesTemplate::Reset(); }
    void TearDown() override {
        // The run ends before the template is reset, so the world and its objects are already gone
        // when the static parts are dropped.
        run.reset();
        ServicesTemplate::Reset();
    }

    void Start(services::StandInVendorSettings settings) {
        // Ends the old run first, as its destructor clears the global services that the new run
        // installs. The static template is left alone, so a second start in one test keeps its
        // parts and settings.
        run.reset();
        run = std::make_unique<GameRun>(dir.path(), std::move(settings), clock);
        run->world->RegisterScene(0, "Home",
                                  [](engine::World&) { engine::GameObject::Create("LoadingScreen"); });
    }

    TempDir dir;
    ManualClock clock;
    engine::LogCapture log;
    std::unique_ptr<GameRun> run;
};

// The whole road against mixmerge-server: the services object is made before the first scene,
// survives it, becomes ready, fetches /config, stores the values, reports the user properties to
// /collect; the next start, offline, begins with the fetched values.
TEST_F(BootstrapperTest, ServicesLiveAcrossScenesAndFetchedValuesApplyAtTheNextStart) {
    services::PictureServerOptions options;
    // Port 0 lets the system pick a free port, so the root URL is read only after Start has
    // succeeded.
    options.port = 0;
    options.config_file = dir.path() / "config.json";
    options.collect_file = dir.path() / "collected.jsonl";
    // The temporary stream is closed at the end of the statement, so the document is complete
    // before the server can read it.
    std::ofstream(options.config_file)
        << R"({"open_ad_capping_time": 60, "inter_ad_capping_time": 20, "little_mode_on_off": false})";
    services::PictureServer server(options);
    ASSERT_TRUE(server.Start());

    ServicesTemplate::AddPart([](engine::GameObject& services) { services.AddComponent<OtherService>(); });
    ServicesTemplate::SetSettings({"a-dev-key", "app"});
    Start(services::StandInVendorSettings::ForServer(server.RootUrl(), dir.path()));
    Bootstrapper3rd::Execute();

    engine::GameObject* services_object = Bootstrapper3rd::Services();
    ASSERT_NE(services_object, nullptr);
    EXPECT_EQ(services_object->Name(), "Services");
    EXPECT_FALSE(services_object->IsTemplate());
    EXPECT_EQ(RemoteConfigControl::Instance, services_object->GetComponent<RemoteConfigControl>());
    EXPECT_EQ(FirebaseManager::Instance, services_object->GetComponent<FirebaseManager>());
    EXPECT_EQ(AnalyticsManager::Instance, services_object->GetComponent<AnalyticsManager>());
    ASSERT_EQ(AppsFlyerManager::Instance, services_object->GetComponent<AppsFlyerManager>());
    EXPECT_EQ(AppsFlyerManager::Instance->devKey, "a-dev-key");
    EXPECT_NE(services_object->GetComponent<FacebookManager>(), nullptr);
    EXPECT_NE(services_object->GetComponent<OtherService>(), nullptr);

    run->world->LoadSceneAsync(0);
    ASSERT_TRUE(run->FramesUntil([&] { return run->world->FindObject("LoadingScreen") != nullptr; }));
    // The same pointer as before the load: the object was carried over, not created again.
    EXPECT_EQ(Bootstrapper3rd::Services(), services_object);
    EXPECT_EQ(run->world->Roots().size(), 2u) << "the services object and the scene, no template left";

    // Waiting on one value is enough: the others are checked with no frame in between, so all of
    // them must have been applied together.
    ASSERT_TRUE(run->FramesUntil([&] { return RemoteConfigControl::Instance->open_ad_capping_time == 60; }));
    EXPECT_EQ(RemoteConfigControl::Instance->inter_ad_capping_time, 20);
    EXPECT_FALSE(RemoteConfigControl::Instance->little_mode_on_off);
    EXPECT_EQ(RemoteConfigControl::Instance->inter_ad_loop_time, 30)
        << "absent from the document: the registered default stays";

    // The user properties are what is waited for. The activation event is then checked without a
    // further wait, so it must have reached the file by that time.
    ASSERT_TRUE(run->FramesUntil(
        [&] { return ReadFile(options.collect_file).find("\"days_played\"") != std::string::npos; }));
    EXPECT_NE(ReadFile(options.collect_file).find("app_activate"), std::string::npos);

    // Nothing listens on this port, so no fetch can succeed. The values are checked straight after
    // Execute, before any frame, and can therefore only come from the data dir.
    Start(services::StandInVendorSettings::ForServer(
        "http://127.0.0.1:" + std::to_string(analytics_test::ClosedPort()), dir.path()));
    Bootstrapper3rd::Execute();
    EXPECT_EQ(RemoteConfigControl::Instance->open_ad_capping_time, 60);
    EXPECT_EQ(RemoteConfigControl::Instance->inter_ad_capping_time, 20);
    EXPECT_FALSE(RemoteConfigControl::Instance->little_mode_on_off);
}

TEST_F(BootstrapperTest, TheFrameSendsEventsThatWaitedForTheCollector) {
    TestBackend backend;
    backend.SetCollectStatus(503);
    services::StandInVendorSettings settings =
        services::StandInVendorSettings::ForServer(backend.Url(""), dir.path());
    // The analytics platform gives no answer during this test, and the event still has to reach
    // the collector.
    settings.platform.answer = services::StandInAnalyticsPlatform::Answer::Never;
    Start(settings);
    Bootstrapper3rd::Execute();
    AnalyticsManager::LogEvent("click_mode_emoji");
    // Waits until a send has really failed; switching the status earlier could let the first
    // attempt succeed, and no retry would be tested.
    ASSERT_TRUE(run->FramesUntil([&] { return log.ContainsError("cannot send events to the collector"); }));

    backend.SetCollectStatus(204);
    // The event log reads the manual clock, so moving it one minute gets past the retry delay
    // without real waiting.
    clock.Advance(std::chrono::minutes(1));
    // No new event: the frame alone retries.
    ASSERT_TRUE(run->FramesUntil([&] { return run->vendors->Log().UnsentCount() == 0; }));
    ASSERT_FALSE(backend.CollectBodies().empty());
    // Bodies refused with 503 were not kept by the backend, so finding the event here proves that
    // it was sent again after the failure.
    EXPECT_NE(backend.CollectBodies().back().find("click_mode_emoji"), std::string::npos);
}

}  // namespace

namespace {

// ApplyVendorOption reports two things separately: its return value says whether the name is
// known, and the error text says whether the value was refused. A known option with a bad value
// therefore returns true with an error set.
TEST(VendorOptions, EveryListedOptionIsUnderstoodAndBadValuesAreRefused) {
    struct Case {
        const char* name;
        const char* value;
        bool valid;
    };
    // Several cases sit on a limit: a fill of 0 passes and 1.5 does not, and a revenue range must
    // run from low to high, so 0.001-0.02 passes while its reverse or a single number fails. The
    // close delay refuses inf, nan and 1e300, which a plain number parser would accept.
    const Case cases[] = {
        {"--config-url", "http://127.0.0.1:9/config", true},
        {"--collect-url", "", true},
        {"--analytics-platform", "never", true},
        {"--analytics-platform", "sometimes", false},
        {"--analytics-platform-failures", "3", true},
        {"--analytics-platform-failures", "-1", false},
        {"--remote-config-fetch-limit", "2x", false},
        {"--remote-config-fetch-limit", "0", true},
        {"--attribution-conversion", "fail", true},
        {"--attribution-conversion", "paid", false},
        {"--social-init", "fail", true},
        {"--social-init", "yes", false},
        {"--no-ads", "", true},
        {"--ad-latency", "0.25", true},
        {"--ad-latency", "-1", false},
        {"--ad-fill", "0", true},
        {"--ad-fill", "1.5", false},
        {"--ad-display-failure", "1", true},
        {"--ad-display-failure", "x", false},
        {"--ad-revenue", "0.001-0.02", true},
        {"--ad-revenue", "0.02-0.001", false},
        {"--ad-revenue", "0.02", false},
        {"--ad-close-delay", "3", true},
        {"--ad-close-delay", "inf", false},
        {"--ad-close-delay", "nan", false},
        {"--ad-close-delay", "1e300", false},
        {"--ad-seed", "7", true},
        {"--ad-seed", "seven", false},
        {"--ad-network-init", "never", true},
        {"--ad-network-init", "later", false},
        {"--consent-region", "other", true},
        {"--consent-region", "moon", false},
        {"--consent-form", "decline", true},
        {"--consent-form", "maybe", false},
        {"--consent-form-delay", "40", true},
        {"--consent-form-delay", "soon", false},
    };
    std::set<std::string> covered;
    for (const Case& c : cases) {
        // Fresh settings and a fresh error for each case, so that one refused value cannot colour
        // the next result.
        services::StandInVendorSettings settings;
        std::string error;
        EXPECT_TRUE(services::ApplyVendorOption(c.name, c.value, settings, error)) << c.name;
        EXPECT_EQ(error.empty(), c.valid) << c.name << " " << c.value << ": " << error;
        covered.insert(c.name);
    }
    // Compares the table with the list the program publishes: an option added there without a case
    // here fails the test.
    for (const auto& option : services::VendorOptions())
        EXPECT_TRUE(covered.count(option.name)) << option.name;

    services::StandInVendorSettings settings;
    std::string error;
    // An unknown name is the one situation in this test that returns false. The calls after it
    // check that accepted values really land in the settings.
    EXPECT_FALSE(services::ApplyVendorOption("--frames", "3", settings, error));
    ASSERT_TRUE(services::ApplyVendorOption("--analytics-platform", "fail", settings, error));
    EXPECT_EQ(settings.platform.answer, services::StandInAnalyticsPlatform::Answer::Fail);
    ASSERT_TRUE(services::ApplyVendorOption("--remote-config-fetch-limit", "2", settings, error));
    EXPECT_EQ(settings.max_fetches_per_window, 2);

    // The root ends in a slash, and the joined addresses must still contain a single one before
    // "config" and "collect".
    const auto server = services::StandInVendorSettings::ForServer("http://127.0.0.1:8765/", "/tmp/d");
    EXPECT_EQ(server.config_url, "http://127.0.0.1:8765/config");
    EXPECT_EQ(server.collect_url, "http://127.0.0.1:8765/collect");
}

}  // namespace
