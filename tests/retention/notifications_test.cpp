// A month of reminders as the desktop notification service keeps them: which days and hours,
// across month ends, with which texts and intent data, and the event of a game opened from one.

#include "retention/NotificationHelper.h"
#include "retention/NotificationManager.h"

#include "analytics/AnalyticsManager.h"
#include "analytics/FirebaseManager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/services/device_services.h"
#include "platform/services/local_notifications.h"
#include "platform/services/vendors/analytics_service.h"
#include "platform/services/vendors/vendor_services.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;
using std::chrono::system_clock;

// Analytics is an outside vendor: this stand-in only writes down the event names.
class RecordingAnalytics final : public services::AnalyticsService {
  public:
    // Both overloads keep the name only, in call order; parameters are dropped, so tests compare
    // plain lists of names.
    void LogEvent(std::string_view name) override { events.emplace_back(name); }
    void LogEvent(std::string_view name, const std::vector<services::EventParameter>&) override {
        events.emplace_back(name);
    }
    void SetUserProperty(std::string_view, std::string_view) override {}
    std::vector<std::string> events;
};

// Title and body end in the same index, so a test can go from the index in the intent data to the
// expected text: Friday index 2 gives "Friday 2" and "f2". Weekend stays last because one test
// removes it with pop_back.
NotificationConfig Texts() {
    NotificationConfig config;
    config._datas = {
        {NotiType::Monday_Thursday, {{"Weekday 0", "w0"}, {"Weekday 1", "w1"}}},
        {NotiType::Friday, {{"Friday 0", "f0"}, {"Friday 1", "f1"}, {"Friday 2", "f2"}}},
        {NotiType::Weekend, {{"Weekend 0", "e0"}}},
    };
    return config;
}

// One start of the game: a world on a fixed wall clock and zone, the desktop notification
// service on the data dir, and the two reminder components on the services object.
class GameStart {
  public:
    // The order matters: the world is made current and its clock set, then the service tables are
    // filled, and only then are the components created and stepped. The world and the notification
    // service get the same fixed time, so delays and fire times agree.
    GameStart(const std::filesystem::path& data_dir, system_clock::time_point now, minutes utc_offset,
        NotificationConfig config = Texts(), TypeSchedule type = TypeSchedule::Default,
        std::optional<std::string> opened_from = std::nullopt) {
        world.MakeCurrent();
        world.GetTime().SetWallClock([now] { return now; });
        world.GetTime().SetUtcOffset(utc_offset);
        services::DesktopNotificationSettings settings;
        settings.data_dir = data_dir;
        settings.opened_from = std::move(opened_from);
        settings.clock = [now] { return now; };
        notifications = std::make_unique<services::DesktopLocalNotifications>(std::move(settings));
        // The tables are global and hold plain pointers into this object, so entries from an
        // earlier start are cleared before the new ones go in.
        services::Devices() = {};
        services::Devices().notifications = notifications.get();
        services::Vendors().analytics = &analytics;
        engine::GameObject* services = engine::GameObject::Create("Services");
        services->AddComponent<AnalyticsManager>();
        helper = services->AddComponent<NotificationHelper>();
        manager = services->AddComponent<NotificationManager>();
        // Texts, schedule type and seed have to be in place before the first Step, because Start
        // plans from them.
        manager->_data = std::move(config);
        manager->_type = type;
        manager->SetRandomSeed(7);
        world.Step(0.02);  // Start runs: cancel and plan
        world.Step(0.02);  // the permission answer arrives
    }
    // The world is cleared while the services still exist, then the global tables drop their
    // pointers to members about to be destroyed. Since the tables are reset as a whole, two
    // GameStart objects must not overlap: the end of one would empty the tables of the other.
    ~GameStart() {
        world.Clear();
        services::Devices() = {};
        services::Vendors() = {};
    }

    // The scheduled reminders by local fire time, "2024-02-02 18:00" -> intent data.
    std::map<std::string, services::ScheduledNotification> ByLocalTime() {
        std::map<std::string, services::ScheduledNotification> by_time;
        for (const auto& n : notifications->Scheduled()) {
            const engine::LocalDateTime t = world.GetTime().ToLocal(n.fire_time);
            char text[32];
            std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
            // The zero-padded key makes map order the same as time order. Two reminders in the
            // same minute would share a key, and the later one would replace the earlier.
            by_time[text] = n;
        }
        return by_time;
    }

    // Members are destroyed in reverse order, the world last, which is why the destructor clears
    // it by hand first.
    engine::World world;
    RecordingAnalytics analytics;
    std::unique_ptr<services::DesktopLocalNotifications> notifications;
    NotificationHelper* helper = nullptr;
    NotificationManager* manager = nullptr;
};

