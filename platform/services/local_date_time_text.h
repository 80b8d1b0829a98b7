#pragma once

#include "platform/engine/time.h"

#include <optional>
#include <string>
#include <string_view>

namespace services {

// "2024-02-01T18:00:00": how local date-times are written to disk. No zone: the value means the
// player's wall clock, as the game read it.
std::string FormatLocalDateTime(const engine::LocalDateTime& value);

// Strict reading of the form above; nullopt for anything else or an impossible date.
// The weekday is recomputed from the date.
std::optional<engine::LocalDateTime> ParseLocalDateTime(std::string_view text);

bool IsValidLocalDateTime(const engine::LocalDateTime& value);

// 0 Sunday .. 6 Saturday.
int DayOfWeek(int year, int month, int day);

}  // namespace services
