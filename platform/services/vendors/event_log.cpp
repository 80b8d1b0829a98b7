/*
 * Records events in a SQLite table and uploads them in batches to an HTTP collector. Append stamps
 * a row and leaves it in memory, and Flush writes the waiting rows; Recent and UnsentCount run it
 * first so that they see them. Pump flushes, posts the lowest unsent ids, and its completion
 * either marks them sent and pumps again or sets the time of the next try. Impl owns the
 * connection and is held by a shared pointer, which completions hold only weakly.
 * PrintRecentEvents stands apart and reads a log file through its own read-only connection.
 */
#include "platform/services/vendors/event_log.h"

#include "platform/engine/log.h"
#include "platform/services/bounded_json.h"
#include "platform/services/http_client.h"
#include "platform/services/sqlite_statement.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <ostream>
#include <random>
#include <system_error>

namespace services {
namespace {

using engine::Log;
using Clock = std::chrono::system_clock;

// AUTOINCREMENT keeps SQLite from reusing the id of a deleted row, so ids keep growing even after
// Drop removes the newest one. The collector's duplicate check and the range in MarkSent both rest
// on that. The schema runs on every open, hence IF NOT EXISTS.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " logged_at TEXT NOT NULL,"
    " source TEXT NOT NULL,"
    " kind TEXT NOT NULL,"
    " name TEXT NOT NULL,"
    " params TEXT NOT NULL,"
    " sent INTEGER NOT NULL DEFAULT 0);"
    "CREATE INDEX IF NOT EXISTS events_unsent ON events(sent, id);"
    "CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);";

// Prepares `statement` on `db`; a failure is logged and leaves it empty.
bool Prepare(sqlite::Statement& statement, sqlite3* db, const char* sql) {
    if (!db) return false;
    if (statement.Prepare(db, sql) == SQLITE_OK) return true;
    Log::Error(std::string("Event log: cannot prepare a statement: ") + sqlite3_errmsg(db));
    statement.Finalize();
    return false;
}

// Division truncates toward zero, so an instant before 1970 leaves a negative remainder that has
// to borrow a second: -250 ms gives 0 s and -250, which becomes -1 s and 750, printed as
// 1969-12-31T23:59:59.750Z.
std::string UtcText(Clock::time_point instant) {
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(instant.time_since_epoch()).count();
    std::time_t seconds = static_cast<std::time_t>(millis / 1000);
    int remainder = static_cast<int>(millis % 1000);
    if (remainder < 0) {
        remainder += 1000;
        --seconds;
    }
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[96];
    std::snprintf(text, sizeof(text), "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", parts.tm_year + 1900,
                  parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec, remainder);
    return text;
}

std::string RandomHex(int digits) {
    std::random_device device;
    std::uniform_int_distribution<int> nibble(0, 15);
    std::string text;
    for (int i = 0; i < digits; ++i) text.push_back("0123456789abcdef"[nibble(device)]);
    return text;
}

// Columns are read by position, so both SELECTs that feed this must list id, logged_at, source,
// kind, name, params and sent in this order.
LoggedEvent ReadRow(sqlite3_stmt* row) {
    LoggedEvent event;
    event.id = sqlite::ColumnInt(row, 0);
    event.logged_at = sqlite::ColumnText(row, 1);
    event.source = sqlite::ColumnText(row, 2);
    event.kind = sqlite::ColumnText(row, 3);
    event.name = sqlite::ColumnText(row, 4);
    event.params = sqlite::ColumnText(row, 5);
    event.sent = sqlite::ColumnInt(row, 6) != 0;
    return event;
}

std::vector<LoggedEvent> QueryRecent(sqlite3* db, int count) {
    std::vector<LoggedEvent> events;
    sqlite::Statement query;
    if (!Prepare(query, db,
                 "SELECT id, logged_at, source, kind, name, params, sent FROM events"
                 " ORDER BY id DESC LIMIT ?1"))
        return events;
    sqlite::Use use(query);
    // A negative LIMIT means no limit in SQLite, so a negative count is raised to 0 and returns no
    // rows.
    sqlite::BindInt(*use, 1, std::max(count, 0));
    while (sqlite3_step(*use) == SQLITE_ROW) events.push_back(ReadRow(*use));
    // The query runs newest first so that LIMIT keeps the latest rows: with ids 1 to 9 and a count
    // of 3 it yields 9, 8, 7, and the reversal returns 7, 8, 9.
    std::reverse(events.begin(), events.end());
    return events;
}

}  // namespace

namespace {

// A row not yet in the table. It has no id, since SQLite assigns one on insert, and no sent flag,
// since the column defaults to 0.
struct PendingRow {
    std::string logged_at, source, kind, name, params;
};

// Bounds the memory used between two pumps: the 256th waiting row makes Append flush at once.
constexpr std::size_t kMaximumPending = 256;

}  // namespace

struct EventLog::Impl {
    Settings settings;
    HttpClient* http;
    sqlite3* db = nullptr;
    bool durable = false;
    std::string log_id;
    bool in_flight = false;
    // The epoch by default, so the first upload is due at once.
    Clock::time_point next_attempt{};
    bool failing = false;  // the last upload failed; log again only after a success
    int appends_since_prune = 0;
    std::vector<PendingRow> pending;

