#pragma once

#include "platform/engine/component.h"

#include <string>

// Entry point of the game's analytics events, and of the three user properties set when the
// analytics platform becomes ready. The operations are static so any screen may log at any time,
// before the services object exists too; none of them ever lets an exception reach its caller.
class AnalyticsManager : public engine::Behaviour<AnalyticsManager> {
  public:
    static AnalyticsManager* Instance;

    static void LogEvent(const std::string& eventName);
    static void LogAdsEvent(const std::string& eventName, const std::string& placement,
                            const std::string& error);
    static void SetUserproperties(const std::string& nameP, const std::string& valP);
    static void LogLevelStartEvent(const std::string& level);
    static void LogLevelStartNoParamEvent();
    static void LogLevelCompleteEvent(const std::string& level);
    static void LogLevelCompleteNoParamEvent();
    static void LogLevelFailEvent(const std::string& level, const std::string& failCount);
    static void LogLevelFailNoParamEvent();
    static void LogEarnVirtualCurrencyEvent(const std::string& virtualCurrencyName, const std::string& value,
                                            const std::string& source);
    static void LogSpendVirtualCurrencyEvent(const std::string& virtualCurrencyName, const std::string& value,
                                             const std::string& item_name);
    static void LogEventCheckPoint(const std::string& checkPoint);

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void OnInitDone();
};
