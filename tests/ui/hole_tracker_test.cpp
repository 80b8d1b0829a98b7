#include <gtest/gtest.h>

#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/hole_cover.h"
#include "platform/engine/ui/hole_tracker.h"
#include "tests/support/harness.h"
#include "tests/support/ui_builder.h"

namespace engine {
namespace {

// Adds nothing of its own; it gives HoleTracker a concrete component type that AddComponent can
// attach.
class Tracker final : public Behaviour<Tracker, HoleTracker> {};

// A full-screen button under a cover whose hole follows a 200 x 100 target.
struct Masked {
    Masked() {
        GameObject* canvas = MakeCanvas();
        // The button is made before the mask, so the mask lies over it and decides which taps get
        // down to it.
        GameObject* back = MakeImageBox(canvas, "Back", {0, 0, 1080, 1920}, Color::White());
        // The listener captures this, so a Masked must stay at its address while taps are being
        // delivered.
        back->AddComponent<Button>()->OnClick().AddListener([this] { ++taps; });
        target = GameObject::Create("Target", canvas);
        target->Transform().Place({0, 0}, {300, 400}, {200, 100});
        GameObject* object = GameObject::Create("Mask", canvas);
        object->Transform().Stretch();
        cover = object->AddComponent<HoleCover>();
        cover->SetColor(Color::Black());
        tracker = object->AddComponent<Tracker>();
        tracker->target_area = target;
        tracker->update_each_frame = true;
        tracker->Play();
    }
    GameObject* target = nullptr;
    HoleCover* cover = nullptr;
    Tracker* tracker = nullptr;
    int taps = 0;
};

TEST(HoleTracker, TouchesPassOnlyWhereTheTargetIsAndTheHoleFollowsIt) {
    HarnessOptions options;
    options.width = 1080;
    options.height = 1920;
    Harness harness(options);
    Masked masked;
    harness.Frames(2);
    // The target's rect: x 200..400, y 350..450 (canvas, y up); the hole's corners are rounded.
    struct Case {
        Vec2 canvas;
        bool through;
    };
    // The total is carried from case to case: three passing taps bring it to 3 and the three
    // blocked ones must leave it there.
    int expected = 0;
    // The points sit close to the edges: x 203 is 3 inside the left edge at 200 and x 196 is 4
    // outside it. They keep to the middle of a side, away from the rounded corners.
    for (const Case& c : {Case{{300, 400}, true}, Case{{203, 400}, true}, Case{{300, 353}, true}, Case{{196, 400}, false},
                          Case{{300, 454}, false}, Case{{800, 1500}, false}}) {
        harness.Auto().TapAt(harness.Ui().CanvasToScreen(c.canvas));
        if (c.through) ++expected;
        EXPECT_EQ(masked.taps, expected) << c.canvas.x << "," << c.canvas.y;
    }
    // The tracker's bounds are measured from the canvas centre at (540, 960), so the left edge is
    // 200 - 540 = -340 and the top is 450 - 960 = -510.
    EXPECT_NEAR(masked.tracker->TargetMin().x, 200 - 540, 0.01f);
    EXPECT_NEAR(masked.tracker->TargetMax().y, 450 - 960, 0.01f);

    // A target that moves (or moves under another parent) takes the hole with it.
    masked.target->Transform().SetAnchoredPosition({700, 1200});
    harness.Frames(2);
    harness.Auto().TapAt(harness.Ui().CanvasToScreen({700, 1200}));
    EXPECT_EQ(masked.taps, expected + 1);
    // The old place must be covered again, so this tap leaves the count alone.
    harness.Auto().TapAt(harness.Ui().CanvasToScreen({300, 400}));
    EXPECT_EQ(masked.taps, expected + 1);
}

// The hole's rounding is drawn outside the target, so every point of the target passes, its
// corners too, and shows through the clear hole; just outside it, corner or edge, the cover takes
// the touch.
TEST(HoleTracker, EveryPointOfTheTargetPassesCornersIncludedWithTheRoundingDrawnOutsideIt) {
    HarnessOptions options;
    options.width = 1080;
    options.height = 1920;
    Harness harness(options);
    Masked masked;
    harness.Frames(2);
    // The target: x 200..400, y 350..450 (canvas, y up).
    struct Case {
        const char* where;
        Vec2 canvas;
        bool through;
    };
    const Case cases[] = {
        {"bottom-left corner", {201, 351}, true},   {"bottom-right corner", {399, 351}, true},
        {"top-left corner", {201, 449}, true},      {"top-right corner", {399, 449}, true},
        {"beyond a corner", {197, 347}, false},     {"beyond the right edge", {403, 400}, false},
        {"above the top edge", {300, 453}, false},  {"beyond the top-right corner", {403, 453}, false},
    };
    int expected = 0;
    const Affine2 to_cover = masked.cover->Transform().WorldToLocal();
    for (const Case& c : cases) {
        harness.Auto().TapAt(harness.Ui().CanvasToScreen(c.canvas));
        if (c.through) ++expected;
        EXPECT_EQ(masked.taps, expected) << c.where;
        if (c.through) {
            EXPECT_TRUE(masked.cover->InDrawnHole(to_cover.Apply(c.canvas))) << c.where << " is dimmed";
        }
    }
}

TEST(HoleTracker, AStillTargetCostsNoRebuild) {
    Harness harness;
    Masked masked;
    harness.Frames(3);
    // The first frames may build the cover, so later counts are compared with this one and not
    // with zero.
    const std::uint64_t built = masked.cover->RebuildCount();
    harness.Frames(30);
    EXPECT_EQ(masked.cover->RebuildCount(), built);
    // A move under the threshold is no move.
    masked.target->Transform().SetAnchoredPosition({300.000001f, 400});
    harness.Frames(3);
    EXPECT_EQ(masked.cover->RebuildCount(), built);
    masked.target->Transform().SetAnchoredPosition({310, 400});
    harness.Frames(3);
    // Three frames pass but one rebuild is allowed: the move causes it, and the target is still
    // again afterwards.
    EXPECT_EQ(masked.cover->RebuildCount(), built + 1);
}

}  // namespace
}  // namespace engine