    Impl(Settings s, HttpClient* h) : settings(std::move(s)), http(h) {}
    ~Impl() {
        // Rows of the last frame may still be in memory and must be written before the connection
        // closes.
        Flush();
        sqlite3_close_v2(db);
    }

    Clock::time_point Now() const { return settings.clock ? settings.clock() : Clock::now(); }

    bool Exec(const char* sql) {
        // SQLite allocates the message, so it goes back through sqlite3_free; when it stays null,
        // the text of the code is logged instead.
        char* message = nullptr;
        const int code = sqlite3_exec(db, sql, nullptr, nullptr, &message);
        if (code != SQLITE_OK) {
            Log::Error(std::string("Event log: ") + (message ? message : sqlite3_errstr(code)));
            sqlite3_free(message);
        }
        return code == SQLITE_OK;
    }

    // 0 on success, else the SQLite code that stopped it.
    int TryOpen(const std::filesystem::path& file) {
        sqlite3_close_v2(db);
        db = nullptr;
        int code = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (code == SQLITE_OK) {
            // A lock held by another connection is waited for up to 2000 ms before a statement
            // fails with SQLITE_BUSY.
            sqlite3_busy_timeout(db, 2000);
            // Analytics rows may lose the last moments before a power cut; they must never slow a
            // frame down with a disk flush per event.
            code = sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr,
                                nullptr);
        }
        if (code == SQLITE_OK) code = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
        if (code == SQLITE_OK) {
            // quick_check answers with a single row reading ok for a sound file. Any other result
            // becomes SQLITE_CORRUPT, so that Open can test it like damage SQLite reports itself.
            sqlite::Statement check;
            if (!Prepare(check, db, "PRAGMA quick_check") || sqlite3_step(check.get()) != SQLITE_ROW ||
                sqlite::ColumnText(check.get(), 0) != "ok")
                code = SQLITE_CORRUPT;
        }
        // sqlite3_open_v2 usually hands back a handle even when it fails, and that handle has to
        // be closed too. On return db is non-null only with SQLITE_OK.
        if (code != SQLITE_OK) {
            sqlite3_close_v2(db);
            db = nullptr;
        }
        return code;
    }

    // Tries the file, tries once more with a fresh one if the first was damaged, and at last falls
    // back to a database in memory, so that recording goes on without a usable file. LoadLogId and
    // Prune come last because they need the tables.
    void Open() {
        const std::filesystem::path& file = settings.file;
        // An empty path keeps this code and leads to the in-memory database without an error line.
        int code = SQLITE_CANTOPEN;
        if (!file.empty()) {
            std::error_code ignored;
            std::filesystem::create_directories(file.parent_path(), ignored);
            code = TryOpen(file);
            if (code != SQLITE_OK && sqlite::IsDamageCode(code)) {
                std::filesystem::path aside = file;
                aside += ".damaged-" + std::to_string(std::chrono::duration_cast<std::chrono::seconds>(
                                                          Clock::now().time_since_epoch())
                                                          .count());
                std::error_code rename_error;
                std::filesystem::rename(file, aside, rename_error);
                Log::Error("Event log: " + file.string() + " is damaged; set aside as " + aside.string());
                // These side files belong to the damaged database; left in place, they would be
                // taken for those of the new file with the same name.
                for (const char* suffix : {"-wal", "-shm"}) {
                    std::filesystem::remove(file.string() + suffix, ignored);
                }
                // After a failed rename the damaged file still has its name, and a second open
                // would only meet it again.
                if (!rename_error) code = TryOpen(file);
            }
        }
        durable = code == SQLITE_OK;
        if (!durable) {
            if (!file.empty()) {
                Log::Error("Event log: cannot use " + file.string() + " (" + sqlite3_errstr(code) +
                           "); events are kept in memory for this run");
            }
            sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
            Exec(kSchema);
        }
        LoadLogId();
        Prune();
    }

