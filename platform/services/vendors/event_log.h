#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace services {

class HttpClient;

// One thing a vendor stand-in recorded: an analytics event or user property, an attribution
// event or revenue record, a social-platform activation.
struct LoggedEvent {
    std::int64_t id = 0;
    std::string logged_at;  // UTC, "2024-02-01T18:00:00.250Z"
    std::string source;     // "analytics", "attribution", "social"
    std::string kind;       // "event", "user_property", "ad_revenue", ...
    std::string name;
    std::string params;  // a JSON object, parameters in the order they were given
    bool sent = false;
};

// The local sink every vendor stand-in shares: rows appended to a SQLite table in the data dir,
// sent in batches to the collector (mixmerge-server's POST /collect) when it answers. Appends are
// cheap: they wait in memory until the next Pump (once a frame), which writes them in one
// transaction and starts an upload when one is due, never waiting for the network. Rows stay
// unsent across restarts until a batch carrying them is acknowledged. Runs on the main thread.
//
// A batch is {"log": id, "events": [{"id", "time", "source", "kind", "name", "params"}...]};
// ids grow within one log, so a collector can drop a batch it has already seen.
class EventLog {
  public:
    using WallClock = std::function<std::chrono::system_clock::time_point()>;

    struct Settings {
        std::filesystem::path file;  // e.g. data dir / "events.db"
        std::string collect_url;     // empty: keep everything local
        int batch_size = 50;
        std::chrono::seconds retry_after = std::chrono::seconds(30);
        // Rows kept for `mixmerge --events` once sent, and unsent rows kept while offline.
        int keep_sent = 2000;
        int keep_unsent = 20000;
        WallClock clock;  // empty: the system clock
    };

    // `http` may be null (no collector).
    EventLog(Settings settings, HttpClient* http);
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // `params` should be a JSON object (anything else is recorded as {}).
    void Append(std::string_view source, std::string_view kind, std::string_view name,
                const nlohmann::ordered_json& params);

    // Writes what was appended since the last call, then starts an upload when rows wait, none is
    // in flight and the retry pause has passed. Cheap enough for every frame.
    void Pump();

    std::vector<LoggedEvent> Recent(int count) const;
    std::int64_t UnsentCount() const;
    bool UploadInFlight() const;
    // False when the file could not be used and rows live in memory for this run.
    bool Durable() const;

  private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

// What `mixmerge --events` prints: the most recent rows of the table in `file`, oldest first,
// one a line. Returns false (with a line on `out`) when there is no table to read.
bool PrintRecentEvents(const std::filesystem::path& file, std::ostream& out, int count = 50);

std::string FormatEventLine(const LoggedEvent& event);

}  // namespace services
