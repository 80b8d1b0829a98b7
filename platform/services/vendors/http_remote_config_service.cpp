/*
 * Fetches configuration values over HTTP and serves them in two stages: a fetch puts new values
 * aside, and ActivateAsync makes GetValue use them. FetchAsync gathers its callers around one
 * fetch, settles it without a request when the cache, a missing address or a throttle decides, and
 * otherwise has the body parsed on the transfer thread before the completion updates the state.
 * State is shared and callbacks hold it weakly, so they do nothing once the service is gone.
 */
#include "platform/services/vendors/http_remote_config_service.h"

#include "platform/engine/log.h"
#include "platform/engine/main_thread.h"
#include "platform/services/bounded_json.h"
#include "platform/services/http_client.h"

#include <nlohmann/json.hpp>

#include <deque>
#include <map>
#include <memory>
#include <vector>

namespace services {
namespace {

using Clock = std::chrono::system_clock;
using Values = std::map<std::string, std::string, std::less<>>;

// The last std::get throws for an alternative not tested above, so a new type in ConfigDefault
// needs its own branch.
std::string DefaultText(const ConfigDefault& value) {
    if (const bool* flag = std::get_if<bool>(&value)) return *flag ? "true" : "false";
    if (const std::int32_t* number = std::get_if<std::int32_t>(&value)) return std::to_string(*number);
    return std::get<std::string>(value);
}

// Every value becomes text, the way the service keeps them; null means "no value". Runs on the
// transfer thread: a large document never holds a frame.
bool ParseDocument(const std::string& body, Values& out, std::string& error) {
    std::string why;
    nlohmann::json document = ParseOutsideJson(body, &why);
    if (document.is_discarded() || !document.is_object()) {
        error = "document refused, stored values kept: it is not a JSON object" +
                (why.empty() ? std::string() : " (" + why + ")");
        return false;
    }
    // Values may sit in a "parameters" object; one of another type is damage, and then the
    // document's own members are the values.
    MemberDamage damage("Remote config: the fetched document");
    const nlohmann::json* parameters = MemberOf(document, "parameters", Shape::Object, damage);
    if (parameters == nullptr) parameters = &document;
    Values values;
    // A body of {"a":"x","b":5,"c":null,"d":[1,2]} gives the texts x, 5 and [1,2] for a, b and d,
    // and leaves c to its default. The members come in key order, which makes the end of the map
    // the right hint.
    for (const auto& [key, value] : parameters->items()) {
        if (value.is_null()) continue;
        values.emplace_hint(values.end(), key, value.is_string() ? value.get<std::string>() : value.dump());
    }
    out = std::move(values);
    return true;
}

// What the transfer thread read from a successful answer, for the main thread to take.
struct ParsedDocument {
    bool ok = false;
    Values values;
    std::string error;
};

}  // namespace

struct HttpRemoteConfigService::State {
    Settings settings;
    // Borrowed, like the queue below; both must outlive the service.
    HttpClient& http;
    engine::MainThreadQueue& main_thread;

    Values defaults;
    Values fetched;
    Values active;
    bool fetched_is_new = false;  // fetched since the last activation

    ConfigFetchInfo info;
    bool has_success = false;
    Clock::time_point throttled_until{};
    std::deque<Clock::time_point> request_times;
    std::vector<FetchCompletion> waiting;  // callers of the fetch in flight
    int requests_sent = 0;

    State(Settings s, HttpClient& t, engine::MainThreadQueue& q)
        : settings(std::move(s)), http(t), main_thread(q) {}

    Clock::time_point Now() const { return settings.clock ? settings.clock() : Clock::now(); }

    void Finish(FetchOutcome outcome) {
        // Taken out first because a callback may call FetchAsync again: that call then starts a
        // new fetch instead of growing the list being walked.
        auto callers = std::move(waiting);
        waiting.clear();
        for (auto& done : callers) {
            if (done) done(outcome);
        }
    }

