/*
 * Plays the game's start frame by frame to test how remote settings reach the component's fields
 * and the save store. RemoteConfigControl loads its stored values as it is added; FirebaseManager
 * then checks the platform about once a game second, and its first success registers the defaults
 * and starts a fetch. A successful fetch is read back into the fields and saved, while other
 * endings leave both alone, and OnFetchDone lets the tests wait for either. The component events
 * and the vendor and device tables are shared outside the fixture, so handlers must be removed and
 * replacements put in before the first frame.
 */
#include <gtest/gtest.h>

#include "analytics/FirebaseManager.h"
#include "analytics/RemoteConfigControl.h"
#include "analytics/RemoteConfigDefaults.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/services/vendors/remote_config_service.h"
#include "tests/analytics/analytics_test_support.h"
#include "tests/support/temp_dir.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <type_traits>
#include <variant>

namespace {

using analytics_test::GameRun;
using analytics_test::ManualClock;
using analytics_test::RecordingStore;
using analytics_test::TestBackend;
using test_support::TempDir;

// Checked against both the loads and the saves, so it holds the stored names: inter_ad_loop_time
// stands here, not its remote name ads_inters_loop. A new key needs an entry at its place in the
// order, and the length also feeds an expected error count.
const std::vector<std::string> kProcessingOrder = {
    "open_ad_on_off",
    "offline_play_on_off",
    "inter_ad_on_off",
    "collapsible_ad_on_off",
    "little_mode_on_off",
    "emoji_mode_on_off",
    "inter_ad_capping_time",
    "open_ad_capping_time",
    "inter_ad_loop_time",
    "time_pause_to_show_AOA",
    "level_show_rate",
    "time_refresh_banner",
    "time_auto_close_collap_banner",
    "OPEN_AD_UNIT_ID",
    "OPEN_AD_UNIT_ID_IOS",
    "NATIVE_AD_UNIT_ID",
    "NATIVE_AD_UNIT_ID_IOS",
    "BANNER_AD_UNIT_ID_COLLAPSIBLE_IOS",
    "BANNER_AD_UNIT_ID_COLLAPSIBLE",
};

// Counts whole lines that are equal to the text; a line that merely contains it does not count.
int Count(const std::vector<std::string>& lines, const std::string& text) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), text));
}

class RemoteConfigTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The event is static and outlives the fixture, while the handler captures this. TearDown
        // therefore has to remove it, or the next test's fetch would call into a destroyed object.
        fetch_done_token = RemoteConfigControl::OnFetchDone.Add([this] { ++fetches_done; });
    }
    void TearDown() override {
        // The game ends before the handler is removed, so a fetch event raised during shutdown
        // still finds a live fixture.
        run.reset();
        RemoteConfigControl::OnFetchDone.Remove(fetch_done_token);
    }

    // A start of the game: the store in the data dir, the stand-ins, and the two components on
    // one object, as the services object carries them.
    void Start(bool server_reachable = true, int fetch_limit = 5, bool has_address = true) {
        // Ends the previous run before the next one opens the same data directory. Calling Start
        // twice in a test is thus a restart that keeps what was saved.
        run.reset();
        auto settings =
            server_reachable
                ? services::StandInVendorSettings::ForServer(backend.Url(""), dir.path())
                : services::StandInVendorSettings::ForServer(
                      "http://127.0.0.1:" + std::to_string(analytics_test::ClosedPort()), dir.path());
        settings.max_fetches_per_window = fetch_limit;
        if (!has_address) settings.config_url.clear();
        run = std::make_unique<GameRun>(dir.path(), settings, clock);
        recording = std::make_unique<RecordingStore>(*run->store);
        // Must be in place before the components are added, because RemoteConfigControl loads its
        // values while it is being added and those loads would otherwise go unrecorded.
        services::Devices().save_store = recording.get();
        // Counts start again with each run, so WaitForFetches(1) after a restart cannot be met by
        // a fetch of the run before.
        fetches_done = 0;
        auto* services_object = engine::GameObject::Create("Services");
        config = services_object->AddComponent<RemoteConfigControl>();
        services_object->AddComponent<FirebaseManager>();
    }

    bool WaitForFetches(int count) {
        // The count is the total since the last Start, not the number of further fetches: a second
        // fetch in the same run is awaited with 2.
        return run->FramesUntil([&] { return fetches_done >= count; });
    }

    TempDir dir;
    ManualClock clock;
    TestBackend backend;
    engine::LogCapture log;
    std::unique_ptr<GameRun> run;
    std::unique_ptr<RecordingStore> recording;
    // Belongs to the object made by the last Start and is replaced with each run.
    RemoteConfigControl* config = nullptr;
    int fetches_done = 0;
    int fetch_done_token = 0;
};

