/*
 * Converts local date-times to and from a fixed 19-character text, and computes weekdays. Parsing
 * checks the separators, reads the digits, validates the ranges and the calendar, and only then
 * derives the weekday. Formatting writes the fields as they are, without validating them.
 */
#include "platform/services/local_date_time_text.h"

#include <chrono>
#include <cstdio>

namespace services {
namespace {

// Accepts digits only, so signs and spaces are refused. out is written only on success.
bool ReadNumber(std::string_view text, std::size_t offset, std::size_t digits, int& out) {
    if (offset + digits > text.size()) return false;
    int value = 0;
    for (std::size_t i = offset; i < offset + digits; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    out = value;
    return true;
}

}  // namespace

// Expects a date that has already been validated. 2024-02-01 is a Thursday and gives 4.
int DayOfWeek(int year, int month, int day) {
    using namespace std::chrono;
    const sys_days date =
        year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                       std::chrono::day{static_cast<unsigned>(day)}};
    return static_cast<int>(weekday{date}.c_encoding());
}

bool IsValidLocalDateTime(const engine::LocalDateTime& value) {
    if (value.year < 1 || value.year > 9999) return false;
    if (value.month < 1 || value.month > 12) return false;
    // date.ok() knows month lengths and leap years: 2023-02-29 fails and 2024-02-29 passes. A day
    // below 1 becomes 0 first, because a negative one would wrap in the unsigned cast.
    const std::chrono::year_month_day date{
        std::chrono::year{value.year}, std::chrono::month{static_cast<unsigned>(value.month)},
        std::chrono::day{static_cast<unsigned>(value.day < 1 ? 0 : value.day)}};
    if (value.day < 1 || !date.ok()) return false;
    return value.hour >= 0 && value.hour < 24 && value.minute >= 0 && value.minute < 60 &&
           value.second >= 0 && value.second < 60;
}

std::string FormatLocalDateTime(const engine::LocalDateTime& value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%04d-%02d-%02dT%02d:%02d:%02d", value.year, value.month, value.day,
                  value.hour, value.minute, value.second);
    return text;
}

std::optional<engine::LocalDateTime> ParseLocalDateTime(std::string_view text) {
    // The length is tested first, which keeps the fixed indexes after it within the text.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':') {
        return std::nullopt;
    }
    engine::LocalDateTime value;
    if (!ReadNumber(text, 0, 4, value.year) || !ReadNumber(text, 5, 2, value.month) ||
        !ReadNumber(text, 8, 2, value.day) || !ReadNumber(text, 11, 2, value.hour) ||
        !ReadNumber(text, 14, 2, value.minute) || !ReadNumber(text, 17, 2, value.second)) {
        return std::nullopt;
    }
    if (!IsValidLocalDateTime(value)) return std::nullopt;
    value.day_of_week = DayOfWeek(value.year, value.month, value.day);
    return value;
}

}  // namespace services
