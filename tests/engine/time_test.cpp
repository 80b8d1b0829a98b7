/*
 * Drives the engine clock by hand, one Advance call per frame, and checks the scaled and unscaled
 * readings it keeps side by side. A fixed wall clock or a fixed offset gives the calendar tests
 * date fields that can be written down in advance; the round trip through the system zone compares
 * instants instead.
 */
#include <gtest/gtest.h>

#include "platform/engine/time.h"

namespace {

TEST(Time, ScaledClockStopsAtScaleZeroWhileUnscaledRuns) {
    engine::Time time;
    time.Advance(0.25);
    time.SetTimeScale(0);
    time.Advance(0.125);
    EXPECT_DOUBLE_EQ(time.GameTime(), 0.25);
    EXPECT_FLOAT_EQ(time.DeltaTime(), 0);
    EXPECT_DOUBLE_EQ(time.UnscaledTime(), 0.375);
    EXPECT_FLOAT_EQ(time.UnscaledDeltaTime(), 0.125f);
    time.SetTimeScale(2);
    time.Advance(0.1);
    // The 0.1 s step counts double at scale 2: 0.25 + 0.2. The stopped frame added nothing here
    // but still counts as a frame below.
    EXPECT_NEAR(time.GameTime(), 0.45, 1e-12);
    EXPECT_EQ(time.FrameCount(), 3u);
}

TEST(Time, LongFrameAdvancesGameClockByAtMostTheCap) {
    engine::Time time;
    time.SetMaximumDeltaTime(0.25);
    time.Advance(10);
    EXPECT_DOUBLE_EQ(time.GameTime(), 0.25);
    EXPECT_DOUBLE_EQ(time.UnscaledTime(), 10);
}

TEST(Time, WallClockIsInjectableAndLocalFieldsFollowTheOffset) {
    engine::Time time;
    // 2026-12-31 23:30:00 UTC, a Thursday.
    auto instant = std::chrono::system_clock::time_point(std::chrono::seconds(1798759800));
    time.SetWallClock([instant] { return instant; });
    EXPECT_EQ(time.UtcNow(), instant);

    time.SetUtcOffset(std::chrono::minutes(60));
    engine::LocalDateTime local = time.LocalNow();
    EXPECT_EQ(local.year, 2027);
    EXPECT_EQ(local.month, 1);
    EXPECT_EQ(local.day, 1);
    EXPECT_EQ(local.hour, 0);
    EXPECT_EQ(local.minute, 30);
    // Thursday 23:30 plus an hour is Friday 00:30, so the weekday rolls over with the year.
    EXPECT_EQ(local.day_of_week, 5);

    time.SetUtcOffset(std::chrono::minutes(-300));
    // Five hours back gives 18:30, still on December 31.
    EXPECT_EQ(time.LocalNow().day, 31);
}

TEST(Time, FromLocalIsTheInverseOfToLocalInAFixedZoneAndTheSystemZone) {
    engine::Time time;
    // 2024-03-03 18:00:00 UTC; checked in both zone modes, a day-overflow date rolling over too.
    const auto instant = std::chrono::system_clock::time_point(std::chrono::seconds(1709488800));
    for (bool fixed : {true, false}) {
        if (fixed) {
            time.SetUtcOffset(std::chrono::minutes(-330));
        } else {
            time.ClearUtcOffset();
        }
        const engine::LocalDateTime local = time.ToLocal(instant);
        EXPECT_EQ(time.FromLocal(local), instant) << (fixed ? "fixed offset" : "system zone");
    }
    time.SetUtcOffset(std::chrono::minutes(0));
    // February 2024 has 29 days: the 31st is March 2.
    EXPECT_EQ(time.ToLocal(time.FromLocal({2024, 2, 31, 12, 0, 0, 0})).day, 2);
}

}  // namespace
