#include <gtest/gtest.h>

#include "analytics/AppsFlyerManager.h"
#include "analytics/FacebookManager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/services/vendors/attribution_service.h"
#include "platform/services/vendors/event_log.h"
#include "tests/analytics/analytics_test_support.h"
#include "tests/support/temp_dir.h"

#include <fstream>

namespace {

using analytics_test::GameRun;
using analytics_test::ManualClock;
using test_support::TempDir;

class AttributionTest : public ::testing::Test {
  protected:
    void TearDown() override { run.reset(); }

    void Start(services::StandInVendorSettings settings = {}) {
        // The old run has to be gone before the new one is built. Its destructor clears the global
        // vendor services and save store, so with a plain assignment it would run last and wipe
        // what the new run had just installed.
        run.reset();
        run = std::make_unique<GameRun>(dir.path(), std::move(settings), clock);
    }

    AppsFlyerManager* Manager(const std::string& dev_key) {
        auto* object = engine::GameObject::Create("Services");
        auto* manager = object->AddComponent<AppsFlyerManager>();
        // The key is set after the component is added, so callers must call Init themselves, and
        // only after this returns.
        manager->devKey = dev_key;
        return manager;
    }

    std::vector<services::LoggedEvent> Rows(const std::string& source) {
        std::vector<services::LoggedEvent> rows;
        // Looks at no more than 100 recent events. Tests rely on the order being oldest first:
        // index 0 is the first one sent, back() the latest.
        for (auto& event : run->vendors->Log().Recent(100)) {
            if (event.source == source) rows.push_back(event);
        }
        return rows;
    }

    TempDir dir;
    ManualClock clock;
    engine::LogCapture log;
    std::unique_ptr<GameRun> run;
};

TEST_F(AttributionTest, TheDeviceIdIsKeptInTheDataDirAndRenewedWhenDamaged) {
    bool created = false;
    const std::string first = services::LoadOrCreateDeviceId(dir.path(), created);
    EXPECT_TRUE(created);
    // Measures the part after the first dash: an id of 23 characters with its dash at index 3
    // gives 23 - 3 - 1 = 19.
    EXPECT_EQ(first.size() - first.find('-') - 1, 19u);
    EXPECT_EQ(services::LoadOrCreateDeviceId(dir.path(), created), first);
    EXPECT_FALSE(created);

    TempDir other;
    EXPECT_NE(services::LoadOrCreateDeviceId(other.path(), created), first);

    // The temporary stream closes at the end of this statement, so the damaged text is on disk
    // before the next call reads it.
    std::ofstream(dir.path() / "attribution_id") << "../../etc\n";
    const std::string renewed = services::LoadOrCreateDeviceId(dir.path(), created);
    EXPECT_TRUE(created);
    EXPECT_NE(renewed, first);
    EXPECT_TRUE(log.ContainsError("is damaged"));
    // The replacement was written back as well: another load returns it instead of making a third
    // id.
    EXPECT_EQ(services::LoadOrCreateDeviceId(dir.path(), created), renewed);
}

TEST_F(AttributionTest, StartAnswersWithOrganicConversionDataThatTheListenerLogsAndParses) {
    Start();
    AppsFlyerManager* manager = Manager("dev-key-not-for-logs");
    EXPECT_EQ(AppsFlyerManager::Instance, manager);
    manager->Init();
    ASSERT_TRUE(run->FramesUntil([&] { return log.Contains("Attribution [onConversionDataSuccess]"); }));
    EXPECT_TRUE(log.Contains("\"status\":\"Organic\""));
    EXPECT_TRUE(log.Contains("\"is_first_launch\":true"));

    const auto rows = Rows("attribution");
    // ASSERT rather than EXPECT, since the lines below index the first row and must not run on an
    // empty list.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "install");
    EXPECT_NE(rows[0].params.find("\"app_id\":\"io.mixmerge.game\""), std::string::npos) << rows[0].params;

    // The developer key is a credential: it appears in no log line and no recorded row.
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find("dev-key-not-for-logs"), std::string::npos);
    for (const auto& row : run->vendors->Log().Recent(100)) {
        EXPECT_EQ(row.params.find("dev-key-not-for-logs"), std::string::npos);
    }

    // The next start is a launch, not an install, with the same device id.
    const std::string id = run->vendors->Attribution().GetAttributionId();
    // The log is not cleared here, so the wait below looks for a first-launch flag of false, which
    // the first run, having reported true, cannot already have satisfied.
    Start();
    Manager("k")->Init();
    ASSERT_TRUE(run->FramesUntil([&] { return log.Contains("\"is_first_launch\":false"); }));
    EXPECT_EQ(run->vendors->Attribution().GetAttributionId(), id);
    EXPECT_EQ(Rows("attribution").back().name, "launch");
}

TEST_F(AttributionTest, FailuresReachTheFailureCallbacks) {
    services::StandInVendorSettings settings;
    settings.conversion = services::StandInAttributionService::Conversion::Fail;
    Start(settings);
    Manager("k")->Init();
    ASSERT_TRUE(run->FramesUntil([&] { return log.Contains("Attribution [onConversionDataFail]"); }));
    EXPECT_TRUE(log.Contains("Attribution [onConversionDataFail] the attribution server did not answer"));

    Start();
    // The capture still holds the failure line of the previous run; without clearing it the next
    // wait would end at once on that old line.
    log.Clear();
    Manager("")->Init();
    ASSERT_TRUE(run->FramesUntil([&] { return log.Contains("Attribution [onConversionDataFail]"); }));
    EXPECT_TRUE(log.Contains("Attribution [onConversionDataFail] the developer key is missing"));

    run->vendors->Attribution().OpenFromLink("");
    run->vendors->Attribution().OpenFromLink(R"({"campaign":"spring","deep_link_value":7})");
    // The closing bracket in the pattern keeps it from matching the onAppOpenAttributionFailure
    // line. The wait is for the second link's answer, and the empty link's failure must be in the
    // log by then.
    ASSERT_TRUE(run->FramesUntil([&] { return log.Contains("Attribution [onAppOpenAttribution] "); }));
    EXPECT_TRUE(
        log.Contains("Attribution [onAppOpenAttributionFailure] the attribution link could not be resolved"));
}

