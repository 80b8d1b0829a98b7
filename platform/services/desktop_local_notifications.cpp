/*
 * Keeps a schedule of notifications in memory and mirrors it to a JSON file, so a later run picks
 * up what is still listed. The constructor loads the file; Schedule and CancelAll change the list
 * and call Write, which queues one Flush for a group of changes. The destructor flushes what is
 * left. A channel must be registered before Schedule accepts a request for it.
 * PrintNotificationSchedule reads the same file without needing an object.
 */
#include "platform/services/local_notifications.h"

#include "platform/engine/log.h"
#include "platform/services/bounded_json.h"
#include "platform/services/temporary_cache.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <ostream>
#include <sstream>

namespace services {
namespace {

using Json = nlohmann::ordered_json;

// Drops the fraction of a second, so a time read back can differ from the one scheduled by less
// than a second.
std::int64_t ToSeconds(std::chrono::system_clock::time_point time) {
    return std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
}

std::string LocalText(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm parts{};
    localtime_r(&seconds, &parts);
    char text[40];
    std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S %a", &parts);
    return text;
}

// fire_time is what FromJson reads back; fire_time_local is there for people and is ignored on
// loading. Empty icons and a missing repeat are left out, and FromJson accepts their absence.
Json ToJson(const ScheduledNotification& n) {
    Json json = {{"id", n.id},
                 {"channel", n.channel},
                 {"title", n.title},
                 {"text", n.text},
                 {"fire_time", ToSeconds(n.fire_time)},
                 {"fire_time_local", LocalText(n.fire_time)},
                 {"intent_data", n.intent_data}};
    if (!n.small_icon.empty()) json["small_icon"] = n.small_icon;
    if (!n.large_icon.empty()) json["large_icon"] = n.large_icon;
    if (n.repeat) json["repeat_seconds"] = n.repeat->count();
    return json;
}

// A whole number from `json` within [min, max]; anything else (a float, text, a number out of
// range) makes the entry damaged.
std::int64_t Bounded(const Json& json, const char* field, std::int64_t min, std::int64_t max) {
    // at() throws when the field is missing, so that too makes the entry damaged. The unsigned
    // test must come before the signed reads: 9223372036854775808 would otherwise wrap to a
    // negative number and could pass a range that allows negatives.
    const Json& value = json.at(field);
    // Parsed non-negative numbers are unsigned; one above the int64 range is out of any range here.
    const bool fits = value.is_number_integer() &&
                      !(value.is_number_unsigned() &&
                        value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) &&
                      value.get<std::int64_t>() >= min && value.get<std::int64_t>() <= max;
    if (!fits) throw std::out_of_range(std::string(field) + " is out of range: " + value.dump());
    return value.get<std::int64_t>();
}

// A text field that may be left out (empty then); present, it must be text. Looked up with
// contains() and at() rather than value(): GCC's optimiser cannot see that value()'s found
// iterator is never end() and reports a null dereference inside the library.
std::string OptionalText(const Json& json, const char* field) {
    return json.contains(field) ? json.at(field).get<std::string>() : std::string();
}

// Seconds the clock can hold either side of 1970 (about 292 years with nanosecond ticks).
const std::int64_t kMaxClockSeconds =
    std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::duration::max()).count();

// Throws on a missing or wrongly typed required field or a number out of range;
// ReadNotificationSchedule catches this for each entry.
ScheduledNotification FromJson(const Json& json) {
    ScheduledNotification n;
    // The next id is one more than the largest, so the largest int is not a usable id.
    n.id = static_cast<int>(Bounded(json, "id", 0, std::numeric_limits<int>::max() - 1));
    n.channel = json.at("channel").get<std::string>();
    n.title = json.at("title").get<std::string>();
    n.text = json.at("text").get<std::string>();
    // The bound keeps the conversion from seconds to the clock's finer ticks from overflowing.
    n.fire_time = std::chrono::system_clock::time_point(
        std::chrono::seconds(Bounded(json, "fire_time", -kMaxClockSeconds, kMaxClockSeconds)));
    n.intent_data = OptionalText(json, "intent_data");
    n.small_icon = OptionalText(json, "small_icon");
    n.large_icon = OptionalText(json, "large_icon");
    // A repeat of zero or less is refused, so a loaded repeat is at least one second.
    if (json.contains("repeat_seconds"))
        n.repeat = std::chrono::seconds(Bounded(json, "repeat_seconds", 1, kMaxClockSeconds));
    return n;
}

}  // namespace

