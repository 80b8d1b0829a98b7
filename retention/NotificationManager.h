#pragma once

#include "content/NotificationConfig.h"
#include "platform/engine/component.h"
#include "platform/engine/time.h"

#include <chrono>
#include <random>
#include <string>
#include <vector>

// Which month of reminders a start plans.
enum class TypeSchedule { Default = 0, Type1 = 1 };

// The reminder kind of a weekday (0 Sunday .. 6 Saturday): weekend, Friday, or the rest.
NotiType NotiTypeOfWeekday(int dayOfWeek);

// The hours (local time, minute 0) the default schedule fires on a day of that kind.
std::vector<int> DefaultReminderHours(NotiType kind);

// "{0}_{1}_{2}": the kind's name, the content index and the hours part (0 to 23) of the delay,
// what comes back when the player opens the game from the reminder.
std::string ReminderIntentData(NotiType kind, int content, std::chrono::seconds delay);

// At every start: cancels what earlier runs scheduled and plans the next 30 days of reminders,
// texts picked at random per kind of day. When the analytics platform is ready, records which
// reminder, if any, opened the game. Lives for the whole run on the "Services" object.
class NotificationManager : public engine::Behaviour<NotificationManager> {
  public:
    static constexpr int kDays = 30;
    static constexpr const char* kOpenedEventPrefix = "open_by_notification_";

    // Scene settings: the reminder texts and the schedule.
    NotificationConfig _data;
    TypeSchedule _type = TypeSchedule::Default;

    void ScheduleNotification();
    void ScheduleDefaultNotification();
    void ScheduleType1Notification();
    // One reminder of `notiType` at the local `fireTime`; nothing when the kind has no texts.
    void SendNotification(NotiType notiType, const engine::LocalDateTime& fireTime);

    // D at `hour`:00:00, D being `days` days after the date of `today`.
    static engine::LocalDateTime GetFireTime(const engine::LocalDateTime& today, int days, int hour);

    // Makes the content picks repeatable (tests).
    void SetRandomSeed(std::uint32_t seed) { _random.seed(seed); }

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnInitDone();

    std::mt19937 _random{std::random_device{}()};
};
