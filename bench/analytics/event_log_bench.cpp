// What one analytics event costs the frame that logs it: a row in the local table, no network.

#include <benchmark/benchmark.h>

#include "analytics/AnalyticsManager.h"
#include "platform/services/vendors/analytics_service.h"
#include "platform/services/vendors/event_log.h"
#include "platform/services/vendors/vendor_services.h"
#include "tests/support/temp_dir.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace {

services::EventLog::Settings Offline(const std::filesystem::path& dir) {
    services::EventLog::Settings settings;
    settings.file = dir / "events.db";
    settings.keep_unsent = 1 << 30;  // measure appends, not the offline cap
    return settings;
}

void BM_EventLogAppend(benchmark::State& state) {
    const test_support::TempDir dir("bench");
    {
        services::EventLog log(Offline(dir.path()), nullptr);
        const nlohmann::ordered_json params = {{"placement", ""}};
        for (auto _ : state) log.Append("analytics", "event", "inters_call_show", params);
    }
}
BENCHMARK(BM_EventLogAppend);

// A busy frame: three events, then the end-of-frame pump writes them in one transaction.
void BM_FrameWithThreeEvents(benchmark::State& state) {
    const test_support::TempDir dir("bench");
    {
        services::EventLog log(Offline(dir.path()), nullptr);
        const nlohmann::ordered_json params = {{"placement", ""}};
        for (auto _ : state) {
            log.Append("analytics", "event", "inters_call_show", params);
            log.Append("attribution", "event", "af_inters_call_show", nlohmann::ordered_json::object());
            log.Append("analytics", "event", "level_3", nlohmann::ordered_json::object());
            log.Pump();
        }
    }
}
BENCHMARK(BM_FrameWithThreeEvents);

// The whole road of a game call: parameter rules, the guarded call, the stand-in, the table.
void BM_LogAdsEvent(benchmark::State& state) {
    const test_support::TempDir dir("bench");
    {
        services::EventLog log(Offline(dir.path()), nullptr);
        services::StandInAnalyticsService analytics(log);
        services::Vendors().analytics = &analytics;
        for (auto _ : state) AnalyticsManager::LogAdsEvent("inters_call_show", "", "");
        services::Vendors().analytics = nullptr;
    }
}
BENCHMARK(BM_LogAdsEvent);

}  // namespace