// Hours and minutes are added to midnight UTC of the given date; the date itself is not checked
// for validity.
system_clock::time_point Utc(int y, unsigned m, unsigned d, int h, int min = 0) {
    using namespace std::chrono;
    return sys_days{year{y} / month{m} / day{d}} + hours{h} + minutes{min};
}

TEST(Notifications, AThursdayEveningStartPlansFridayAndAFullWeekendFirst) {
    test_support::TempDir dir{"reminders"};
    // Thursday 2024-02-01, 20:30 local in a zone one hour ahead of UTC (and a fraction of a second:
    // clocks are never on the second).
    GameStart run(dir.path(), Utc(2024, 2, 1, 19, 30) + std::chrono::milliseconds(400), minutes(60));
    const auto planned = run.ByLocalTime();
    ASSERT_FALSE(planned.empty());
    std::vector<std::string> first;
    // The map runs in time order, so the first six keys are the six earliest reminders.
    for (const auto& [time, n] : planned) {
        if (first.size() < 6) first.push_back(time);
    }
    EXPECT_EQ(first, (std::vector<std::string>{"2024-02-02 18:00", "2024-02-02 22:00", "2024-02-03 11:00",
                                                "2024-02-03 15:00", "2024-02-03 19:00", "2024-02-03 22:00"}));
    // Friday 18:00 is 21 h 30 min ahead; the text is the one the intent data names.
    const auto& friday = planned.at("2024-02-02 18:00");
    EXPECT_EQ(friday.channel, "channel_id");
    // The 400 ms of the start time must not leak into the plan: fire times land on the full
    // minute.
    for (const auto& [time, n] : planned) EXPECT_EQ(run.world.GetTime().ToLocal(n.fire_time).second, 0) << time;
    // Which Friday text is picked is random, so the index is read back instead of assumed. In
    // "Friday_1_21" the seven characters of "Friday_" are skipped and "1" is taken, which then
    // requires "Friday 1" and "f1". One character is enough while there are at most ten texts.
    const std::string index = friday.intent_data.substr(std::string("Friday_").size(), 1);
    EXPECT_EQ(friday.intent_data, "Friday_" + index + "_21");
    EXPECT_EQ(friday.title, "Friday " + index);
    EXPECT_EQ(friday.text, "f" + index);
    EXPECT_TRUE(run.helper->IsPermissionGranted());
}

TEST(Notifications, ThirtyDaysAheadLandOnTheirDaysAcrossFebruary) {
    struct Case {
        system_clock::time_point start;
        const char* last_day;  // the 30th day after the start
        std::vector<int> last_hours;
    };
    // 2023 has a 28-day February (Feb 1 + 30 days = Mar 3, a Friday); 2024 has 29 (Mar 2, a
    // Saturday); a start on Jan 31 crosses the end of January first.
    const Case cases[] = {
        {Utc(2023, 2, 1, 9), "2023-03-03", {18, 22}},
        {Utc(2024, 2, 1, 9), "2024-03-02", {11, 15, 19, 22}},
        {Utc(2024, 1, 31, 23, 59), "2024-03-01", {18, 22}},
    };
    for (const Case& c : cases) {
        test_support::TempDir dir{"reminders"};
        GameStart run(dir.path(), c.start, minutes(0));
        const auto planned = run.ByLocalTime();
        std::map<std::string, std::vector<int>> hours_by_day;
        // "2023-03-03 18:00" is split into the day "2023-03-03" and the hour 18; the hours of a
        // day come out ascending because the map is sorted.
        for (const auto& [time, n] : planned) hours_by_day[time.substr(0, 10)].push_back(std::stoi(time.substr(11, 2)));
        EXPECT_EQ(hours_by_day.size(), 30u);
        EXPECT_EQ(hours_by_day.rbegin()->first, c.last_day);
        EXPECT_EQ(hours_by_day.rbegin()->second, c.last_hours);
        for (const auto& [time, n] : planned) EXPECT_EQ(time.substr(13), ":00") << time;
        // Every reminder is of the kind of its own day.
        for (const auto& n : run.notifications->Scheduled()) {
            const NotiType kind = NotiTypeOfWeekday(run.world.GetTime().ToLocal(n.fire_time).day_of_week);
            // rfind with position 0 can match only at the start, so this is a prefix test.
            EXPECT_EQ(n.intent_data.rfind(std::string(NotiTypeName(kind)) + "_", 0), 0u) << n.intent_data;
        }
    }
}