    // Row ids mean something only together with this id. A fresh or in-memory database counts its
    // rows from 1 again and draws a new log id here, so the collector does not mistake its rows
    // for ones already sent from an earlier table.
    void LoadLogId() {
        sqlite::Statement read;
        if (Prepare(read, db, "SELECT value FROM meta WHERE key = 'log_id'") &&
            sqlite3_step(read.get()) == SQLITE_ROW) {
            log_id = sqlite::ColumnText(read.get(), 0);
            if (!log_id.empty()) return;
        }
        log_id = RandomHex(16);
        sqlite::Statement write;
        if (!Prepare(write, db, "INSERT OR REPLACE INTO meta(key, value) VALUES('log_id', ?1)")) return;
        sqlite::Use use(write);
        sqlite::BindText(*use, 1, log_id);
        sqlite3_step(*use);
    }

    void Prune() {
        // Everything older than the newest `keep` rows; the index on (sent, id) finds the limit.
        sqlite::Statement sent;
        if (Prepare(sent, db,
                    "DELETE FROM events WHERE sent = 1 AND id <"
                    " (SELECT id FROM events WHERE sent = 1 ORDER BY id DESC LIMIT 1 OFFSET ?1)")) {
            sqlite::Use use(sent);
            // With keep_sent at 2000 the offset is 1999, which picks the 2000th newest sent row,
            // and the sent rows below its id go. With fewer sent rows the subquery is NULL, the
            // comparison is not true for any row and nothing is deleted. A setting below 1 counts
            // as 1, so the offset cannot be negative.
            sqlite::BindInt(*use, 1, std::max(settings.keep_sent, 1) - 1);
            sqlite3_step(*use);
        }
        sqlite::Statement unsent;
        if (Prepare(unsent, db,
                    "DELETE FROM events WHERE sent = 0 AND id <"
                    " (SELECT id FROM events WHERE sent = 0 ORDER BY id DESC LIMIT 1 OFFSET ?1)")) {
            sqlite::Use use(unsent);
            sqlite::BindInt(*use, 1, std::max(settings.keep_unsent, 1) - 1);
            sqlite3_step(*use);
            // sqlite3_changes reports the latest DELETE, so it is read before another statement
            // changes rows. Sent rows are pruned silently, but these were never acknowledged, so
            // their loss is logged.
            if (const int dropped = sqlite3_changes(db); dropped > 0) {
                Log::Error("Event log: dropped the " + std::to_string(dropped) +
                           " oldest unsent events; the collector has been unreachable too long");
            }
        }
        appends_since_prune = 0;
    }

    // The time is taken here rather than at the flush, so rows written in one transaction keep
    // their own times.
    void Append(std::string_view source, std::string_view kind, std::string_view name, std::string params) {
        pending.push_back(
            {UtcText(Now()), std::string(source), std::string(kind), std::string(name), std::move(params)});
        if (pending.size() >= kMaximumPending) Flush();
    }

    // Rows wait in memory until the frame ends, then go to disk in one transaction: one write
    // per frame instead of one per event.
    void Flush() {
        if (pending.empty()) return;
        std::vector<PendingRow> rows = std::move(pending);
        // A moved-from vector has unspecified contents, so it is emptied explicitly.
        pending.clear();
        Exec("BEGIN");
        {
            sqlite::Statement insert;
            if (Prepare(
                    insert, db,
                    "INSERT INTO events(logged_at, source, kind, name, params) VALUES(?1, ?2, ?3, ?4, ?5)")) {
                for (const PendingRow& row : rows) {
                    sqlite::Use use(insert);
                    sqlite::BindText(*use, 1, row.logged_at);
                    sqlite::BindText(*use, 2, row.source);
                    sqlite::BindText(*use, 3, row.kind);
                    sqlite::BindText(*use, 4, row.name);
                    sqlite::BindText(*use, 5, row.params);
                    // A row that fails is logged and skipped; the loop goes on with the others.
                    if (sqlite3_step(*use) != SQLITE_DONE) {
                        Log::Error("Event log: cannot record " + row.name + ": " + sqlite3_errmsg(db));
                    }
                }
            }
        }
        Exec("COMMIT");
        appends_since_prune += static_cast<int>(rows.size());
        // The two DELETEs run once at least 200 rows have been written since the last time, so the
        // table may exceed its limits for a while.
        if (appends_since_prune >= 200) Prune();
    }

