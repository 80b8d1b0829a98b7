// The picture server answering an ordinary request while others load it, on loopback, bounded in
// count and time:
// GetWhileSlowClientsDrip: 200 connections each sending a request one byte a second (for at most a
//   few seconds, inside the request deadline); the time of a normal GET /config meanwhile.
// GetWhileLargeBatchesArrive: 14 clients posting 4 MiB /collect batches of small objects over and
//   over; the time of a normal GET /config meanwhile.
// Each iteration is one GET (manual time); max_ms is the slowest of them.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/log.h"
#include "server/picture_server.h"
#include "tests/support/temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;

std::unique_ptr<services::PictureServer> StartServer(const std::filesystem::path& dir) {
    services::PictureServerOptions options;
    options.port = 0;
    options.pairs_file = MIXMERGE_PAIRS_FIXTURE;
    options.collect_file = dir / "collected.jsonl";
    auto server = std::make_unique<services::PictureServer>(options);
    if (!server->Start()) return nullptr;
    return server;
}

int Connect(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Times GET /config on fresh connections, one every `spacing`, as the benchmark's iterations.
void TimeGets(benchmark::State& state, int port, std::chrono::milliseconds spacing) {
    double slowest = 0;
    for (auto _ : state) {
        httplib::Client client("127.0.0.1", port);
        client.set_read_timeout(30, 0);
        const Clock::time_point start = Clock::now();
        const auto result = client.Get("/config");
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (!result || result->status != 200) {
            state.SkipWithError("GET /config was not answered");
            break;
        }
        state.SetIterationTime(seconds);
        slowest = std::max(slowest, seconds);
        std::this_thread::sleep_for(spacing);
    }
    state.counters["max_ms"] = slowest * 1000;
}

void GetWhileSlowClientsDrip(benchmark::State& state) {
    engine::LogCapture quiet;
    const test_support::TempDir dir("bench-server");
    auto server = StartServer(dir.path());
    if (!server) {
        state.SkipWithError("no server");
        return;
    }
    std::vector<int> slow;
    for (int i = 0; i < 200; ++i) {
        const int fd = Connect(server->Port());
        if (fd >= 0) slow.push_back(fd);
    }
    std::atomic<bool> done{false};
    std::thread drip([&] {
        const std::string request = "GET /config HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: yes\r\n\r\n";
        for (std::size_t at = 0; at < request.size() && !done; ++at) {
            for (const int fd : slow) send(fd, request.data() + at, 1, MSG_NOSIGNAL);
            for (int tick = 0; tick < 10 && !done; ++tick) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // every slow client has begun
    TimeGets(state, server->Port(), std::chrono::milliseconds(100));
    done = true;
    drip.join();
    for (const int fd : slow) close(fd);
    state.counters["slow_clients"] = static_cast<double>(slow.size());
}
BENCHMARK(GetWhileSlowClientsDrip)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

void GetWhileLargeBatchesArrive(benchmark::State& state) {
    engine::LogCapture quiet;
    const test_support::TempDir dir("bench-server");
    auto server = StartServer(dir.path());
    if (!server) {
        state.SkipWithError("no server");
        return;
    }
    std::string batch = "[";
    for (int i = 0; batch.size() < 4 * 1024 * 1024 - 64; ++i) batch += (i ? ",{\"e\":" : "{\"e\":") + std::to_string(i % 10) + "}";
    batch += "]";
    std::atomic<bool> done{false};
    std::atomic<int> posted{0};
    std::vector<std::thread> posters;
    for (int i = 0; i < 14; ++i) {
        posters.emplace_back([&] {
            httplib::Client client("127.0.0.1", server->Port());
            client.set_read_timeout(60, 0);
            client.set_write_timeout(60, 0);
            while (!done) {
                const auto result = client.Post("/collect", batch, "application/json");
                if (result && result->status == 204) ++posted;
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    TimeGets(state, server->Port(), std::chrono::milliseconds(100));
    done = true;
    for (std::thread& poster : posters) poster.join();
    state.counters["batches_taken"] = posted.load();
}
BENCHMARK(GetWhileLargeBatchesArrive)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