// A run started without a configuration address is the normal offline default, not a failure.
TEST_F(RemoteConfigTest, WithoutAnAddressTheStoredValuesStandAndNothingIsReportedAsFailed) {
    Start(/*server_reachable=*/true, /*fetch_limit=*/5, /*has_address=*/false);
    // Fetch-done is raised even though there is nothing to fetch from; without it, whoever waits
    // for the configuration would wait in vain.
    ASSERT_TRUE(WaitForFetches(1));
    EXPECT_EQ(config->level_show_rate, 2);
    EXPECT_TRUE(recording->saves.empty());
    const auto lines = log.Texts(engine::LogLevel::Info);
    EXPECT_EQ(Count(lines, "Remote config: no configuration address is set; using the stored values"), 1);
    EXPECT_EQ(Count(lines, "Fetching data..."), 0);
    EXPECT_EQ(Count(lines, "Fetch failed for unknown reason"), 0);
    // The streamed front() is evaluated only when the expectation fails, which is when the list
    // has an entry.
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty()) << log.Texts(engine::LogLevel::Error).front();
}

TEST_F(RemoteConfigTest, FirstLaunchOfflineServesEveryDefaultInProcessingOrder) {
    Start(/*server_reachable=*/false);
    // No frame has run yet, so this shows that the values are loaded, in order, by the time Start
    // returns.
    EXPECT_EQ(recording->loads, kProcessingOrder);
    ASSERT_EQ(RemoteConfigControl::Instance, config);

    ASSERT_TRUE(WaitForFetches(1));
    EXPECT_TRUE(config->open_ad_on_off);
    EXPECT_TRUE(config->offline_play_on_off);
    EXPECT_TRUE(config->inter_ad_on_off);
    EXPECT_TRUE(config->collapsible_ad_on_off);
    EXPECT_TRUE(config->little_mode_on_off);
    EXPECT_TRUE(config->emoji_mode_on_off);
    const std::vector<int> numbers = {
        config->inter_ad_capping_time,        config->open_ad_capping_time, config->inter_ad_loop_time,
        config->time_pause_to_show_AOA,       config->level_show_rate,      config->time_refresh_banner,
        config->time_auto_close_collap_banner};
    EXPECT_EQ(numbers, (std::vector<int>{15, 30, 30, 15, 2, 30, 6}));
    EXPECT_EQ(config->OPEN_AD_UNIT_ID, RemoteConfigDefaults::OPEN_AD_UNIT_ID());
    EXPECT_EQ(config->BANNER_AD_UNIT_ID_COLLAPSIBLE, RemoteConfigDefaults::BANNER_AD_UNIT_ID_COLLAPSIBLE());
    EXPECT_EQ(config->OPEN_AD_UNIT_ID.size(), 38u);

    EXPECT_TRUE(recording->saves.empty()) << "a failed fetch leaves the store untouched";
    const auto lines = log.Texts(engine::LogLevel::Info);
    EXPECT_EQ(Count(lines, "RemoteConfig configured and ready!"), 1);
    EXPECT_EQ(Count(lines, "Fetching data..."), 1);
    // A failed fetch logs two lines: this one for how the task ended, and the next from the
    // last-fetch information the service keeps.
    EXPECT_EQ(Count(lines, "Fetch encountered an error."), 1);
    EXPECT_EQ(Count(lines, "Fetch failed for unknown reason"), 1);

    // The defaults registered with the service are the loaded values, under the remote names.
    auto& service = run->vendors->RemoteConfig();
    // The service knows the loop time by its remote name and holds defaults as text, so the int 30
    // comes back as "30".
    EXPECT_EQ(service.GetValue("ads_inters_loop").StringValue(), "30");
    EXPECT_EQ(service.GetValue("ads_inters_loop").Source(), services::ConfigValueSource::Default);
    EXPECT_EQ(service.GetValue("open_ad_on_off").BooleanValue(), true);
    EXPECT_EQ(service.GetValue("OPEN_AD_UNIT_ID").StringValue(), config->OPEN_AD_UNIT_ID);
}