    // Flushes first so that rows still in memory are counted; a query that fails counts as 0.
    std::int64_t UnsentCount() {
        Flush();
        sqlite::Statement count;
        return Prepare(count, db, "SELECT COUNT(*) FROM events WHERE sent = 0") &&
                       sqlite3_step(count.get()) == SQLITE_ROW
                   ? sqlite::ColumnInt(count.get(), 0)
                   : 0;
    }

    // Takes the shared pointer because the completion needs a weak one to the same Impl. The flush
    // comes before the early returns, so rows reach the table even with no collector, an upload in
    // flight or a retry pause running.
    static void Pump(const std::shared_ptr<Impl>& self) {
        Impl& log = *self;
        log.Flush();
        if (!log.http || log.settings.collect_url.empty() || log.in_flight) return;
        if (log.Now() < log.next_attempt) return;

        sqlite::Statement batch;
        if (!Prepare(batch, log.db,
                     "SELECT id, logged_at, source, kind, name, params, sent FROM events"
                     " WHERE sent = 0 ORDER BY id LIMIT ?1"))
            return;
        sqlite::Use use(batch);
        // A limit of 0 would select nothing and a negative one would select every unsent row, so
        // the batch holds at least one.
        sqlite::BindInt(*use, 1, std::max(log.settings.batch_size, 1));
        nlohmann::ordered_json events = nlohmann::ordered_json::array();
        std::int64_t last_id = 0;
        std::vector<std::int64_t> dropped;
        while (sqlite3_step(*use) == SQLITE_ROW) {
            const LoggedEvent row = ReadRow(*use);
            nlohmann::ordered_json params = ParseOutsideJson<nlohmann::ordered_json>(row.params);
            // The collector is promised an object of parameters; a row holding anything else was
            // damaged on disk and goes.
            if (!params.is_object()) {
                Log::Error("Event log: dropping the stored event " + std::to_string(row.id) + " (" + row.name +
                           "): its parameters are not an object");
                dropped.push_back(row.id);
                continue;
            }
            events.push_back({{"id", row.id},
                              {"time", row.logged_at},
                              {"source", row.source},
                              {"kind", row.kind},
                              {"name", row.name},
                              {"params", std::move(params)}});
            // Rows come in id order, so this ends as the highest id in the batch.
            last_id = row.id;
        }
        // Runs after the SELECT has reached its end, not while it walks the same table. If the
        // whole batch was damaged, nothing is sent now and the next Pump reads the rows behind it.
        if (!dropped.empty()) log.Drop(dropped);
        if (events.empty()) return;

        HttpRequest request;
        request.method = "POST";
        request.url = log.settings.collect_url;
        request.content_type = "application/json";
        // The replace handler keeps dump from throwing on text that is not valid UTF-8.
        request.body = nlohmann::ordered_json{{"log", log.log_id}, {"events", std::move(events)}}.dump(
            -1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        log.in_flight = true;
        // A strong pointer in the callback would keep the Impl and its connection alive until the
        // request ended, even after the log is gone.
        std::weak_ptr<Impl> weak = self;
        log.http->Send(std::move(request), [weak, last_id](HttpResponse response) {
            auto alive = weak.lock();
            if (!alive) return;
            alive->in_flight = false;
            if (response.ok) {
                alive->MarkSent(last_id);
                if (alive->failing) Log::Info("Event log: the collector answers again");
                alive->failing = false;
                alive->next_attempt = {};
                // in_flight and next_attempt have to be reset before this call, or it would return
                // early. With 120 rows waiting and a batch size of 50, acknowledged uploads carry
                // 50, 50 and 20, and the last call finds nothing to send.
                Pump(alive);  // the next batch, if more wait
                return;
            }
            // With the default pause of 30 s, a failure at 12:00:00 holds uploads back until
            // 12:00:30. The rows are still unsent, so the next try selects them again.
            alive->next_attempt = alive->Now() + alive->settings.retry_after;
            if (!alive->failing) {
                const std::string why =
                    response.status != 0 ? "HTTP " + std::to_string(response.status) : response.error;
                Log::Error("Event log: cannot send events to the collector (" + why + "); " +
                           std::to_string(alive->UnsentCount()) + " wait for the next try");
            }
            alive->failing = true;
        });
    }

    void Drop(const std::vector<std::int64_t>& ids) {
        sqlite::Statement drop;
        if (!Prepare(drop, db, "DELETE FROM events WHERE id = ?1")) return;
        for (const std::int64_t id : ids) {
            sqlite::Use use(drop);
            sqlite::BindInt(*use, 1, id);
            if (sqlite3_step(*use) != SQLITE_DONE) Log::Error(std::string("Event log: ") + sqlite3_errmsg(db));
        }
    }

    // One range is enough because a batch takes the lowest unsent ids and later rows get higher
    // ones. If a batch ends at id 150 and row 151 arrives during the upload, 151 stays unsent.
    void MarkSent(std::int64_t last_id) {
        sqlite::Statement mark;
        if (!Prepare(mark, db, "UPDATE events SET sent = 1 WHERE sent = 0 AND id <= ?1")) return;
        sqlite::Use use(mark);
        sqlite::BindInt(*use, 1, last_id);
        if (sqlite3_step(*use) != SQLITE_DONE) Log::Error(std::string("Event log: ") + sqlite3_errmsg(db));
    }
};

EventLog::EventLog(Settings settings, HttpClient* http)
    : impl_(std::make_shared<Impl>(std::move(settings), http)) {
    // Pump needs the connection and the log id, so Open has to come first.
    impl_->Open();
    // Whatever an earlier run could not send goes first.
    Impl::Pump(impl_);
}

// Dropping the Impl writes the rows still in memory. An upload in flight then finds its weak
// pointer expired, so its rows stay unsent and a later run with the same file sends them again.
EventLog::~EventLog() = default;

void EventLog::Append(std::string_view source, std::string_view kind, std::string_view name,
                      const nlohmann::ordered_json& params) {
    // Text that is not UTF-8 is kept with replacement characters rather than refused.
    impl_->Append(source, kind, name,
                  params.is_object()
                      ? params.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
                      : std::string("{}"));
}

void EventLog::Pump() {
    Impl::Pump(impl_);
}

std::vector<LoggedEvent> EventLog::Recent(int count) const {
    impl_->Flush();
    return QueryRecent(impl_->db, count);
}

std::int64_t EventLog::UnsentCount() const {
    return impl_->UnsentCount();
}

bool EventLog::UploadInFlight() const {
    return impl_->in_flight;
}

bool EventLog::Durable() const {
    return impl_->durable;
}

std::string FormatEventLine(const LoggedEvent& event) {
    std::string line = event.logged_at + "  " + event.source + "  " + event.kind + "  " + event.name;
    // An empty object adds nothing to the line, so an event without parameters goes from its name
    // straight to the sent or waiting mark.
    if (!event.params.empty() && event.params != "{}") line += "  " + event.params;
    line += event.sent ? "  (sent)" : "  (waiting)";
    return line;
}

bool PrintRecentEvents(const std::filesystem::path& file, std::ostream& out, int count) {
    // A data dir the game has not written to yet holds no events: that is an answer, not a fault.
    std::error_code error;
    // exists also returns false when the lookup itself fails; testing error keeps that case from
    // passing for an empty log, and it is reported below.
    if (!std::filesystem::exists(file, error) && !error) {
        out << "no events recorded yet (" << file.string() << ")\n";
        return true;
    }
    sqlite3* db = nullptr;
    // Without the create flag a missing file is not made by looking at it. When error is set, db
    // is still null and the message comes from error.
    if (error || sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        out << "cannot read the event log " << file.string() << ": "
            << (error ? error.message() : std::string(sqlite3_errmsg(db))) << "\n";
        sqlite3_close_v2(db);
        return false;
    }
    sqlite::Statement probe;
    // Preparing already resolves the table name, so a file without an events table fails here
    // instead of being reported as having no events.
    if (!Prepare(probe, db, "SELECT 1 FROM events LIMIT 1")) {
        out << "the event log " << file.string() << " is damaged or not an event log: " << sqlite3_errmsg(db)
            << "\n";
        sqlite3_close_v2(db);
        return false;
    }
    const std::vector<LoggedEvent> events = QueryRecent(db, count);
    if (events.empty()) out << "no events recorded yet (" << file.string() << ")\n";
    for (const LoggedEvent& event : events) out << FormatEventLine(event) << '\n';
    // probe is still prepared here. sqlite3_close_v2 allows that and frees the connection once its
    // last statement is finalized, where sqlite3_close would refuse.
    sqlite3_close_v2(db);
    return true;
}

}  // namespace services