    void Throttle(Clock::time_point until) {
        throttled_until = until;
        info.status = LastFetchStatus::Failure;
        info.reason = FetchFailureReason::Throttled;
        info.throttled_end_time = until;
    }

    void Fail() {
        info.status = LastFetchStatus::Failure;
        info.reason = FetchFailureReason::Error;
    }
};

HttpRemoteConfigService::HttpRemoteConfigService(Settings settings, HttpClient& http)
    : HttpRemoteConfigService(std::move(settings), http, engine::MainThreadQueue::Default()) {}

HttpRemoteConfigService::HttpRemoteConfigService(Settings settings, HttpClient& http,
                                                 engine::MainThreadQueue& main_thread)
    : state_(std::make_shared<State>(std::move(settings), http, main_thread)) {}

// Answers that arrive later find the weak pointer expired, so callers still waiting for them are
// not called.
HttpRemoteConfigService::~HttpRemoteConfigService() = default;

void HttpRemoteConfigService::SetDefaultsAsync(ConfigDefaults defaults, Done done) {
    Values values;
    for (const auto& [key, value] : defaults) values[key] = DefaultText(value);
    // Replaces the whole set at once, so GetValue sees the new defaults before done runs.
    state_->defaults = std::move(values);
    if (!done) return;
    std::weak_ptr<State> weak = state_;
    state_->main_thread.Post([weak, done = std::move(done)] {
        if (weak.lock()) done();
    });
}

void HttpRemoteConfigService::FetchAsync(std::chrono::seconds cache_expiration, FetchCompletion done) {
    State& state = *state_;
    state.waiting.push_back(std::move(done));
    // A non-empty list is what marks a fetch as under way, so every path below has to end in
    // Finish, or later callers would wait forever. A caller who arrives before a posted Finish
    // runs shares its outcome, whatever cache age it asked for.
    if (state.waiting.size() > 1) return;  // joins the fetch in flight

    std::weak_ptr<State> weak = state_;
    auto finish_later = [weak, &state](FetchOutcome outcome) {
        state.main_thread.Post([weak, outcome] {
            if (auto alive = weak.lock()) alive->Finish(outcome);
        });
    };

    const Clock::time_point now = state.Now();
    // fetch_time means something only after a success, hence has_success. After a fetch at 12:00,
    // an expiration of 600 s is met from the stored values at 12:05, but at 12:10 the age is no
    // longer below it and the checks below decide. An expiration of 0 skips the cache.
    if (cache_expiration.count() > 0 && state.has_success && now - state.info.fetch_time < cache_expiration) {
        state.info.status = LastFetchStatus::Success;
        state.info.reason = FetchFailureReason::Unset;
        finish_later(FetchOutcome::Completed);
        return;
    }
    if (state.settings.config_url.empty()) {
        // Not a network failure: the run was started without an address, the normal offline
        // default. The fetch cannot be made, but nothing is wrong.
        engine::Log::Info(
            "Remote config: no configuration address is set (--config-url); the stored values stay");
        state.Fail();
        finish_later(FetchOutcome::Faulted);
        return;
    }
    if (now < state.throttled_until) {
        // The end time stays as it was; the call puts the throttled status back into info, which a
        // cached answer may have replaced.
        state.Throttle(state.throttled_until);
        finish_later(FetchOutcome::Faulted);
        return;
    }
    // Sent requests count, failed ones included, and the oldest is at the front. With a limit of 5
    // and a window of one hour, five requests sent from 12:00 to 12:20 make a sixth at 12:30 wait
    // until 13:00, when the first one leaves the window.
    while (!state.request_times.empty() && state.request_times.front() + state.settings.window <= now) {
        state.request_times.pop_front();
    }
    if (static_cast<int>(state.request_times.size()) >= state.settings.max_fetches_per_window) {
        // A limit of zero leaves no earlier request whose window could end first.
        const Clock::time_point window_start =
            state.request_times.empty() ? now : state.request_times.front();
        state.Throttle(window_start + state.settings.window);
        finish_later(FetchOutcome::Faulted);
        return;
    }

    state.request_times.push_back(now);
    ++state.requests_sent;
    state.info.status = LastFetchStatus::Pending;
    HttpRequest request;
    request.url = state.settings.config_url;
    // The worker step fills this and the completion takes it, so the transfer thread does not
    // touch State.
    auto parsed = std::make_shared<ParsedDocument>();
    request.on_worker = [parsed](HttpResponse& response) {
        if (response.ok) parsed->ok = ParseDocument(response.body, parsed->values, parsed->error);
    };
    state.http.Send(std::move(request), [weak, parsed](HttpResponse response) {
        // Also keeps the State alive through Finish if a caller's callback destroys the service.
        auto alive = weak.lock();
        if (!alive) return;
        State& s = *alive;
        const Clock::time_point answered = s.Now();
        FetchOutcome outcome = FetchOutcome::Faulted;
        if (response.status == 0 && response.error == "cancelled") {
            outcome = FetchOutcome::Canceled;
            s.Fail();
        } else if (response.status == 0) {
            engine::Log::Error("Remote config: the configuration server is unreachable: " + response.error);
            s.Fail();
        } else if (response.status == 429) {
            // Tested ahead of the general failure branch; there a 429 would count as a plain error
            // and set no pause.
            s.Throttle(answered + s.settings.server_throttle);
        } else if (!response.ok) {
            engine::Log::Error("Remote config: the configuration server answered " +
                               std::to_string(response.status));
            s.Fail();
        } else {
            if (parsed->ok) {
                s.fetched = std::move(parsed->values);
                s.fetched_is_new = true;
                s.has_success = true;
                s.info.status = LastFetchStatus::Success;
                s.info.reason = FetchFailureReason::Unset;
                // Only a success moves this time, so a failed fetch does not make older values
                // look fresh.
                s.info.fetch_time = answered;
                outcome = FetchOutcome::Completed;
            } else {
                engine::Log::Error("Remote config: " + parsed->error);
                s.Fail();
            }
        }
        // Comes last so that callers who read Info see the result of this fetch.
        s.Finish(outcome);
    });
}

ConfigFetchInfo HttpRemoteConfigService::Info() const {
    return state_->info;
}

void HttpRemoteConfigService::ActivateAsync(ActivateCompletion done) {
    State& state = *state_;
    // Settled before the post, so a second call without another fetch in between reports false.
    // The fetched set replaces the active one whole: a key the new document lacks goes back to its
    // default.
    const bool activated = state.fetched_is_new;
    if (activated) {
        // Moved, not copied: a large document's values would cost the frame a copy, and nothing
        // reads the fetched values again until the next fetch replaces them.
        state.active = std::move(state.fetched);
        state.fetched = {};
        state.fetched_is_new = false;
    }
    if (!done) return;
    std::weak_ptr<State> weak = state_;
    state.main_thread.Post([weak, activated, done = std::move(done)] {
        if (weak.lock()) done(activated);
    });
}

ConfigValue HttpRemoteConfigService::GetValue(std::string_view key) const {
    // An empty remote text still counts as found and hides the default; only a missing key moves
    // on to the next source.
    if (auto found = state_->active.find(key); found != state_->active.end()) {
        return ConfigValue(found->second, ConfigValueSource::Remote);
    }
    if (auto found = state_->defaults.find(key); found != state_->defaults.end()) {
        return ConfigValue(found->second, ConfigValueSource::Default);
    }
    return ConfigValue("", ConfigValueSource::Static);
}

bool HttpRemoteConfigService::HasSource() const {
    return !state_->settings.config_url.empty();
}

int HttpRemoteConfigService::RequestsSent() const {
    return state_->requests_sent;
}

}  // namespace services
