#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace services {

class EventLog;

struct EventParameter {
    std::string name;
    std::variant<std::string, double> value;
};

// The analytics service as the game uses it. Implementations may throw, as vendor SDKs do;
// callers are expected to catch.
class AnalyticsService {
  public:
    virtual ~AnalyticsService() = default;

    virtual void LogEvent(std::string_view name) = 0;
    // Parameters keep the order given.
    virtual void LogEvent(std::string_view name, const std::vector<EventParameter>& parameters) = 0;
    virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
};

// Stand-in: every event and property becomes a row of the shared event log. Names are kept as
// given, spaces and punctuation included: the log shows what the game asked for.
class StandInAnalyticsService final : public AnalyticsService {
  public:
    explicit StandInAnalyticsService(EventLog& log) : log_(log) {}

    void LogEvent(std::string_view name) override;
    void LogEvent(std::string_view name, const std::vector<EventParameter>& parameters) override;
    void SetUserProperty(std::string_view name, std::string_view value) override;

  private:
    EventLog& log_;
};

}  // namespace services
