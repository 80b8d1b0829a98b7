// What one analytics event costs the frame that logs it: a row in the local table, no network.

#include <benchmark/benchmark.h>

#include "analytics/AnalyticsManager.h"
#include "platform/services/vendors/analytics_service.h"
#include "platform/services/vendors/event_log.h"
#include "platform/services/vendors/vendor_services.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::filesystem::path FreshDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "mixmerge-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
}

services::EventLog::Settings Offline(const std::filesystem::path& dir) {
    services::EventLog::Settings settings;
    settings.file = dir / "events.db";
    settings.keep_unsent = 1 << 30;  // measure appends, not the offline cap
    return settings;
}

void BM_EventLogAppend(benchmark::State& state) {
    const std::filesystem::path dir = FreshDir();
    {
        services::EventLog log(Offline(dir), nullptr);
        const nlohmann::ordered_json params = {{"placement", ""}};
        for (auto _ : state) log.Append("analytics", "event", "inters_call_show", params);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_EventLogAppend);

// A busy frame: three events, then the end-of-frame pump writes them in one transaction.
void BM_FrameWithThreeEvents(benchmark::State& state) {
    const std::filesystem::path dir = FreshDir();
    {
        services::EventLog log(Offline(dir), nullptr);
        const nlohmann::ordered_json params = {{"placement", ""}};
        for (auto _ : state) {
            log.Append("analytics", "event", "inters_call_show", params);
            log.Append("attribution", "event", "af_inters_call_show", nlohmann::ordered_json::object());
            log.Append("analytics", "event", "level_3", nlohmann::ordered_json::object());
            log.Pump();
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FrameWithThreeEvents);

// The whole road of a game call: parameter rules, the guarded call, the stand-in, the table.
void BM_LogAdsEvent(benchmark::State& state) {
    const std::filesystem::path dir = FreshDir();
    {
        services::EventLog log(Offline(dir), nullptr);
        services::StandInAnalyticsService analytics(log);
        services::Vendors().analytics = &analytics;
        for (auto _ : state) AnalyticsManager::LogAdsEvent("inters_call_show", "", "");
        services::Vendors().analytics = nullptr;
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LogAdsEvent);

}  // namespace
