/*
 * Passes named events, with or without text parameters, and user properties to the analytics
 * service. The logging methods go through one of the two Send overloads into Guarded, while
 * SetUserproperties calls Guarded directly; the service is looked up again on every call, so none
 * is kept here. While enabled, the component also listens for FirebaseManager::OnInitDone, and its
 * handler works out the player's level and play-day figures from the save store and sets them as
 * user properties.
 */
#include "analytics/AnalyticsManager.h"

#include "analytics/AnalyticsEvent.h"
#include "analytics/FirebaseManager.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/services/device_services.h"
#include "platform/services/save_store.h"
#include "platform/services/vendors/analytics_service.h"
#include "platform/services/vendors/vendor_services.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <vector>

using engine::Log;

AnalyticsManager* AnalyticsManager::Instance = nullptr;

namespace {

using Parameters = std::vector<services::EventParameter>;

services::EventParameter Text(const char* name, const std::string& value) {
    return {name, value};
}

// Runs one call into the analytics service; whatever it throws ends here as an error line.
template <class Call>
void Guarded(std::string_view what, Call call) {
    // The lookup and the call are both inside the try, so a throw from either ends as a log line.
    try {
        services::AnalyticsService* service = services::Vendors().analytics;
        if (!service) {
            // The flag belongs to one instantiation of this template, and each lambda passed in
            // has its own type. The message can therefore appear once for each calling function,
            // naming the first call dropped there.
            static bool told = false;
            if (!told)
                Log::Error(
                    "Analytics: no analytics service; events are dropped (first: " + std::string(what) + ")");
            told = true;
            return;
        }
        call(*service);
    } catch (const std::exception& error) {
        Log::Error("Analytics: " + std::string(what) + " failed: " + error.what());
    } catch (...) {
        Log::Error("Analytics: " + std::string(what) + " failed");
    }
}

void Send(const std::string& name) {
    Guarded(name, [&](services::AnalyticsService& service) { service.LogEvent(name); });
}

// Capturing by reference is enough because Guarded runs the lambda before it returns.
void Send(const std::string& name, const Parameters& parameters) {
    Guarded(name, [&](services::AnalyticsService& service) { service.LogEvent(name, parameters); });
}

// Seconds of a local date-time on one continuous count, for whole-day differences.
double SecondsOf(const engine::LocalDateTime& time) {
    using namespace std::chrono;
    // local_days carries no time zone, so a daylight-saving change between two dates does not
    // alter the count.
    const local_days date{year{time.year} / month{static_cast<unsigned>(time.month)} /
                          day{static_cast<unsigned>(time.day)}};
    const auto instant = date + hours{time.hour} + minutes{time.minute} + seconds{time.second};
    return duration<double>(instant.time_since_epoch()).count();
}

}  // namespace

void AnalyticsManager::Awake() {
    Instance = this;
}

// A newer component may have taken over Instance in its own Awake; the check keeps this one from
// clearing it.
void AnalyticsManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void AnalyticsManager::OnEnable() {
    FirebaseManager::OnInitDone.Add(this, &AnalyticsManager::OnInitDone);
}

// OnInitDone is static and outlives the component, so this must mirror the Add in OnEnable
// exactly.
void AnalyticsManager::OnDisable() {
    FirebaseManager::OnInitDone.Remove(this, &AnalyticsManager::OnInitDone);
}