TEST_F(RemoteConfigTest, FetchedCappingTimesLandInTheFieldsAndTheStore) {
    backend.SetConfig(R"({"open_ad_capping_time": 60, "inter_ad_capping_time": 20})");
    Start();
    ASSERT_TRUE(WaitForFetches(1));
    EXPECT_EQ(config->open_ad_capping_time, 60);
    EXPECT_EQ(config->inter_ad_capping_time, 20);
    EXPECT_EQ(run->store->LoadInt("open_ad_capping_time"), 60);
    EXPECT_EQ(run->store->LoadInt("inter_ad_capping_time"), 20);
    // Keys the document leaves out keep their values and are stored too, in processing order.
    EXPECT_EQ(config->time_refresh_banner, 30);
    EXPECT_EQ(run->store->LoadBool("emoji_mode_on_off"), true);
    // The document names two keys, yet all nineteen are saved, each once: the other seventeen are
    // written back with the values they already had.
    EXPECT_EQ(recording->saves, kProcessingOrder);

    EXPECT_TRUE(log.Contains("Fetch completed successfully!"));
    EXPECT_TRUE(log.Contains("Remote data loaded and ready (last fetch time 2024-02-01T09:00:00)."));
}

TEST_F(RemoteConfigTest, NumbersAreTruncatedTowardZero) {
    // -3.7 tells truncation from rounding down, which would give -4, and the quoted 7.5 shows that
    // a number inside a string is read too. Passes share one store, but neighbouring expected
    // values differ, so a pass cannot succeed on the value left by the one before.
    for (auto [text, expected] : {std::pair{"12.9", 12}, std::pair{"-3.7", -3}, std::pair{"\"7.5\"", 7},
                                  std::pair{"0.99", 0}, std::pair{"1e3", 1000}}) {
        backend.SetConfig(std::string(R"({"inter_ad_capping_time": )") + text + "}");
        Start();
        ASSERT_TRUE(WaitForFetches(1));
        EXPECT_EQ(config->inter_ad_capping_time, expected) << text;
        EXPECT_EQ(run->store->LoadInt("inter_ad_capping_time"), expected) << text;
    }
}

TEST_F(RemoteConfigTest, LoopTimeComesFromItsRemoteNameAndIsStoredUnderItsOwn) {
    // Both names are sent with different values, so 45 proves that only the remote name is read
    // and that the 99 under the stored name is ignored.
    backend.SetConfig(R"({"ads_inters_loop": 45, "inter_ad_loop_time": 99})");
    Start();
    ASSERT_TRUE(WaitForFetches(1));
    EXPECT_EQ(config->inter_ad_loop_time, 45);
    EXPECT_EQ(run->store->LoadInt("inter_ad_loop_time"), 45);
    EXPECT_FALSE(run->store->KeyExists("ads_inters_loop"));
}

TEST_F(RemoteConfigTest, AThrottledFetchLogsTheEndTimeRaisesFetchDoneAndKeepsStoredValues) {
    backend.SetConfig(R"({"inter_ad_capping_time": 20, "little_mode_on_off": false})");
    // With a limit of one, the fetch made at readiness uses up the window, and the next one is
    // throttled.
    Start(true, /*fetch_limit=*/1);
    ASSERT_TRUE(WaitForFetches(1));
    ASSERT_EQ(config->inter_ad_capping_time, 20);

    backend.SetConfig(R"({"inter_ad_capping_time": 50, "little_mode_on_off": true})");
    // Clears the saves of the first fetch, so the empty list below speaks for the throttled fetch
    // alone.
    recording->saves.clear();
    clock.Advance(std::chrono::minutes(5));
    config->FetchDataAsync();
    ASSERT_TRUE(WaitForFetches(2));
    // The end time counts from the first fetch: 09:00:00 plus an hour gives 10:00:00, although the
    // second try comes at 09:05:00.
    EXPECT_TRUE(log.Contains("Fetch throttled until 2024-02-01T10:00:00"));
    EXPECT_EQ(config->inter_ad_capping_time, 20);
    EXPECT_FALSE(config->little_mode_on_off);
    EXPECT_EQ(run->store->LoadInt("inter_ad_capping_time"), 20);
    EXPECT_TRUE(recording->saves.empty());
    // The throttled fetch was refused on the game's side and did not reach the backend.
    EXPECT_EQ(backend.ConfigRequests(), 1);
}

