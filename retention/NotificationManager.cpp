/*
 * Fills the coming 30 days with local reminders and reports the one that opened the game. Start
 * clears the old plan through NotificationHelper and then schedules: the default plan uses fixed
 * local hours per kind of day, Type1 a single reminder per day at a shifting distance from now.
 * Both end in SendNotification, which picks a text and attaches intent data. OnInitDone later
 * reads that string back and makes it the tail of an analytics event name.
 */
#include "retention/NotificationManager.h"

#include "analytics/AnalyticsManager.h"
#include "analytics/FirebaseManager.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "retention/NotificationHelper.h"

#include <exception>
#include <stdexcept>

using engine::Log;

NotiType NotiTypeOfWeekday(int dayOfWeek) {
    switch (dayOfWeek) {
        case 0:
        case 6:
            return NotiType::Weekend;
        case 5:
            return NotiType::Friday;
        default:
            return NotiType::Monday_Thursday;
    }
}

std::vector<int> DefaultReminderHours(NotiType kind) {
    switch (kind) {
        case NotiType::Monday_Thursday:
            return {15, 20};
        case NotiType::Friday:
            return {18, 22};
        case NotiType::Weekend:
            return {11, 15, 19, 22};
        case NotiType::NONE:
            break;
    }
    return {};
}

std::string ReminderIntentData(NotiType kind, int content, std::chrono::seconds delay) {
    // Cut down to whole hours, then full days are removed: a delay of 28 h 30 min gives 28, and 28
    // % 24 = 4.
    const long long hours = std::chrono::duration_cast<std::chrono::hours>(delay).count() % 24;
    return std::string(NotiTypeName(kind)) + "_" + std::to_string(content) + "_" + std::to_string(hours);
}

engine::LocalDateTime NotificationManager::GetFireTime(const engine::LocalDateTime& today, int days, int hour) {
    using namespace std::chrono;
    // Adding to a day count carries over month and year ends: 30 January plus 3 days gives 2
    // February. The weekday is taken from the new date, not from today.
    const sys_days date = sys_days{year_month_day{year{today.year}, month{static_cast<unsigned>(today.month)},
                                                  day{static_cast<unsigned>(today.day)}}} +
                          std::chrono::days{days};
    const year_month_day fire{date};
    return {static_cast<int>(fire.year()),
            static_cast<int>(static_cast<unsigned>(fire.month())),
            static_cast<int>(static_cast<unsigned>(fire.day())),
            hour,
            0,
            0,
            static_cast<int>(weekday{date}.c_encoding())};
}

void NotificationManager::Start() {
    if (!NotificationHelper::Instance) {
        Log::Error("NotificationManager: no NotificationHelper; no reminders are planned");
        return;
    }
    NotificationHelper::Instance->Initialize(true);
    // Must follow Initialize(true), whose CancelAll would otherwise wipe the reminders just
    // planned. It does not wait for the player's permission answer.
    ScheduleNotification();
}

void NotificationManager::OnEnable() {
    FirebaseManager::OnInitDone.Add(this, &NotificationManager::OnInitDone);
}

void NotificationManager::OnDisable() {
    FirebaseManager::OnInitDone.Remove(this, &NotificationManager::OnInitDone);
}

void NotificationManager::OnInitDone() {
    if (!NotificationHelper::Instance) return;
    const std::string opened = NotificationHelper::Instance->AppWasOpenFromNotification();
    if (!opened.empty()) AnalyticsManager::LogEvent(kOpenedEventPrefix + opened);
}

void NotificationManager::ScheduleNotification() {
    if (_type == TypeSchedule::Type1) {
        ScheduleType1Notification();
    } else {
        ScheduleDefaultNotification();
    }
}

void NotificationManager::ScheduleDefaultNotification() {
    const engine::LocalDateTime today = GetWorld().GetTime().LocalNow();
    // Starts with tomorrow, so no hour of the lists has already passed. A full week gets 18
    // reminders: 4 x 2 from Monday to Thursday, 2 on Friday and 2 x 4 at the weekend.
    for (int x = 1; x <= kDays; ++x) {
        const engine::LocalDateTime day = GetFireTime(today, x, 0);
        const NotiType kind = NotiTypeOfWeekday(day.day_of_week);
        for (int hour : DefaultReminderHours(kind)) SendNotification(kind, GetFireTime(today, x, hour));
    }
}

void NotificationManager::ScheduleType1Notification() {
    const engine::Time& time = GetWorld().GetTime();
    const auto now = time.UtcNow();
    for (int i = 1; i <= kDays; ++i) {
        static constexpr int kShift[] = {-2, 1, -1, 2};  // by i mod 4: 0, 1, 2, 3
        // Day 1 fires 25 hours from now, day 2 after 47, day 3 after 74 and day 4 after 94. The
        // weekday is read after the shift, which can carry a reminder across midnight.
        const engine::LocalDateTime fire = time.ToLocal(now + std::chrono::hours(24 * i + kShift[i % 4]));
        SendNotification(NotiTypeOfWeekday(fire.day_of_week), fire);
    }
}

void NotificationManager::SendNotification(NotiType notiType, const engine::LocalDateTime& fireTime) {
    const NotiData* data = _data.GetByType(notiType);
    if (!data || data->NotiContents.empty()) return;
    // Failures are caught per reminder, so one that cannot be scheduled does not stop the loops
    // from planning the rest.
    try {
        // Both ends are included, hence size - 1; the return above keeps an empty list from making
        // the range 0 to -1.
        std::uniform_int_distribution<int> pick(0, static_cast<int>(data->NotiContents.size()) - 1);
        const int a = pick(_random);
        const engine::Time& time = GetWorld().GetTime();
        // Rounded up: the platform counts whole seconds from its own "now", which carries a
        // fraction, so a delay cut down would fire just before the hour.
        const auto delay = std::chrono::ceil<std::chrono::seconds>(time.FromLocal(fireTime) - time.UtcNow());
        const NotiContent& content = data->NotiContents[static_cast<std::size_t>(a)];
        if (!NotificationHelper::Instance) throw std::runtime_error("no NotificationHelper");
        NotificationHelper::Instance->SendNotification(content.Tittle, content.Des, delay, {}, {},
                                                       ReminderIntentData(notiType, a, delay));
    } catch (const std::exception& error) {
        Log::Error(std::string("Notifications: a reminder could not be scheduled: ") + error.what());
    }
}
