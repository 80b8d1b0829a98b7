// What a large remote configuration costs the frame: a 1.2 MB document of 100,000 values served
// on loopback, fetched and activated as the game does; the document is read on the transfer
// thread, so the main thread only drains completions. Each iteration is one fetch and activation;
// the time is the main thread's longest single drain (what one frame would be held), the label
// the whole fetch.
#include <benchmark/benchmark.h>

#include "platform/engine/log.h"
#include "platform/engine/main_thread.h"
#include "platform/services/curl_http_client.h"
#include "platform/services/vendors/http_remote_config_service.h"
#include "server/picture_server.h"
#include "tests/support/temp_dir.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

void LargeConfigurationMainThreadShare(benchmark::State& state) {
    engine::LogCapture quiet;
    const test_support::TempDir dir("bench-config");
    {
        std::ofstream config(dir / "config.json");
        config << "{\"parameters\": {";
        for (int i = 0; i < 100000; ++i) config << "\"key_" << i << "\": " << i << ", ";
        config << "\"level_show_rate\": 3}}";
    }
    services::PictureServerOptions options;
    options.port = 0;
    options.pairs_file = MIXMERGE_PAIRS_FIXTURE;
    options.config_file = dir / "config.json";
    options.collect_file = dir / "collected.jsonl";
    services::PictureServer server(options);
    if (!server.Start()) {
        state.SkipWithError("no server");
        return;
    }
    engine::MainThreadQueue queue;
    services::CurlHttpClient http(services::HttpOptions{}, queue);
    services::HttpRemoteConfigService::Settings settings;
    settings.config_url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/config";
    settings.max_fetches_per_window = 1000000;
    services::HttpRemoteConfigService config(settings, http, queue);
    double whole = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        std::optional<services::FetchOutcome> outcome;
        config.FetchAsync(std::chrono::seconds(0), [&](services::FetchOutcome result) { outcome = result; });
        double longest = 0;
        bool activated = false;
        while (!activated) {
            const Clock::time_point drain = Clock::now();
            queue.Drain();
            if (outcome && !activated) {
                config.ActivateAsync();
                activated = true;
            }
            longest = std::max(longest, std::chrono::duration<double>(Clock::now() - drain).count());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        whole = std::chrono::duration<double>(Clock::now() - start).count();
        if (*outcome != services::FetchOutcome::Completed || config.GetValue("key_99999").StringValue() != "99999") {
            state.SkipWithError("the configuration did not arrive");
            break;
        }
        state.SetIterationTime(longest);
    }
    state.counters["whole_fetch_ms"] = whole * 1000;
}
BENCHMARK(LargeConfigurationMainThreadShare)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