TEST_F(AttributionTest, AListenerThatIsGoneHearsNothing) {
    Start();
    AppsFlyerManager* manager = Manager("k");
    manager->Init();
    engine::Destroy(&manager->Owner());
    // Destruction is completed before any frame runs, so the pending answer finds no listener.
    // From here `manager` dangles, which is why only the static Instance is checked afterwards.
    run->world->FlushDestroyed();
    run->Frame();
    run->Frame();
    EXPECT_FALSE(log.Contains("onConversionDataSuccess"));
    EXPECT_EQ(AppsFlyerManager::Instance, nullptr);
}

TEST_F(AttributionTest, EventsAndRevenueGoToTheLocalSinkOnceTheirModulesStarted) {
    Start();
    auto& attribution = run->vendors->Attribution();
    attribution.SendEvent("af_inters_call_show", {});
    services::AdRevenueRecord record;
    record.monetization_network = "network-a";
    record.mediation_network = "mediation";
    record.revenue = 0.0125;
    record.currency = "USD";
    record.additional_parameters = {{"ad_format", "INTER"}, {"value", "0.0125"}};
    // This call comes before the module starts, so it leaves an error and no row. That is why two
    // rows are expected below from three calls.
    attribution.LogAdRevenue(record);
    EXPECT_TRUE(log.ContainsError("before the ad-revenue module started"));
    attribution.StartAdRevenue();
    attribution.LogAdRevenue(record);

    const auto rows = Rows("attribution");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "af_inters_call_show");
    EXPECT_EQ(rows[0].params, "{}");
    EXPECT_EQ(rows[1].kind, "ad_revenue");
    // The revenue is written as a number, while the additional parameters stay strings even when
    // they look numeric. The monetization network is not part of this text.
    EXPECT_EQ(
        rows[1].params,
        R"({"mediation_network":"mediation","revenue":0.0125,"currency":"USD","additional":{"ad_format":"INTER","value":"0.0125"}})");
}

TEST_F(AttributionTest, PayloadParserGivesPairsOrNothing) {
    Start();
    auto& attribution = run->vendors->Attribution();
    // Values are flattened to text: true becomes "true" and 3 becomes "3".
    EXPECT_EQ(attribution.ParsePayload(R"({"status":"Organic","is_first_launch":true,"n":3})"),
              (services::AttributionValues{{"status", "Organic"}, {"is_first_launch", "true"}, {"n", "3"}}));
    EXPECT_TRUE(attribution.ParsePayload("not json").empty());
    // An array is valid JSON but has no keys, so it gives an empty result just like text that does
    // not parse.
    EXPECT_TRUE(attribution.ParsePayload("[1]").empty());
    EXPECT_TRUE(log.ContainsError("not a JSON object"));
}

// A separate suite name over the same fixture, which supplies Start, Rows and the captured log.
class FacebookManagerTest : public AttributionTest {};

TEST_F(FacebookManagerTest, InitialisesTheSdkThenActivatesAndSurvivesSceneLoads) {
    Start();
    run->world->RegisterScene(0, "Home", [](engine::World&) {});
    auto* object = engine::GameObject::Create("Social");
    object->AddComponent<FacebookManager>();
    EXPECT_FALSE(run->vendors->Social().IsInitialized());
    // Adding the component does not finish the initialisation; one frame is needed, and the
    // activation row is there after that same frame.
    run->Frame();
    ASSERT_TRUE(run->vendors->Social().IsInitialized());
    ASSERT_EQ(Rows("social").size(), 1u);
    EXPECT_EQ(Rows("social")[0].name, "app_activate");

    run->world->LoadSceneAsync(0);
    run->Frame();
    // Compares pointers, so an object of the same name created anew by the scene load would not
    // pass.
    EXPECT_EQ(run->world->FindObject("Social"), object);

    // A second one finds the SDK ready and activates at once.
    engine::GameObject::Create("Social 2")->AddComponent<FacebookManager>();
    EXPECT_EQ(Rows("social").size(), 2u);
}

TEST_F(FacebookManagerTest, TheSdkCoveringTheGameHoldsTheGameClock) {
    Start();
    engine::GameObject::Create("Social")->AddComponent<FacebookManager>();
    // The SDK has to be initialised before it covers the game, hence the frame first.
    run->Frame();
    run->vendors->Social().CoverGame();
    EXPECT_EQ(run->world->GetTime().TimeScale(), 0.f);
    run->vendors->Social().UncoverGame();
    EXPECT_EQ(run->world->GetTime().TimeScale(), 1.f);
}

TEST_F(FacebookManagerTest, AFailedInitialisationIsLoggedAndNothingIsSent) {
    services::StandInVendorSettings settings;
    settings.social_init_fails = true;
    Start(settings);
    engine::GameObject::Create("Social")->AddComponent<FacebookManager>();
    run->Frame();
    EXPECT_TRUE(log.ContainsError("Failed to Initialize the social platform SDK"));
    EXPECT_TRUE(Rows("social").empty());
}

}  // namespace