TEST(Notifications, EveryStartReplacesTheScheduleAndAKindWithoutTextsGetsNone) {
    test_support::TempDir dir{"reminders"};
    std::size_t first_count = 0;
    {
        // The inner scope ends the first start before the next one fills the global tables; only
        // the data dir carries over.
        GameStart first(dir.path(), Utc(2024, 2, 1, 9), minutes(0));
        first_count = first.notifications->Scheduled().size();
    }
    // Feb 2 .. Mar 2 2024: 16 days Monday to Thursday, 5 Fridays, 9 weekend days.
    EXPECT_EQ(first_count, 16u * 2 + 5u * 2 + 9u * 4);

    NotificationConfig no_weekend = Texts();
    no_weekend._datas.pop_back();
    GameStart next(dir.path(), Utc(2024, 2, 2, 9), minutes(0), no_weekend);
    const auto planned = next.ByLocalTime();
    // The second start is on a Friday morning. A leftover "2024-02-02 18:00" would sort first, and
    // Saturday and Sunday have no texts, so Monday is the earliest day possible.
    EXPECT_EQ(planned.begin()->first, "2024-02-05 15:00") << "nothing left from the last run, no weekend";
    for (const auto& n : next.notifications->Scheduled()) EXPECT_EQ(n.intent_data.rfind("Weekend", 0), std::string::npos);
    // The schedule stored in the data dir must have as many entries as the one in memory.
    EXPECT_EQ(services::ReadNotificationSchedule(dir.path()).size(), next.notifications->Scheduled().size());
}

TEST(Notifications, TheOtherScheduleShiftsEachDayByAnHourOrTwo) {
    test_support::TempDir dir{"reminders"};
    // Starting at noon keeps shifts of up to two hours within the same day.
    const auto start = Utc(2024, 2, 1, 12);
    GameStart run(dir.path(), start, minutes(0), Texts(), TypeSchedule::Type1);
    const auto scheduled = run.notifications->Scheduled();
    // The loop below indexes up to 29, so a wrong count has to stop the test here.
    ASSERT_EQ(scheduled.size(), 30u);
    // Indexed by day number modulo 4, so day 4 uses the first entry. Days 1 to 4 fire at 13:00,
    // 11:00, 14:00 and 10:00.
    const int shift[] = {-2, 1, -1, 2};
    for (int i = 1; i <= 30; ++i) {
        const auto& n = scheduled[static_cast<std::size_t>(i - 1)];
        EXPECT_EQ(n.fire_time, start + hours(24 * i + shift[i % 4])) << i;
        const NotiType kind = NotiTypeOfWeekday(run.world.GetTime().ToLocal(n.fire_time).day_of_week);
        EXPECT_EQ(n.intent_data.rfind(std::string(NotiTypeName(kind)) + "_", 0), 0u) << n.intent_data;
    }
}

// The last number is the delay's hours after whole days are removed: 47 h leaves 23, 29 days and
// 59 s leave 0, and the 25 minutes after 18 h are dropped.
TEST(Notifications, IntentDataNamesTheKindTheContentAndTheHoursPartOfTheDelay) {
    EXPECT_EQ(ReminderIntentData(NotiType::Friday, 2, hours(18) + minutes(25)), "Friday_2_18");
    EXPECT_EQ(ReminderIntentData(NotiType::Weekend, 0, hours(47)), "Weekend_0_23");
    EXPECT_EQ(ReminderIntentData(NotiType::Monday_Thursday, 1, hours(24 * 29) + seconds(59)),
              "Monday_Thursday_1_0");
}

TEST(Notifications, AGameOpenedFromAReminderLogsWhichOneOnceAnalyticsIsReady) {
    test_support::TempDir dir{"reminders"};
    {
        GameStart run(dir.path(), Utc(2024, 2, 1, 9), minutes(0), Texts(), TypeSchedule::Default, "Friday_2_18");
        EXPECT_TRUE(run.analytics.events.empty());
        // Until this event is raised nothing may be logged; afterwards the name is the fixed
        // prefix plus the intent data the game was opened with.
        FirebaseManager::OnInitDone.Raise();
        EXPECT_EQ(run.analytics.events, (std::vector<std::string>{"open_by_notification_Friday_2_18"}));
    }
    test_support::TempDir other{"reminders"};
    GameStart plain(other.path(), Utc(2024, 2, 1, 9), minutes(0));
    FirebaseManager::OnInitDone.Raise();
    EXPECT_TRUE(plain.analytics.events.empty()) << "a normal start logs nothing";
}

}  // namespace
