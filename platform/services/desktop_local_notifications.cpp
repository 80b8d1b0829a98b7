/*
 * Keeps the scheduled notifications in memory and mirrors them to a JSON file in the data folder.
 * The constructor loads that file, so entries from an earlier run stay pending. Schedule and
 * CancelAll change the list, mark it dirty and post one task to the main-thread queue; that task,
 * or the destructor if it comes first, writes the whole list again. A channel must be registered
 * before Schedule accepts a request for it. Reading expects damage: a bad document gives an empty
 * list and a reason, a bad entry is dropped alone.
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

// The cast truncates, so a fire time loses its fraction of a second on the way through the file.
std::int64_t ToSeconds(std::chrono::system_clock::time_point time) {
    return std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
}

// Formatted in the machine's time zone, for people to read. localtime_r fills the caller's own
// struct, not the static one that localtime shares.
std::string LocalText(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm parts{};
    localtime_r(&seconds, &parts);
    char text[40];
    std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S %a", &parts);
    return text;
}

// FromJson reads back fire_time and ignores fire_time_local, so editing the local text in the file
// changes nothing. Icons and the repeat are written only when set: an absent icon reads back as
// empty text, an absent repeat as no repeat.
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

// Seconds the clock can hold either side of 1970 (about 292 years with nanosecond ticks).
const std::int64_t kMaxClockSeconds =
    std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::duration::max()).count();

// A whole number from member `field` within [min, max], or nullopt (reported) when it is absent,
// not a whole number or out of range.
std::optional<std::int64_t> Bounded(const Json& json, const char* field, std::int64_t min, std::int64_t max,
                                    MemberDamage& damage) {
    const auto found = json.find(field);
    // is_number_integer() is also true for unsigned values, and get<std::int64_t>() would wrap
    // those above the signed maximum. Without the extra test, 18446744073709551615 would turn into
    // -1, which is inside the range allowed for fire_time.
    if (found != json.end() && found->is_number_integer() &&
        !(found->is_number_unsigned() &&
          found->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))) {
        const auto value = found->get<std::int64_t>();
        if (value >= min && value <= max) return value;
    }
    damage.Report(std::string("dropping a damaged entry: its ") + field + " is missing, not a whole number or out of range");
    return std::nullopt;
}

// An entry, or nullopt when it cannot fire (no id or time the clock and the id counter can hold).
// Its texts of another type are left empty.
std::optional<ScheduledNotification> FromJson(const Json& json, MemberDamage& damage) {
    if (!json.is_object()) {
        damage.Report("dropping a damaged entry: it is not an object");
        return std::nullopt;
    }
    // The next id is one more than the largest, so the largest int is not a usable id.
    const auto id = Bounded(json, "id", 0, std::numeric_limits<int>::max() - 1, damage);
    if (!id) return std::nullopt;
    // The bound matters for the conversion to clock ticks below: with nanosecond ticks the seconds
    // are multiplied by 1,000,000,000, and a larger count would overflow the 64-bit tick value.
    // Times before 1970 are accepted.
    const auto fire_time = Bounded(json, "fire_time", -kMaxClockSeconds, kMaxClockSeconds, damage);
    if (!fire_time) return std::nullopt;
    ScheduledNotification n;
    n.id = static_cast<int>(*id);
    n.fire_time = std::chrono::system_clock::time_point(std::chrono::seconds(*fire_time));
    n.channel = Member<std::string>(json, "channel", "", damage);
    n.title = Member<std::string>(json, "title", "", damage);
    n.text = Member<std::string>(json, "text", "", damage);
    n.intent_data = Member<std::string>(json, "intent_data", "", damage);
    n.small_icon = Member<std::string>(json, "small_icon", "", damage);
    n.large_icon = Member<std::string>(json, "large_icon", "", damage);
    // Presence is tested apart from the value, because an absent repeat is normal while a bad one
    // drops the whole entry instead of turning it into a one-off. Zero, a negative number and null
    // all count as bad here.
    if (json.contains("repeat_seconds")) {
        const auto repeat = Bounded(json, "repeat_seconds", 1, kMaxClockSeconds, damage);
        if (!repeat) return std::nullopt;
        n.repeat = std::chrono::seconds(*repeat);
    }
    return n;
}

}  // namespace

std::filesystem::path DesktopLocalNotifications::ScheduleFile(const std::filesystem::path& data_dir) {
    return data_dir / "notifications.json";
}

// A schedule file that cannot be opened gives an empty list and leaves `damage` untouched, as on a
// first run. `damage` is set only when the document as a whole is refused; single dropped entries
// go to the log alone, so an empty `damage` does not mean that each entry was read.
std::vector<ScheduledNotification> ReadNotificationSchedule(const std::filesystem::path& data_dir,
                                                            std::string* damage) {
    const std::filesystem::path path = DesktopLocalNotifications::ScheduleFile(data_dir);
    std::ifstream file(path, std::ios::binary);
    if (!file) return {};
    auto refuse = [&](const std::string& why) {
        engine::Log::Error("Notifications: the saved schedule is damaged: " + why);
        if (damage != nullptr) *damage = why;
        return std::vector<ScheduledNotification>();
    };
    // A month of reminders is a few kilobytes; a file far larger is not one this game wrote.
    std::error_code error;
    // Checked before the text is read into memory. If the size cannot be had, reading goes on and
    // the parser decides.
    const auto size = std::filesystem::file_size(path, error);
    if (!error && size > kMaxScheduleBytes) {
        return refuse("it is " + std::to_string(size) + " bytes, more than the " +
                      std::to_string(kMaxScheduleBytes / 1024) + " KiB a schedule may have");
    }
    std::ostringstream text;
    text << file.rdbuf();
    // ParseOutsideJson sets `why` only when parsing fails. For text that parses but is not an
    // object, such as "[]", this first value remains and becomes the reason.
    std::string why = "no list of scheduled notifications";
    const Json document = ParseOutsideJson<Json>(text.str(), &why);
    // A discarded document is not an object either, so this one test catches both failed parsing
    // and a wrong top-level type.
    if (!document.is_object()) return refuse(why);
    const auto list = document.find("scheduled");
    if (list == document.end() || !list->is_array()) {
        return refuse(list == document.end() ? std::string("no list of scheduled notifications")
                                             : std::string("its list is ") + list->type_name() + ", not an array");
    }
    MemberDamage member_damage("Notifications: the saved schedule " + path.string());
    // One damaged entry is dropped; the others still fire.
    std::vector<ScheduledNotification> scheduled;
    for (const Json& item : *list) {
        if (auto n = FromJson(item, member_damage)) scheduled.push_back(std::move(*n));
    }
    return scheduled;
}

// Returns the number of entries printed, 0 when there are none, or -1 when the document was
// refused, so a caller can tell a damaged schedule from an empty one.
int PrintNotificationSchedule(const std::filesystem::path& data_dir, std::ostream& out) {
    std::string damage;
    std::vector<ScheduledNotification> scheduled = ReadNotificationSchedule(data_dir, &damage);
    if (!damage.empty()) {
        out << "The saved schedule " << DesktopLocalNotifications::ScheduleFile(data_dir).string()
            << " is damaged: " << damage << ".\n";
        return -1;
    }
    // The file holds entries in the order they were scheduled; the stable sort keeps that order
    // among those with the same fire time.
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
    // A clock given in the settings replaces the system one, and Schedule counts its delays from
    // it.
    if (!settings_.clock) settings_.clock = [] { return std::chrono::system_clock::now(); };
    // Whatever the last run scheduled is still pending, as on a phone.
    scheduled_ = ReadNotificationSchedule(settings_.data_dir);
    // Saved ids 3 and 7 raise next_id_ to at least 8, so a new notification cannot take the id of
    // a pending one.
    for (const auto& n : scheduled_) next_id_ = std::max(next_id_, n.id + 1);
}

// Registering an id again replaces the earlier channel, so the list holds one channel per id.
void DesktopLocalNotifications::RegisterChannel(const NotificationChannel& channel) {
    auto same = [&channel](const NotificationChannel& c) { return c.id == channel.id; };
    std::erase_if(channels_, same);
    channels_.push_back(channel);
}

// An already empty list needs no write. next_id_ is left alone, so cancelled ids are not handed
// out again during this run.
void DesktopLocalNotifications::CancelAll() {
    if (scheduled_.empty()) return;
    scheduled_.clear();
    Write();
}

// Returns the new id, or nullopt when the channel is unknown or permission was denied. Both
// refusals come before an id is taken, so they change neither the list nor the file.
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
    n.fire_time = settings_.clock() + request.delay;
    n.small_icon = request.small_icon;
    n.large_icon = request.large_icon;
    n.intent_data = request.intent_data;
    n.repeat = request.repeat;
    scheduled_.push_back(std::move(n));
    Write();
    return scheduled_.back().id;
}

// The permission changes at once, while `done` runs later from the queue. The task holds its own
// copy of the answer and nothing of this object, so it can outlive it.
void DesktopLocalNotifications::RequestPermission(std::function<void(NotificationPermission)> done) {
    permission_ = settings_.answer;
    queue_.Post([done = std::move(done), answer = permission_] {
        if (done) done(answer);
    });
}

// A posted write reaches this object through a weak pointer and does nothing once the object is
// gone, so a change still pending has to be written here.
DesktopLocalNotifications::~DesktopLocalNotifications() {
    Flush();
}

// Clearing dirty_ first lets a later change post a new task. After a direct call, the task already
// queued finds dirty_ false and returns, unless something changed in between.
void DesktopLocalNotifications::Flush() {
    if (!dirty_) return;
    dirty_ = false;
    WriteNow();
}

// Joins changes made close together: three Schedule calls before the queue runs post one task,
// which writes one file with all three entries.
void DesktopLocalNotifications::Write() {
    if (dirty_) return;
    dirty_ = true;
    queue_.Post([weak = std::weak_ptr<DesktopLocalNotifications*>(self_)] {
        if (auto self = weak.lock()) (*self)->Flush();
    });
}

void DesktopLocalNotifications::WriteNow() const {
    // With no data folder the schedule lives in memory only.
    if (settings_.data_dir.empty()) return;
    // An empty schedule is still written as an empty array, which the reader takes as "nothing
    // scheduled"; a missing list would be reported as damage.
    Json list = Json::array();
    for (const auto& n : scheduled_) list.push_back(ToJson(n));
    // A text that is not UTF-8 keeps its notification (with U+FFFD in place of the bad bytes)
    // instead of making this and every later write of the schedule throw.
    const std::string text = Json{{"scheduled", list}}.dump(1, ' ', false, Json::error_handler_t::replace);
    std::error_code error;
    std::filesystem::create_directories(settings_.data_dir, error);
    WriteFileAtomically(ScheduleFile(settings_.data_dir),
                        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace services