TEST_F(RemoteConfigTest, FetchedValuesTakeEffectFromTheFirstFrameOfTheNextStart) {
    backend.SetConfig(
        R"({"emoji_mode_on_off": false, "level_show_rate": 4, "OPEN_AD_UNIT_ID": "fetched-unit"})");
    Start();
    ASSERT_TRUE(WaitForFetches(1));

    // The backend cannot be reached in this run, so the fetched values can come only from the
    // store in the shared directory.
    Start(/*server_reachable=*/false);
    // Read before readiness and before any fetch: what the home screen sees when it starts.
    EXPECT_FALSE(config->emoji_mode_on_off);
    EXPECT_EQ(config->level_show_rate, 4);
    EXPECT_EQ(config->OPEN_AD_UNIT_ID, "fetched-unit");
    ASSERT_TRUE(WaitForFetches(1));
    EXPECT_FALSE(config->emoji_mode_on_off) << "an offline fetch keeps the stored values";
}

// A document that does not fit the fields must neither crash the game nor zero a timer: the
// field keeps its value and the log says why.
TEST_F(RemoteConfigTest, ValuesThatDoNotFitTheFieldKeepThePreviousValueWithAnError) {
    // Stores values that differ from the defaults, 20 instead of 15 and false instead of true. The
    // second run can then show that a rejected value falls back to the stored one and not to the
    // default.
    backend.SetConfig(R"({"inter_ad_capping_time": 20, "open_ad_on_off": false})");
    Start();
    ASSERT_TRUE(WaitForFetches(1));

    // Each bad entry fails differently: text that is no number, a number far above the 32-bit
    // limit of 2147483647, a bool for a number, an object, and a word that is no switch. The last
    // two entries are valid and must get through in spite of the others.
    backend.SetConfig(R"({
        "inter_ad_capping_time": "soon",
        "open_ad_capping_time": 1e12,
        "time_refresh_banner": true,
        "level_show_rate": {"nested": 1},
        "open_ad_on_off": "maybe",
        "inter_ad_on_off": 0,
        "time_pause_to_show_AOA": 40
    })");
    Start();
    ASSERT_TRUE(WaitForFetches(1));
    EXPECT_EQ(config->inter_ad_capping_time, 20);
    EXPECT_EQ(config->open_ad_capping_time, 30);
    EXPECT_EQ(config->time_refresh_banner, 30);
    EXPECT_EQ(config->level_show_rate, 2);
    EXPECT_FALSE(config->open_ad_on_off);
    EXPECT_FALSE(config->inter_ad_on_off) << "0 is a valid switch value";
    EXPECT_EQ(config->time_pause_to_show_AOA, 40) << "the readable values still apply";
    // The store keeps the old value as well; otherwise the rejected one would come back at the
    // next start.
    EXPECT_EQ(run->store->LoadInt("inter_ad_capping_time"), 20);
    EXPECT_EQ(run->store->LoadBool("open_ad_on_off"), false);

    EXPECT_TRUE(log.ContainsError(
        "\"inter_ad_capping_time\" is not a whole number of the right size (\"soon\"); keeping 20"));
    EXPECT_TRUE(log.ContainsError("\"open_ad_capping_time\""));
    EXPECT_TRUE(log.ContainsError("\"time_refresh_banner\""));
    EXPECT_TRUE(log.ContainsError("\"level_show_rate\""));
    EXPECT_TRUE(log.ContainsError("\"open_ad_on_off\" is not a switch (\"maybe\"); keeping false"));
}

// A fetch asked for before readiness registered any defaults: the keys the document leaves out
// have no value at all at the service, which must not turn switches off or timers to zero.
TEST_F(RemoteConfigTest, AFetchBeforeTheDefaultsAreRegisteredKeepsTheKeysTheDocumentLacks) {
    backend.SetConfig(R"({"inter_ad_capping_time": 20})");
    Start();
    // Has to come before the first frame, while the manager has not yet reached readiness; the
    // fetch below is then the only one in this run.
    config->Owner().GetComponent<FirebaseManager>()->SetEnabled(false);  // no readiness, no defaults
    config->FetchDataAsync();
    ASSERT_TRUE(WaitForFetches(1));
    EXPECT_FALSE(log.Contains("RemoteConfig configured and ready!"));

    EXPECT_EQ(config->inter_ad_capping_time, 20);
    EXPECT_TRUE(config->open_ad_on_off);
    EXPECT_EQ(config->time_refresh_banner, 30);
    EXPECT_EQ(config->OPEN_AD_UNIT_ID, RemoteConfigDefaults::OPEN_AD_UNIT_ID());
    EXPECT_EQ(run->store->LoadInt("time_refresh_banner"), 30);
    EXPECT_EQ(run->store->LoadInt("inter_ad_capping_time"), 20);
    EXPECT_TRUE(
        log.ContainsError("RemoteConfig: no value for \"time_refresh_banner\"; keeping the current one"));
    // One error for each key the document lacks: nineteen keys less inter_ad_capping_time makes
    // eighteen.
    EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), kProcessingOrder.size() - 1);
}

