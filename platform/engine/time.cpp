/*
 * Moves a real-time clock and a game clock forward together, and converts between instants and
 * local calendar fields. The clocks add up in double precision, while the deltas of the latest
 * frame are kept as floats. Both conversions use the fixed offset when one is set and the system's
 * time zone otherwise.
 */
#include "platform/engine/time.h"

#include <ctime>

namespace engine {

Time::Time() : wall_clock_([] { return std::chrono::system_clock::now(); }) {}

void Time::Advance(double unscaled_delta) {
    // A negative step counts as zero, so the real-time clock cannot run backwards; the frame is
    // still counted.
    if (unscaled_delta < 0) unscaled_delta = 0;
    ++frame_count_;
    unscaled_delta_time_ = static_cast<float>(unscaled_delta);
    unscaled_time_ += unscaled_delta;
    // The cap comes before the scale: with the default cap of 1/3 s, a 2 s stall at scale 0.5
    // moves the game clock by about 0.167 s.
    double capped = unscaled_delta > maximum_delta_time_ ? maximum_delta_time_ : unscaled_delta;
    double scaled = capped * time_scale_;
    delta_time_ = static_cast<float>(scaled);
    game_time_ += scaled;
}

void Time::SetWallClock(WallClock clock) {
    wall_clock_ = clock ? std::move(clock) : WallClock([] { return std::chrono::system_clock::now(); });
}

void Time::SetUtcOffset(std::chrono::minutes offset) {
    has_fixed_offset_ = true;
    fixed_offset_ = offset;
}

LocalDateTime Time::ToLocal(std::chrono::system_clock::time_point instant) const {
    std::tm fields{};
    if (has_fixed_offset_) {
        std::time_t shifted = std::chrono::system_clock::to_time_t(instant + fixed_offset_);
        gmtime_r(&shifted, &fields);
    } else {
        std::time_t raw = std::chrono::system_clock::to_time_t(instant);
        localtime_r(&raw, &fields);
    }
    return {fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday, fields.tm_hour,
            fields.tm_min,         fields.tm_sec,     fields.tm_wday};
}

std::chrono::system_clock::time_point Time::FromLocal(const LocalDateTime& local) const {
    using namespace std::chrono;
    if (has_fixed_offset_) {
        const year_month_day date{year{local.year}, month{static_cast<unsigned>(local.month)},
                                  day{static_cast<unsigned>(local.day)}};
        // sys_days counts on from the first of the month, so 31 April comes out as 1 May.
        const sys_seconds civil = sys_days{date} + hours{local.hour} + minutes{local.minute} + seconds{local.second};
        return system_clock::time_point(civil - fixed_offset_);
    }
    std::tm fields{};
    fields.tm_year = local.year - 1900;
    fields.tm_mon = local.month - 1;
    fields.tm_mday = local.day;
    fields.tm_hour = local.hour;
    fields.tm_min = local.minute;
    fields.tm_sec = local.second;
    fields.tm_isdst = -1;  // let the zone say whether daylight saving applies on that day
    return system_clock::from_time_t(std::mktime(&fields));
}

}  // namespace engine
