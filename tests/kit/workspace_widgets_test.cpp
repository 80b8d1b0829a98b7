// The play screens' shared workspace widgets: the clear wipe and the idle nudge's bubble.
#include <gtest/gtest.h>

#include "platform/engine/game_object.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "kit/FillWipe.h"
#include "kit/IdleNudge.h"
#include "kit/LookKit.h"
#include "tests/support/harness.h"
#include "tests/support/ui_builder.h"

namespace kit {
namespace {

using engine::Harness;

// A workspace with its wipe: the "Wipe" object holds the filled cover.
struct WipeScreen {
    WipeScreen() {
        GameObject* canvas = engine::MakeCanvas();
        wipe = engine::MakeBox(canvas, "Wipe", {0, 0, 1080, 800});
        cover = engine::ImageOf(engine::MakeImageBox(wipe, "Cover", {0, 0, 1080, 800}));
        cover->SetType(engine::Image::Type::Filled);
        cover->SetFillAmount(0.5f);  // left over from an earlier wipe: it starts from empty anyway
    }
    // Hands over the cover to fill, the clearing to run, and the object to hide at the end. The
    // clearing notes how full the cover is at that moment, which a check made after a later frame
    // could no longer tell.
    void Play() {
        PlayFillWipe(
            *cover,
            [this] {
                ++covered;
                fill_when_covered = cover->FillAmount();
            },
            wipe);
    }
    GameObject* wipe = nullptr;
    engine::Image* cover = nullptr;
    int covered = 0;
    // -1 is no possible fill, so a clearing that never ran cannot pass for one that ran under an
    // empty cover.
    float fill_when_covered = -1;
};

// Follows one wipe through its stages: filling, the clearing at full cover, emptying, and hiding.
TEST(KitFillWipe, CoversRunsTheClearingOnceFullThenUncoversAndHidesItself) {
    Harness harness;
    WipeScreen screen;
    screen.Play();
    // No frame has run yet, so the leftover half fill must be gone as soon as the wipe is started,
    // or it would show for a frame.
    EXPECT_FLOAT_EQ(screen.cover->FillAmount(), 0);
    harness.Wait(kWipeCoverSeconds / 2);
    EXPECT_GT(screen.cover->FillAmount(), 0);
    EXPECT_LT(screen.cover->FillAmount(), 1);
    EXPECT_EQ(screen.covered, 0) << "nothing goes while the workspace still shows";
    // The two halves add up to the cover time; the extra 0.05 s carries the test past the moment
    // of the clearing without reaching the end of the uncovering.
    harness.Wait(kWipeCoverSeconds / 2 + 0.05);
    EXPECT_EQ(screen.covered, 1);
    EXPECT_FLOAT_EQ(screen.fill_when_covered, 1) << "the pieces go under a full cover";
    EXPECT_TRUE(screen.wipe->ActiveSelf());
    harness.Wait(kWipeUncoverSeconds + 0.05);
    EXPECT_FLOAT_EQ(screen.cover->FillAmount(), 0);
    EXPECT_FALSE(screen.wipe->ActiveSelf()) << "the emptied wipe hides itself";
    EXPECT_EQ(screen.covered, 1);
}

// Halfway through, the clearing has not run yet. Once the cover is gone it must not run at all,
// and the wipe object stays active because the sequence no longer reaches the step that hides it.
TEST(KitFillWipe, ACoverDestroyedHalfwayStopsItQuietly) {
    Harness harness;
    WipeScreen screen;
    screen.Play();
    harness.Wait(kWipeCoverSeconds / 2);
    engine::Destroy(&screen.cover->Owner());
    // Longer than the rest of the wipe would have taken, so a callback still pending would have
    // shown itself.
    harness.Wait(kWipeCoverSeconds + kWipeUncoverSeconds);
    EXPECT_EQ(screen.covered, 0);
    EXPECT_TRUE(screen.wipe->ActiveSelf());
}

// A hint button with its balloon and the bubble pointing at it.
struct NudgeScreen {
    // Balloon and bubble both start hidden, so whichever is active later was put there by the
    // nudge.
    NudgeScreen() {
        GameObject* canvas = engine::MakeCanvas();
        GameObject* hint = engine::MakeImageBox(canvas, "Hint", {700, 300, 300, 144});
        balloon = MakeRedBalloon(hint);
        balloon->SetActive(false);
        bubble = MakeButton(canvas, "Bubble", {560, 1400, 480, 110}, "Stuck? Try a hint!", theme::kAlchemy);
        bubble->Owner().SetActive(false);
        // The sequence needs an owner that stays active while the bubble comes and goes.
        owner = engine::ImageOf(engine::MakeImageBox(canvas, "Idle", {0, 0, 10, 10}));
    }
    void Show(double seconds) { engine::StartSequence(owner, ShowNudgeBubble(bubble, balloon, seconds)); }
    engine::Button* bubble = nullptr;
    GameObject* balloon = nullptr;
    engine::Image* owner = nullptr;
};

// The bubble is given 5 s. After one frame and 4.8 s it must still be up, and 0.3 s later, at
// about 5.1 s, the balloon must have taken its place.
TEST(KitIdleNudge, TheBubbleStaysItsTimeAndLeavesTheBalloon) {
    Harness harness;
    NudgeScreen screen;
    screen.Show(5);
    harness.Step();
    EXPECT_TRUE(screen.bubble->Owner().ActiveSelf());
    harness.Wait(4.8);
    EXPECT_TRUE(screen.bubble->Owner().ActiveSelf());
    EXPECT_FALSE(screen.balloon->ActiveSelf());
    harness.Wait(0.3);
    EXPECT_FALSE(screen.bubble->Owner().ActiveSelf());
    EXPECT_TRUE(screen.balloon->ActiveSelf());
}

TEST(KitIdleNudge, ATapOnTheBubbleLeavesTheBalloonAtOnce) {
    Harness harness;
    NudgeScreen screen;
    WireNudgeBubble(*screen.bubble, screen.balloon);
    screen.Show(5);
    // The bubble starts inactive, so a frame has to show it before there is anything to tap.
    harness.Step();
    ASSERT_TRUE(harness.Tap("Canvas/Bubble"));
    harness.Step();
    EXPECT_FALSE(screen.bubble->Owner().ActiveSelf());
    EXPECT_TRUE(screen.balloon->ActiveSelf());
}

// The hint popup takes the bubble away while it is up: the balloon does not come back after it.
TEST(KitIdleNudge, ABubbleHiddenBeforeItsTimeLeavesNoBalloon) {
    Harness harness;
    NudgeScreen screen;
    screen.Show(5);
    harness.Wait(2);
    HideNudge(screen.bubble, screen.balloon);
    // 2 + 3.5 = 5.5 s, past the 5 s the bubble was given: the moment when the balloon would have
    // appeared has gone by.
    harness.Wait(3.5);
    EXPECT_FALSE(screen.bubble->Owner().ActiveSelf());
    EXPECT_FALSE(screen.balloon->ActiveSelf());
}

TEST(KitIdleNudge, TheIdleClockCountsToTheLimitAndNudgesOncePerQuietSpell) {
    // The clock's two values go in as idle and nudged and are changed in place, to the two values
    // ending in after; due is what the call returns.
    struct Case {
        const char* what;
        float idle;
        bool nudged;
        bool may_nudge;
        float idle_after;
        bool nudged_after;
        bool due;
    };
    // With a limit of 10 and steps of 0.5, 9.5 + 0.5 = 10 already counts as reached. After a nudge
    // the clock stands still, at 10.25 and not 10.75. While nudges may not come, time goes back to
    // zero but the mark stays as it was, so the closed gate alone does not earn a second nudge.
    const Case cases[] = {
        {"counting", 5, false, true, 5.5f, false, false},
        {"passing the limit", 9.75f, false, true, 10.25f, true, true},
        {"landing exactly on the limit", 9.5f, false, true, 10, true, true},
        {"already nudged in this spell", 10.25f, true, true, 10.25f, true, false},
        {"held at zero while nudges wait", 9.75f, false, false, 0, false, false},
        {"the gate keeps an earlier nudge's mark", 9.75f, true, false, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Copies, because the call writes to both and the table is constant.
        float idle = c.idle;
        bool nudged = c.nudged;
        EXPECT_EQ(StepIdleClock(idle, nudged, 10, 0.5f, c.may_nudge), c.due);
        EXPECT_FLOAT_EQ(idle, c.idle_after);
        EXPECT_EQ(nudged, c.nudged_after);
    }
}

// Starts past the limit with the nudge already given, the state in which only a touch can bring
// another one.
TEST(KitIdleNudge, ATouchStartsTheQuietSpellOver) {
    Harness harness;
    float idle = 12;
    bool nudged = true;
    harness.Ui().QueuePointerDown({10, 10}, engine::PointerSource::Mouse);
    harness.Step();  // the press is this frame's
    EXPECT_FALSE(StepIdleClock(idle, nudged, 10, 0.5f));
    EXPECT_FALSE(nudged) << "a new nudge may come";
    EXPECT_FLOAT_EQ(idle, 0);
    harness.Ui().QueuePointerUp({10, 10}, engine::PointerSource::Mouse);
    harness.Step();
    // The frame of the release already counts as quiet: 0 + 0.5 = 0.5.
    EXPECT_FALSE(StepIdleClock(idle, nudged, 10, 0.5f));
    EXPECT_FLOAT_EQ(idle, 0.5f) << "the quiet counts again once the press is past";
}

}  // namespace
}  // namespace kit