// The remote-configuration vendor answering as a test tells it: how the fetch task ends and what
// the last-fetch information says then. The HTTP stand-in never ends a fetch as pending or with an
// unset failure reason, but the real service can, and the component must log each case its way.
class ScriptedRemoteConfig final : public services::RemoteConfigService {
  public:
    explicit ScriptedRemoteConfig(engine::MainThreadQueue& queue) : queue_(queue) {}

    services::FetchOutcome outcome = services::FetchOutcome::Completed;
    services::ConfigFetchInfo info;
    // The transparent comparator lets GetValue search with a string_view without building a string
    // first.
    std::map<std::string, std::string, std::less<>> fetched;
    int activations = 0;

    // Done is not called, so the fetch the test expects afterwards cannot depend on it.
    void SetDefaultsAsync(services::ConfigDefaults defaults, Done) override {
        for (const auto& [key, value] : defaults) {
            // The service hands out values as text, so each default is turned into the form
            // GetValue returns: true becomes "true" and 30 becomes "30". A further type in the
            // variant needs its own branch here, or the lambda would end without returning.
            defaults_[key] = std::visit(
                [](const auto& v) -> std::string {
                    using T = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<T, bool>) return v ? "true" : "false";
                    if constexpr (std::is_same_v<T, std::int32_t>) return std::to_string(v);
                    if constexpr (std::is_same_v<T, std::string>) return v;
                },
                value);
        }
    }
    void FetchAsync(std::chrono::seconds, FetchCompletion done) override {
        // Posted instead of called at once, so the completion arrives in a later turn of the
        // queue, after FetchAsync has returned. The outcome is copied now, and changing the field
        // afterwards does not affect a fetch already under way.
        queue_.Post([done = std::move(done), outcome = outcome] { done(outcome); });
    }
    services::ConfigFetchInfo Info() const override { return info; }
    // Takes effect at once by raising the count that GetValue looks at. The completion is not
    // called, so a read-back must not wait for it.
    void ActivateAsync(ActivateCompletion) override { ++activations; }
    services::ConfigValue GetValue(std::string_view key) const override {
        // Fetched values stay hidden until activation, as with a real fetch. With a default of 2
        // and a fetched 5 for level_show_rate, the answer is 2 before activation and 5 after; a
        // key known to neither map gives an empty value.
        if (activations > 0) {
            if (auto found = fetched.find(key); found != fetched.end()) {
                return {found->second, services::ConfigValueSource::Remote};
            }
        }
        if (auto found = defaults_.find(key); found != defaults_.end()) {
            return {found->second, services::ConfigValueSource::Default};
        }
        return {};
    }

  private:
    engine::MainThreadQueue& queue_;
    std::map<std::string, std::string, std::less<>> defaults_;
};