void AnalyticsManager::OnInitDone() {
    services::SaveStore* store = services::Devices().save_store;
    if (!store) {
        Log::Error("Analytics: no save store; the user properties are not set");
        return;
    }
    const engine::LocalDateTime now = GetWorld().GetTime().LocalNow();

    // The load has to come before the save: the other way round last_play would equal now and no
    // change of day would be seen. With nothing stored, now stands in for the missing time.
    const engine::LocalDateTime last_play = store->LoadDateTime("lastTimePlay", now);
    store->SaveDateTime("lastTimePlay", now);
    const engine::LocalDateTime first_play = store->LoadDateTime("firstTimePlay", now);

    // Only the day of the month is compared, as the property has always been counted.
    std::int64_t days_played = 1;
    if (last_play.day != now.day) {
        days_played = services::NextCount(store->LoadInt("days_played", 1));
        store->SaveInt("days_played", static_cast<std::int32_t>(days_played));
    }

    std::int64_t retention = 0;
    if (first_play.day != now.day) {
        // Counts whole 24-hour spans, not calendar days. From the 10th at 18:00 to the 12th at
        // 09:00 is 140400 seconds, or 1.625 days, giving 1; from 23:00 to 01:00 the next day gives
        // 0. If the clock was set back to an earlier day, floor makes the result negative.
        const float elapsed_days = static_cast<float>((SecondsOf(now) - SecondsOf(first_play)) / 86400.0);
        retention = static_cast<std::int64_t>(std::floor(elapsed_days));
    }

    // Widened before adding 1, so the largest stored int cannot overflow. With nothing stored the
    // level is 1.
    const std::int64_t level = static_cast<std::int64_t>(store->LoadInt("high_level", 0)) + 1;

    // Each property is guarded separately, so a failure in one does not stop those after it.
    SetUserproperties("level", std::to_string(level));
    SetUserproperties("retent_type", std::to_string(retention));
    SetUserproperties("days_played", std::to_string(days_played));
}

void AnalyticsManager::LogEvent(const std::string& eventName) {
    Send(eventName);
}

void AnalyticsManager::LogAdsEvent(const std::string& eventName, const std::string& placement,
                                   const std::string& error) {
    // With a placement both parameters are sent, so error may go out as an empty string.
    if (!placement.empty()) {
        Send(eventName, {Text("placement", placement), Text("error", error)});
    } else if (error.empty()) {
        Send(eventName, {Text("placement", placement)});
    } else {
        Send(eventName);
    }
}

void AnalyticsManager::SetUserproperties(const std::string& nameP, const std::string& valP) {
    // Logged before the service is looked up, so the line appears even when the property cannot be
    // set.
    Log::Info("SetUserproperties:" + nameP + "-" + valP);
    Guarded("the user property " + nameP,
            [&](services::AnalyticsService& service) { service.SetUserProperty(nameP, valP); });
}

void AnalyticsManager::LogLevelStartEvent(const std::string& level) {
    Send(AnalyticsEvent::LEVEL_START, {Text("level", level)});
}

void AnalyticsManager::LogLevelStartNoParamEvent() {
    Send(AnalyticsEvent::LEVEL_START);
}

void AnalyticsManager::LogLevelCompleteEvent(const std::string& level) {
    Send(AnalyticsEvent::LEVEL_COMPLETE, {Text("level", level)});
}

void AnalyticsManager::LogLevelCompleteNoParamEvent() {
    Send(AnalyticsEvent::LEVEL_COMPLETE);
}

void AnalyticsManager::LogLevelFailEvent(const std::string& level, const std::string& failCount) {
    Send(AnalyticsEvent::LEVEL_FAIL, {Text("level", level), Text("failcount", failCount)});
}

void AnalyticsManager::LogLevelFailNoParamEvent() {
    Send(AnalyticsEvent::LEVEL_FAIL);
}

void AnalyticsManager::LogEarnVirtualCurrencyEvent(const std::string& virtualCurrencyName,
                                                   const std::string& value, const std::string& source) {
    Send(AnalyticsEvent::EARN_VIRTUAL_CURRENCY,
         {Text("virtualCurrencyName", virtualCurrencyName), Text("value", value), Text("source", source)});
}

void AnalyticsManager::LogSpendVirtualCurrencyEvent(const std::string& virtualCurrencyName,
                                                    const std::string& value, const std::string& item_name) {
    Send(AnalyticsEvent::SPEND_VIRTUAL_CURRENCY, {Text("virtualCurrencyName", virtualCurrencyName),
                                                  Text("value", value), Text("item_name", item_name)});
}

// The suffix joins the name without a separator, so "3" sends the event "check_point3" with no
// parameters.
void AnalyticsManager::LogEventCheckPoint(const std::string& checkPoint) {
    Send("check_point" + checkPoint);
}
