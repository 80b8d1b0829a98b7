#pragma once

#include "platform/engine/main_thread.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace services {

enum class NotificationPermission { NotDetermined, Allowed, Denied };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;
};

struct NotificationRequest {
    std::string channel;
    std::string title;
    std::string text;
    std::chrono::seconds delay{0};  // from now
    std::string small_icon;         // empty: none
    std::string large_icon;
    std::string intent_data;  // handed back when the player opens the game from it
    std::optional<std::chrono::seconds> repeat;
};

struct ScheduledNotification {
    int id = 0;
    std::string channel;
    std::string title;
    std::string text;
    std::chrono::system_clock::time_point fire_time;
    std::string small_icon;
    std::string large_icon;
    std::string intent_data;
    std::optional<std::chrono::seconds> repeat;
};

// The platform's local notifications.
class LocalNotifications {
  public:
    virtual ~LocalNotifications() = default;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    // Cancels every scheduled and shown notification of the game.
    virtual void CancelAll() = 0;
    // The id of the scheduled notification, or nullopt (logged) when it was not scheduled: an
    // unknown channel, or no permission (then the platform drops it).
    virtual std::optional<int> Schedule(const NotificationRequest& request) = 0;
    // `done` runs on the main thread with the final answer.
    virtual void RequestPermission(std::function<void(NotificationPermission)> done) = 0;
    virtual NotificationPermission Permission() const = 0;
    // The intent data of the notification that opened the game, if one did.
    virtual std::optional<std::string> OpenedFromNotification() const = 0;
    virtual std::vector<ScheduledNotification> Scheduled() const = 0;
};

struct DesktopNotificationSettings {
    std::filesystem::path data_dir;
    // What a permission request answers (a desktop has no dialog to ask in).
    NotificationPermission answer = NotificationPermission::Allowed;
    // From --opened-from-notification DATA.
    std::optional<std::string> opened_from;
    std::function<std::chrono::system_clock::time_point()> clock;  // empty: the system clock
};

// The desktop notifications: nothing pops up, but the schedule is kept in
// <data dir>/notifications.json so `mixmerge --notifications` can show what would fire when.
// The file is written once per main-thread drain however many changes came before it (a start
// plans a month of reminders in one go), and at the latest when the service goes.
class DesktopLocalNotifications final : public LocalNotifications {
  public:
    explicit DesktopLocalNotifications(DesktopNotificationSettings settings,
                                       engine::MainThreadQueue& queue = engine::MainThreadQueue::Default());
    ~DesktopLocalNotifications() override;
    DesktopLocalNotifications(const DesktopLocalNotifications&) = delete;
    DesktopLocalNotifications& operator=(const DesktopLocalNotifications&) = delete;

    // Writes a pending change of the schedule now.
    void Flush();

    void RegisterChannel(const NotificationChannel& channel) override;
    void CancelAll() override;
    std::optional<int> Schedule(const NotificationRequest& request) override;
    void RequestPermission(std::function<void(NotificationPermission)> done) override;
    NotificationPermission Permission() const override { return permission_; }
    std::optional<std::string> OpenedFromNotification() const override { return settings_.opened_from; }
    std::vector<ScheduledNotification> Scheduled() const override { return scheduled_; }

    static std::filesystem::path ScheduleFile(const std::filesystem::path& data_dir);

  private:
    // Marks the schedule changed; the write follows at the next drain.
    void Write();
    void WriteNow() const;

    DesktopNotificationSettings settings_;
    engine::MainThreadQueue& queue_;
    NotificationPermission permission_ = NotificationPermission::NotDetermined;
    std::vector<NotificationChannel> channels_;
    std::vector<ScheduledNotification> scheduled_;
    int next_id_ = 1;
    bool dirty_ = false;
    // Dies with the service, so a write it posted finds nothing to do after it went.
    std::shared_ptr<DesktopLocalNotifications*> self_ = std::make_shared<DesktopLocalNotifications*>(this);
};

// The largest schedule file read: a month of reminders takes a few kilobytes.
inline constexpr std::uintmax_t kMaxScheduleBytes = 256 * 1024;

// Reads the schedule kept in `data_dir`; a missing file is an empty schedule, a damaged one (or
// one over kMaxScheduleBytes) is empty too (logged, and the reason put in `damage` if given).
// Single damaged entries are dropped and texts of another type left empty (logged, a few lines
// at most) and the rest kept.
std::vector<ScheduledNotification> ReadNotificationSchedule(const std::filesystem::path& data_dir,
                                                            std::string* damage = nullptr);

// For `mixmerge --notifications`: one line per scheduled notification in fire order, local time
// first, then the intent data, title and text. Returns the number listed, or -1 (said in one line)
// when the schedule file is damaged.
int PrintNotificationSchedule(const std::filesystem::path& data_dir, std::ostream& out);

}  // namespace services