TEST_F(RemoteConfigTest, EveryFetchEndingLogsItsLinesAndOnlySuccessReadsBack) {
    using services::FetchFailureReason;
    using services::FetchOutcome;
    using services::LastFetchStatus;
    const auto at = [](int hour, int minute, int second) {
        return std::chrono::sys_days{std::chrono::year{2024} / 2 / 1} + std::chrono::hours(hour) +
               std::chrono::minutes(minute) + std::chrono::seconds(second);
    };
    struct Case {
        FetchOutcome outcome;
        LastFetchStatus status;
        FetchFailureReason reason;
        std::vector<std::string> lines;  // after "Fetching data..."
    };
    // The first line of each case follows from the outcome and the second from status and reason,
    // so the two are varied separately; a failure with an unset reason adds no second line.
    // Success has to stay last: it saves 5 for level_show_rate in the shared directory, and a
    // later pass would load 5 where it expects 2.
    const Case cases[] = {
        {FetchOutcome::Canceled,
         LastFetchStatus::Failure,
         FetchFailureReason::Error,
         {"Fetch canceled.", "Fetch failed for unknown reason"}},
        {FetchOutcome::Faulted,
         LastFetchStatus::Pending,
         FetchFailureReason::Unset,
         {"Fetch encountered an error.", "Latest Fetch call still pending."}},
        {FetchOutcome::Faulted,
         LastFetchStatus::Failure,
         FetchFailureReason::Unset,
         {"Fetch encountered an error."}},
        {FetchOutcome::Faulted,
         LastFetchStatus::Failure,
         FetchFailureReason::Throttled,
         {"Fetch encountered an error.", "Fetch throttled until 2024-02-01T10:30:00"}},
        {FetchOutcome::Completed,
         LastFetchStatus::Success,
         FetchFailureReason::Unset,
         {"Fetch completed successfully!",
          "Remote data loaded and ready (last fetch time 2024-02-01T08:59:30)."}},
    };
    for (const Case& c : cases) {
        Start(/*server_reachable=*/false);
        ScriptedRemoteConfig scripted(run->queue);
        scripted.outcome = c.outcome;
        // The two times differ so that a mix-up shows: 10:30:00 is the end of throttling and
        // 08:59:30 the last fetch.
        scripted.info = {c.status, c.reason, at(10, 30, 0), at(8, 59, 30)};
        scripted.fetched = {{"level_show_rate", "5"}};
        // Swapped in after Start but before the first frame, so readiness already registers its
        // defaults here and fetches from here.
        services::Vendors().remote_config = &scripted;
        // Drops the lines of the previous pass and of this Start, because the whole list is
        // compared below and one extra line would fail it.
        log.Clear();
        ASSERT_TRUE(WaitForFetches(1));  // readiness starts the fetch

        std::vector<std::string> expected = {
            "Analytics platform dependencies resolved; the platform is ready",
            "RemoteConfig configured and ready!", "Fetching data..."};
        expected.insert(expected.end(), c.lines.begin(), c.lines.end());
        EXPECT_EQ(log.Texts(engine::LogLevel::Info), expected) << c.lines.front();
        const bool success = c.status == LastFetchStatus::Success;
        EXPECT_EQ(scripted.activations, success ? 1 : 0) << c.lines.front();
        EXPECT_EQ(config->level_show_rate, success ? 5 : 2) << c.lines.front();
        EXPECT_EQ(recording->saves, success ? kProcessingOrder : std::vector<std::string>{})
            << c.lines.front();
        EXPECT_EQ(fetches_done, 1) << "OnFetchDone once, whatever the ending: " << c.lines.front();
        // The scripted service is local to this pass, so the game that uses it must end first.
        run.reset();
    }
}

class FirebaseManagerTest : public RemoteConfigTest {
  protected:
    void SetUp() override {
        RemoteConfigTest::SetUp();
        init_done_token = FirebaseManager::OnInitDone.Add([this] { ++inits_done; });
    }
    void TearDown() override {
        // The base class ends the run first, so the init handler stays registered until no game is
        // left to raise the event.
        RemoteConfigTest::TearDown();
        FirebaseManager::OnInitDone.Remove(init_done_token);
    }

    void StartWith(services::StandInAnalyticsPlatform::Settings platform) {
        // Unlike Start, this sets neither the recording store nor the counters, so tests on this
        // fixture call it once and leave recording alone.
        run.reset();
        auto settings = services::StandInVendorSettings::ForServer(backend.Url(""), dir.path());
        settings.platform = platform;
        run = std::make_unique<GameRun>(dir.path(), settings, clock);
        auto* services_object = engine::GameObject::Create("Services");
        config = services_object->AddComponent<RemoteConfigControl>();
        manager = services_object->AddComponent<FirebaseManager>();
    }

    // Quarter-second frames: the game clock advances by at most a third of a second a frame.
    void PlaySeconds(double seconds) {
        // Four frames make a second, so PlaySeconds(75) runs 300 frames. A quarter second stays
        // below the limit of a third; longer frames would be cut short and fewer checks would come
        // due than the tests count on.
        for (int i = 0; i < static_cast<int>(seconds * 4); ++i) run->Frame(0.25);
    }

    FirebaseManager* manager = nullptr;
    int inits_done = 0;
    int init_done_token = 0;
};

