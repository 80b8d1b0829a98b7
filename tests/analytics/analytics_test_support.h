#pragma once

// Shared pieces of the analytics suites: a loopback HTTP server, a wall clock the test moves,
// and a game world wired to the real store, the real HTTP client and the vendor stand-ins, as
// the app wires them. Temp data dirs come from test_support::TempDir.

#include "platform/engine/main_thread.h"
#include "platform/engine/world.h"
#include "platform/services/curl_http_client.h"
#include "platform/services/device_services.h"
#include "platform/services/sqlite_save_store.h"
#include "platform/services/vendors/vendor_services.h"
#include "tests/support/loopback_server.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace analytics_test {

using test_support::ClosedPort;
using test_support::LoopbackServer;

// The backend the stand-ins talk to, for tests that need answers mixmerge-server does not give
// (throttling, broken documents, a failing collector): GET /config returns the document set,
// POST /collect keeps every body it accepts.
class TestBackend {
  public:
    TestBackend();

    void SetConfig(std::string document, int status = 200);
    void SetCollectStatus(int status);
    std::vector<std::string> CollectBodies() const;
    int ConfigRequests() const;
    std::string Url(const std::string& path) const { return server_->Url(path); }

  private:
    struct Shared {
        mutable std::mutex mutex;
        std::string config = "{}";
        int config_status = 200;
        int collect_status = 204;
        int config_requests = 0;
        std::vector<std::string> collected;
    };
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    std::unique_ptr<LoopbackServer> server_;
};

// The real store, with every call written down: the order in which keys are loaded and saved is
// part of what the game promises.
class RecordingStore final : public services::SaveStore {
  public:
    explicit RecordingStore(services::SaveStore& inner) : inner_(inner) {}
    using services::SaveStore::LoadBool;
    using services::SaveStore::LoadDateTime;
    using services::SaveStore::LoadInt;
    using services::SaveStore::LoadIntList;
    using services::SaveStore::LoadString;

    std::vector<std::string> loads;
    std::vector<std::string> saves;

    bool KeyExists(std::string_view key) override { return inner_.KeyExists(key); }
    std::optional<bool> LoadBool(std::string_view key) override {
        return Note(loads, key), inner_.LoadBool(key);
    }
    std::optional<std::int32_t> LoadInt(std::string_view key) override {
        return Note(loads, key), inner_.LoadInt(key);
    }
    std::optional<std::string> LoadString(std::string_view key) override {
        return Note(loads, key), inner_.LoadString(key);
    }
    std::optional<engine::LocalDateTime> LoadDateTime(std::string_view key) override {
        return Note(loads, key), inner_.LoadDateTime(key);
    }
    std::optional<std::vector<std::int32_t>> LoadIntList(std::string_view key) override {
        return Note(loads, key), inner_.LoadIntList(key);
    }
    bool LoadJson(std::string_view key, nlohmann::ordered_json& out) override;
    bool SaveBool(std::string_view key, bool value) override {
        return Note(saves, key), inner_.SaveBool(key, value);
    }
    bool SaveInt(std::string_view key, std::int32_t value) override {
        return Note(saves, key), inner_.SaveInt(key, value);
    }
    bool SaveString(std::string_view key, std::string_view value) override {
        return Note(saves, key), inner_.SaveString(key, value);
    }
    bool SaveDateTime(std::string_view key, const engine::LocalDateTime& value) override {
        return Note(saves, key), inner_.SaveDateTime(key, value);
    }
    bool SaveIntList(std::string_view key, const std::vector<std::int32_t>& value) override {
        return Note(saves, key), inner_.SaveIntList(key, value);
    }
    bool SaveJson(std::string_view key, nlohmann::ordered_json document) override;

  private:
    static void Note(std::vector<std::string>& list, std::string_view key) { list.emplace_back(key); }
    services::SaveStore& inner_;
};

// The wall clock the world, the remote-configuration service and the event log read.
struct ManualClock {
    std::shared_ptr<std::chrono::system_clock::time_point> now =
        std::make_shared<std::chrono::system_clock::time_point>(
            std::chrono::sys_days{std::chrono::year{2024} / 2 / 1} + std::chrono::hours(9));
    std::function<std::chrono::system_clock::time_point()> Function() const {
        return [now = now] { return *now; };
    }
    void Advance(std::chrono::seconds by) const { *now += by; }
};

// Drains `queue` until `done` holds, or the guard runs out (a broken test must not hang; nothing
// is asserted about how long it took).
inline bool DrainUntil(engine::MainThreadQueue& queue, const std::function<bool()>& done) {
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > guard) return false;
        if (queue.Drain() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// One run of the game's service layer: a world on the test's clock, the save store in the data
// dir (in Devices()), the real HTTP client and the stand-ins (in Vendors()). Destroying it ends the
// run; a new one on the same dir is the next start.
class GameRun {
  public:
    GameRun(const std::filesystem::path& data_dir, services::StandInVendorSettings settings,
            const ManualClock& clock) {
        world = std::make_unique<engine::World>(&queue);
        world->MakeCurrent();
        world->GetTime().SetWallClock(clock.Function());
        world->GetTime().SetUtcOffset(std::chrono::minutes(0));
        store = std::make_unique<services::SqliteSaveStore>(data_dir / "save.db");
        services::HttpOptions options;
        options.connect_timeout = std::chrono::milliseconds(2000);
        options.total_timeout = std::chrono::milliseconds(5000);
        http = std::make_unique<services::CurlHttpClient>(options, queue);
        settings.data_dir = data_dir;
        settings.clock = clock.Function();
        vendors = std::make_unique<services::StandInVendors>(std::move(settings), *http, queue);
        vendors->Install();
        services::Devices().save_store = store.get();
    }
    ~GameRun() {
        world.reset();
        vendors.reset();
        http.reset();
        queue.Drain();
        services::Vendors() = {};
        services::Devices().save_store = nullptr;
    }
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    void Frame(double seconds = 0.1) { world->Step(seconds); }

    // Runs frames until `done` holds; false when the guard ran out.
    bool FramesUntil(const std::function<bool()>& done) {
        const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > guard) return false;
            Frame(0.01);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    engine::MainThreadQueue queue;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<services::SqliteSaveStore> store;
    std::unique_ptr<services::CurlHttpClient> http;
    std::unique_ptr<services::StandInVendors> vendors;
};

}  // namespace analytics_test