std::filesystem::path DesktopLocalNotifications::ScheduleFile(const std::filesystem::path& data_dir) {
    return data_dir / "notifications.json";
}

// A file that cannot be opened gives an empty list and no damage, as on a first run. A document
// without a "scheduled" array gives an empty list and fills damage, if the caller passed a pointer
// for it.
std::vector<ScheduledNotification> ReadNotificationSchedule(const std::filesystem::path& data_dir,
                                                            std::string* damage) {
    std::ifstream file(DesktopLocalNotifications::ScheduleFile(data_dir), std::ios::binary);
    if (!file) return {};
    std::ostringstream text;
    text << file.rdbuf();
    // Stands as the reason when the text parses but lacks the expected list.
    std::string why = "no list of scheduled notifications";
    const Json document = ParseOutsideJson<Json>(text.str(), &why);
    // The contains() test has to come first, because operator[] on a const document must not be
    // given a missing key.
    const Json* list = document.is_object() && document.contains("scheduled") ? &document["scheduled"] : nullptr;
    if (list == nullptr || !list->is_array()) {
        engine::Log::Error("Notifications: the saved schedule is damaged: " + why);
        if (damage != nullptr) *damage = why;
        return {};
    }
    // One damaged entry is dropped; the others still fire.
    std::vector<ScheduledNotification> scheduled;
    for (const Json& item : *list) {
        try {
            scheduled.push_back(FromJson(item));
        } catch (const std::exception& error) {
            engine::Log::Error(std::string("Notifications: dropping a damaged entry of the saved schedule: ") +
                               error.what());
        }
    }
    return scheduled;
}

// Returns the number of notifications printed, 0 for an empty schedule, or -1 when the file as a
// whole is damaged. Entries with equal times keep their order from the file.
int PrintNotificationSchedule(const std::filesystem::path& data_dir, std::ostream& out) {
    std::string damage;
    std::vector<ScheduledNotification> scheduled = ReadNotificationSchedule(data_dir, &damage);
    if (!damage.empty()) {
        out << "The saved schedule " << DesktopLocalNotifications::ScheduleFile(data_dir).string()
            << " is damaged: " << damage << ".\n";
        return -1;
    }
    std::stable_sort(scheduled.begin(), scheduled.end(),
                     [](const auto& a, const auto& b) { return a.fire_time < b.fire_time; });
    if (scheduled.empty()) out << "No notifications scheduled (" << data_dir.string() << ").\n";
    for (const ScheduledNotification& n : scheduled) {
        out << LocalText(n.fire_time) << "  " << (n.intent_data.empty() ? "-" : n.intent_data) << "  "
            << n.title << " | " << n.text << '\n';
    }
    return static_cast<int>(scheduled.size());
}

DesktopLocalNotifications::DesktopLocalNotifications(DesktopNotificationSettings settings,
                                                     engine::MainThreadQueue& queue)
    : settings_(std::move(settings)), queue_(queue) {
    if (!settings_.clock) settings_.clock = [] { return std::chrono::system_clock::now(); };
    // Whatever the last run scheduled is still pending, as on a phone.
    scheduled_ = ReadNotificationSchedule(settings_.data_dir);
    // New ids start above the loaded ones: with 3 and 7 in the file, the next is 8.
    for (const auto& n : scheduled_) next_id_ = std::max(next_id_, n.id + 1);
}