TEST_F(FirebaseManagerTest, SixtyFailedChecksThenSilence) {
    services::StandInAnalyticsPlatform::Settings platform;
    platform.answer = services::StandInAnalyticsPlatform::Answer::Fail;
    platform.failure_status = services::DependencyStatus::UnavailableMissing;
    StartWith(platform);
    // At one check a second the sixty tries are over after about a minute; the remaining seconds
    // show that no sixty-first follows.
    PlaySeconds(75);

    EXPECT_EQ(run->vendors->Platform().ChecksAsked(), 60);
    const auto errors = log.Texts(engine::LogLevel::Error);
    EXPECT_EQ(Count(errors, "Could not resolve all analytics platform dependencies: UnavailableMissing"), 60);
    EXPECT_FALSE(manager->isInitialized);
    EXPECT_EQ(inits_done, 0);
    EXPECT_FALSE(log.Contains("RemoteConfig configured and ready!"));
}

TEST_F(FirebaseManagerTest, FirstSuccessStartsRemoteConfigOnceAndStopsChecking) {
    services::StandInAnalyticsPlatform::Settings platform;
    platform.failures_before_available = 3;
    backend.SetConfig(R"({"inter_ad_capping_time": 25})");
    StartWith(platform);
    PlaySeconds(10);

    // Three failures and one success make four checks, and the rest of the ten seconds adds none.
    EXPECT_EQ(run->vendors->Platform().ChecksAsked(), 4);
    EXPECT_TRUE(manager->isInitialized);
    EXPECT_EQ(inits_done, 1);
    EXPECT_EQ(Count(log.Texts(engine::LogLevel::Error),
                    "Could not resolve all analytics platform dependencies: UnavailableOther"),
              3);
    EXPECT_EQ(Count(log.Texts(engine::LogLevel::Info), "RemoteConfig configured and ready!"), 1);
    // The document comes from the backend over HTTP, so its arrival is awaited frame by frame and
    // not assumed after the ten seconds.
    ASSERT_TRUE(run->FramesUntil([&] { return fetches_done == 1; }));
    EXPECT_EQ(config->inter_ad_capping_time, 25);
}

TEST_F(FirebaseManagerTest, ChecksWaitOnTheGameClockAndAPlatformThatNeverAnswersGetsSixty) {
    services::StandInAnalyticsPlatform::Settings platform;
    platform.answer = services::StandInAnalyticsPlatform::Answer::Never;
    StartWith(platform);
    run->world->GetTime().SetTimeScale(0);  // consent holds the game still
    PlaySeconds(5);
    // The first check goes out even with the game held still; only the wait for the next one runs
    // on game time.
    EXPECT_EQ(run->vendors->Platform().ChecksAsked(), 1);

    run->world->GetTime().SetTimeScale(1);
    PlaySeconds(3);
    // Three game seconds add three checks to the first. None has been answered, so a new try does
    // not wait for the previous answer.
    EXPECT_EQ(run->vendors->Platform().ChecksAsked(), 4);
    PlaySeconds(100);
    EXPECT_EQ(run->vendors->Platform().ChecksAsked(), 60);
    EXPECT_FALSE(manager->isInitialized);
    EXPECT_EQ(inits_done, 0);
}

// An analytics platform whose check cannot even start (a vendor SDK throwing from its entry point).
class ThrowingPlatform final : public services::AnalyticsPlatform {
  public:
    int calls = 0;
    void CheckAndFixDependenciesAsync(CheckCompletion) override {
        // Counted before the throw, so calls shows how often the check was tried although none of
        // them returned normally.
        ++calls;
        // The completion is neither kept nor called, so the next try has to come from the
        // manager's own timing.
        throw std::runtime_error("the platform is not linked");
    }
    const services::PlatformApp& DefaultApp() const override { return app_; }

  private:
    services::PlatformApp app_;
};

TEST_F(FirebaseManagerTest, AThrowingCheckCountsAsATryAndNeverLeavesTheSequence) {
    StartWith({});
    ThrowingPlatform throwing;
    // Put in before the first frame, so all sixty tries go to the throwing platform.
    services::Vendors().analytics_platform = &throwing;
    // An exception that left the check would surface in Frame and stop the game loop; here it must
    // only cost one of the sixty tries.
    EXPECT_NO_THROW(PlaySeconds(75));
    EXPECT_EQ(throwing.calls, 60);
    EXPECT_FALSE(manager->isInitialized);
    EXPECT_EQ(inits_done, 0);
}

}  // namespace
