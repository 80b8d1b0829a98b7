#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace engine {

// Calendar fields of a local date-time (what "today" and "day of the month" mean to the player).
struct LocalDateTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int day_of_week = 4;  // 0 Sunday .. 6 Saturday
};

// The frame clocks plus the wall clocks. The frame loop advances it once per frame with the real
// elapsed time; tests advance it by exact amounts and inject the wall clock.
class Time {
  public:
    using WallClock = std::function<std::chrono::system_clock::time_point()>;

    Time();

    // Starts a new frame that lasted `unscaled_delta` seconds of real time.
    void Advance(double unscaled_delta);

    // Game clock: scaled by the time scale; stands still while the scale is 0.
    double GameTime() const { return game_time_; }
    float DeltaTime() const { return delta_time_; }
    // Real-time clock since start, ignoring the time scale.
    double UnscaledTime() const { return unscaled_time_; }
    float UnscaledDeltaTime() const { return unscaled_delta_time_; }
    std::uint64_t FrameCount() const { return frame_count_; }

    float TimeScale() const { return time_scale_; }
    void SetTimeScale(float scale) { time_scale_ = scale < 0 ? 0 : scale; }

    // A single frame never advances the game clock by more than this (a long stall, a debugger
    // break); the unscaled clock still advances by the full amount.
    double MaximumDeltaTime() const { return maximum_delta_time_; }
    void SetMaximumDeltaTime(double seconds) { maximum_delta_time_ = seconds; }

    std::chrono::system_clock::time_point UtcNow() const { return wall_clock_(); }
    LocalDateTime LocalNow() const { return ToLocal(UtcNow()); }
    LocalDateTime ToLocal(std::chrono::system_clock::time_point instant) const;
    // The instant a local date-time names, in the same zone ToLocal uses (the weekday is ignored;
    // a day past the month's end rolls into the next month). A time skipped or repeated by a
    // daylight-saving change resolves as the system's mktime resolves it.
    std::chrono::system_clock::time_point FromLocal(const LocalDateTime& local) const;

    // Replaces the wall clock (tests); an empty function restores the system clock.
    void SetWallClock(WallClock clock);
    // Fixes the local offset from UTC (tests); without it the system's time zone applies.
    void SetUtcOffset(std::chrono::minutes offset);
    void ClearUtcOffset() { has_fixed_offset_ = false; }

  private:
    double game_time_ = 0;
    double unscaled_time_ = 0;
    float delta_time_ = 0;
    float unscaled_delta_time_ = 0;
    float time_scale_ = 1;
    double maximum_delta_time_ = 1.0 / 3.0;
    std::uint64_t frame_count_ = 0;
    WallClock wall_clock_;
    bool has_fixed_offset_ = false;
    std::chrono::minutes fixed_offset_{0};
};

}  // namespace engine