// Registering an id again replaces the earlier channel, so ids stay unique in the list.
void DesktopLocalNotifications::RegisterChannel(const NotificationChannel& channel) {
    auto same = [&channel](const NotificationChannel& c) { return c.id == channel.id; };
    std::erase_if(channels_, same);
    channels_.push_back(channel);
}

void DesktopLocalNotifications::CancelAll() {
    // An empty schedule needs no write. next_id_ is not reset, so ids already given out in this
    // run are not handed out again.
    if (scheduled_.empty()) return;
    scheduled_.clear();
    Write();
}

// Returns the new id, or nothing when the channel is unknown or permission is denied; neither
// refusal uses up an id or touches the file. The returned id does not mean the file is written
// yet, as Write defers that.
std::optional<int> DesktopLocalNotifications::Schedule(const NotificationRequest& request) {
    const bool known =
        std::any_of(channels_.begin(), channels_.end(),
                    [&request](const NotificationChannel& c) { return c.id == request.channel; });
    if (!known) {
        engine::Log::Error("Notifications: no channel \"" + request.channel + "\" is registered");
        return std::nullopt;
    }
    if (permission_ == NotificationPermission::Denied) {
        engine::Log::Info("Notifications: permission denied; \"" + request.title + "\" is dropped");
        return std::nullopt;
    }
    ScheduledNotification n;
    n.id = next_id_++;
    n.channel = request.channel;
    n.title = request.title;
    n.text = request.text;
    // The delay counts from the configured clock, which a caller can replace through the settings.
    n.fire_time = settings_.clock() + request.delay;
    n.small_icon = request.small_icon;
    n.large_icon = request.large_icon;
    n.intent_data = request.intent_data;
    n.repeat = request.repeat;
    scheduled_.push_back(std::move(n));
    Write();
    return scheduled_.back().id;
}

// The answer comes from the settings and takes effect for Schedule at once, while the callback
// goes through the queue. The job carries its own copy of the answer and does not refer to this
// object.
void DesktopLocalNotifications::RequestPermission(std::function<void(NotificationPermission)> done) {
    permission_ = settings_.answer;
    queue_.Post([done = std::move(done), answer = permission_] {
        if (done) done(answer);
    });
}

DesktopLocalNotifications::~DesktopLocalNotifications() {
    // Saves changes whose queued Flush has not run yet.
    Flush();
}

void DesktopLocalNotifications::Flush() {
    // A queued job can arrive after an explicit Flush has done the work; it then finds nothing to
    // write.
    if (!dirty_) return;
    dirty_ = false;
    WriteNow();
}

void DesktopLocalNotifications::Write() {
    // dirty_ also means that a Flush is already queued. Five Schedule calls before the queue runs
    // therefore cause one write holding all five entries.
    if (dirty_) return;
    dirty_ = true;
    // The job holds a weak pointer, so it does nothing if this object is destroyed before the
    // queue reaches it.
    queue_.Post([weak = std::weak_ptr<DesktopLocalNotifications*>(self_)] {
        if (auto self = weak.lock()) (*self)->Flush();
    });
}

void DesktopLocalNotifications::WriteNow() const {
    // Without a data folder the schedule stays in memory.
    if (settings_.data_dir.empty()) return;
    Json list = Json::array();
    for (const auto& n : scheduled_) list.push_back(ToJson(n));
    // A text that is not UTF-8 keeps its notification (with U+FFFD in place of the bad bytes)
    // instead of making this and every later write of the schedule throw.
    const std::string text = Json{{"scheduled", list}}.dump(1, ' ', false, Json::error_handler_t::replace);
    std::error_code error;
    std::filesystem::create_directories(settings_.data_dir, error);
    // Replacing the file as a whole keeps a reader such as PrintNotificationSchedule from meeting
    // a half-written schedule.
    WriteFileAtomically(ScheduleFile(settings_.data_dir),
                        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace services
