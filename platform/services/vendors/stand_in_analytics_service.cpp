/*
 * Turns analytics calls into rows of the shared event log: each call becomes one Append under
 * "analytics", with its parameters or property value packed into a JSON object.
 */
#include "platform/services/vendors/analytics_service.h"

#include "platform/services/vendors/event_log.h"

#include <nlohmann/json.hpp>

namespace services {

void StandInAnalyticsService::LogEvent(std::string_view name) {
    log_.Append("analytics", "event", name, nlohmann::ordered_json::object());
}

void StandInAnalyticsService::LogEvent(std::string_view name, const std::vector<EventParameter>& parameters) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // Values are assigned by key, so a repeated parameter name keeps its first position but ends
    // with the last value.
    for (const EventParameter& parameter : parameters) {
        if (const auto* text = std::get_if<std::string>(&parameter.value)) {
            params[parameter.name] = *text;
        } else {
            params[parameter.name] = std::get<double>(parameter.value);
        }
    }
    log_.Append("analytics", "event", name, params);
}

void StandInAnalyticsService::SetUserProperty(std::string_view name, std::string_view value) {
    log_.Append("analytics", "user_property", name, nlohmann::ordered_json{{"value", std::string(value)}});
}

}  // namespace services
