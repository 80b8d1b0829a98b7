/*
 * Holds the event names that AnalyticsManager's level and currency methods send, kept in one place
 * so that both variants of an event share one spelling.
 */
#pragma once

#include <string>

// Names of the standard level and currency events.
struct AnalyticsEvent {
    static inline const std::string LEVEL_START = "level_start";
    static inline const std::string LEVEL_COMPLETE = "level_complete";
    static inline const std::string LEVEL_FAIL = "level_fail";
    static inline const std::string EARN_VIRTUAL_CURRENCY = "earn_virtual_currency";
    static inline const std::string SPEND_VIRTUAL_CURRENCY = "spend_virtual_currency";
};
