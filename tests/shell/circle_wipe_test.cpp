// The circle wipe: closes, runs its action under full cover, opens and hides, on real time.
#include <gtest/gtest.h>

#include "platform/engine/game_object.h"
#include "platform/engine/ui/hole_cover.h"
#include "platform/engine/world.h"
#include "shell/LooneyToonsScript.h"
#include "kit/Theme.h"
#include "kit/LookKit.h"
#include "tests/support/harness.h"

namespace {

class CircleWipe : public testing::Test {
  protected:
    CircleWipe() {
        engine::GameObject* screen = kit::MakeScreen("Screen");
        wipe_ = MakeCircleWipe(screen);
        harness_.Step();
    }
    float Width() const { return wipe_->CurrentWidth(); }
    bool Shown() const { return wipe_->Owner().ActiveSelf(); }

    // Members are constructed before the constructor body runs, so the harness already exists when
    // the body creates the screen and the wipe.
    engine::Harness harness_;
    LooneyToonsScript* wipe_ = nullptr;
};

TEST_F(CircleWipe, ClosesRunsTheActionOnceUnderFullCoverOpensAndHidesEvenWithTheGamePaused) {
    EXPECT_FALSE(Shown());
    // Scaled time stands still from here on, so the iris can move only if the wipe runs on real
    // time.
    harness_.GetWorld().GetTime().SetTimeScale(0);
    int ran = 0;
    // No real width is negative, so the later comparison with 0 also proves that the action set
    // this value.
    float width_when_run = -1;
    wipe_->Show([&] {
        ++ran;
        width_when_run = Width();
    });
    EXPECT_TRUE(Shown());
    harness_.Wait(0.5);
    EXPECT_GT(Width(), 0);
    EXPECT_LT(Width(), theme::kWipeOpenWidth * 0.5f) << "sine-out closes fast at first";
    const engine::HoleCover* cover = wipe_->cover.Get();
    EXPECT_FLOAT_EQ(cover->Hole().size.x, Width()) << "the hole is the iris rect's width";

    // 1.05 seconds have now passed since Show, enough to close and run the action; the next wait
    // brings the total to 2.1 and covers the opening.
    harness_.Wait(0.55);
    EXPECT_EQ(ran, 1);
    EXPECT_FLOAT_EQ(width_when_run, 0);
    harness_.Wait(1.05);
    EXPECT_EQ(ran, 1);
    EXPECT_FLOAT_EQ(wipe_->OpenWidth(), theme::kWipeOpenWidth);
    EXPECT_FLOAT_EQ(Width(), theme::kWipeOpenWidth);
    EXPECT_FALSE(Shown()) << "the wipe hides itself once open";
}

TEST_F(CircleWipe, AShowWhileOpeningClosesAgainFromWhereTheIrisIs) {
    int first = 0;
    int second = 0;
    wipe_->Show([&] { ++first; });
    harness_.Wait(1.4);  // closed, action run, opening
    ASSERT_EQ(first, 1);
    const float opening = Width();
    ASSERT_GT(opening, 0);
    // Together with the check above, this makes sure the second Show really comes in mid-opening;
    // at either end the test would prove nothing.
    ASSERT_LT(opening, wipe_->OpenWidth());

    wipe_->Show([&] { ++second; });
    harness_.Step();
    // Equality is allowed because a single step may not have moved the iris yet.
    EXPECT_LE(Width(), opening) << "it closes from the present width, not from fully open";
    harness_.Wait(1.1);
    EXPECT_EQ(first, 1) << "the earlier action is not repeated";
    EXPECT_EQ(second, 1);
    harness_.Wait(1.1);
    EXPECT_FALSE(Shown());
}

}  // namespace
