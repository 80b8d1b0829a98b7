#pragma once

#include "platform/services/vendors/remote_config_service.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class MainThreadQueue;
}

namespace services {

class HttpClient;

// Stand-in remote-configuration service: the document is a JSON object of key to value served by
// mixmerge-server at /config (a {"parameters": {...}} wrapper is accepted too). Like the real
// service it throttles: at most `max_fetches_per_window` requests reach the server per window,
// and a server answering 429 throttles for `server_throttle` from then. Fetched and activated
// values live in memory; the game keeps its own copy in the save store.
class HttpRemoteConfigService final : public RemoteConfigService {
  public:
    using WallClock = std::function<std::chrono::system_clock::time_point()>;

    struct Settings {
        std::string config_url;
        int max_fetches_per_window = 5;
        std::chrono::seconds window = std::chrono::hours(1);
        std::chrono::seconds server_throttle = std::chrono::minutes(1);
        WallClock clock;  // empty: the system clock
    };

    HttpRemoteConfigService(Settings settings, HttpClient& http);
    HttpRemoteConfigService(Settings settings, HttpClient& http, engine::MainThreadQueue& main_thread);
    ~HttpRemoteConfigService() override;
    HttpRemoteConfigService(const HttpRemoteConfigService&) = delete;
    HttpRemoteConfigService& operator=(const HttpRemoteConfigService&) = delete;

    void SetDefaultsAsync(ConfigDefaults defaults, Done done = {}) override;
    void FetchAsync(std::chrono::seconds cache_expiration, FetchCompletion done) override;
    ConfigFetchInfo Info() const override;
    void ActivateAsync(ActivateCompletion done = {}) override;
    ConfigValue GetValue(std::string_view key) const override;
    bool HasSource() const override;

    // Requests that actually went to the server (throttled and cached fetches do not count).
    int RequestsSent() const;

  private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace services
