// Less motion in the Alchemy play screen: the clear wipe and the new element's flight into the
// library button fade in place, and what they lead to (the workspace emptied, the level counted)
// happens at the same moment as with the motion.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "alchemy/GameController.h"
#include "alchemy/TypeElement.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/image.h"
#include "platform/services/save_store.h"
#include "kit/Accessibility.h"
#include "tests/alchemy/alchemy_fixture.h"

namespace {

using alchemy_test::AlchemyScene;
using alchemy_test::kBenchLeft;
using alchemy_test::kBenchRight;
using Little::TypeElement;

// Plays the same scene twice, first with the less-motion setting off and then with it on, and
// compares what was seen. Each run advances in fixed steps and notes the first step at which
// something happened, so the two runs can be set side by side. The setting is saved into the
// scene's store before the first drag, and each run has its own scene, so nothing carries over.
constexpr TypeElement kAir = TypeElement::Tier00_T01_Air;
constexpr TypeElement kEarth = TypeElement::Tier00_T02_Earth;
constexpr TypeElement kFire = TypeElement::Tier00_T03_Fire;
// The sampling step in seconds. An event is noticed only at the end of a step, so the runs may
// differ by one step; the extra 0.001 in the comparisons takes up rounding.
constexpr double kFrame = 0.05;

TEST(AlchemyLessMotion, TheClearWipeFadesAndTheWorkspaceEmptiesAtTheSameMoment) {
    // A value of -1 means not seen yet. The loop relies on it to record only the first time.
    struct Seen {
        double emptied_at = -1;
        double hidden_at = -1;
        float mid_fill = -1;
        float mid_alpha = -1;
    };
    auto run = [](bool less) {
        Seen seen;
        AlchemyScene scene;
        // Saved before anything moves, so the wipe started below runs under this setting.
        scene.Store().SaveBool(kit::kLessMotionKey, less);
        EXPECT_TRUE(scene.DragOut(kAir, kBenchLeft));
        EXPECT_TRUE(scene.DragOut(kFire, kBenchRight));
        EXPECT_EQ(scene.WorkspaceCount(), 2);
        engine::GameObject* wipe = scene.H().Find("AlchemyCanvas/Game/GamePlay/ClearWorkspace");
        engine::GameObject* fill = scene.H().Find("AlchemyCanvas/Game/GamePlay/ClearWorkspace/Fill");
        EXPECT_TRUE(wipe && fill);
        // The lambda returns a value, so the fatal ASSERT macros cannot be used in it. It returns
        // early instead, and the -1 values make the checks after the runs fail.
        if (!wipe || !fill) return seen;
        // Taken before the wipe starts, so that mid_alpha is a share of the cover's own alpha: 1
        // means unchanged.
        const float made_alpha = fill->GetComponent<engine::Image>()->GetColor().a;
        EXPECT_TRUE(scene.H().Tap("AlchemyCanvas/Game/GamePlay/Clear"));
        const double start = scene.Game2().Elapsed();
        // Ends when the cover is hidden. The three-second limit keeps a wipe that never finishes
        // from hanging the test.
        while (scene.Game2().Elapsed() - start < 3 && seen.hidden_at < 0) {
            scene.H().Step(kFrame);
            const double at = scene.Game2().Elapsed() - start;
            const engine::Image* image = fill->GetComponent<engine::Image>();
            // Takes the first sample at or after 0.4 seconds, and only that one, while the wipe is
            // still under way.
            if (seen.mid_fill < 0 && at >= 0.4) {
                seen.mid_fill = image->FillAmount();
                seen.mid_alpha = image->GetColor().a / made_alpha;
            }
            if (seen.emptied_at < 0 && scene.WorkspaceCount() == 0) seen.emptied_at = at;
            if (!wipe->ActiveSelf()) seen.hidden_at = at;
        }
        // Whichever way it ran, the next wipe starts from the cover's own colour.
        EXPECT_FLOAT_EQ(fill->GetComponent<engine::Image>()->GetColor().a, made_alpha);
        return seen;
    };
    const Seen moving = run(false);
    const Seen fading = run(true);
    // Without this, two runs that never emptied would both hold -1 and pass as equal.
    ASSERT_GT(moving.emptied_at, 0);
    EXPECT_NEAR(fading.emptied_at, moving.emptied_at, kFrame + 0.001);
    ASSERT_GT(moving.hidden_at, 0);
    EXPECT_NEAR(fading.hidden_at, moving.hidden_at, kFrame + 0.001);
    // Half-way in, the moving wipe is a part-filled solid cover; the fade a whole part-clear one.
    EXPECT_GT(moving.mid_fill, 0.1f);
    EXPECT_LT(moving.mid_fill, 0.9f);
    EXPECT_FLOAT_EQ(moving.mid_alpha, 1.f);
    EXPECT_FLOAT_EQ(fading.mid_fill, 1.f);
    EXPECT_GT(fading.mid_alpha, 0.1f);
    EXPECT_LT(fading.mid_alpha, 0.9f);
}

TEST(AlchemyLessMotion, TheNewElementLandsOnTheLibraryButtonAtOnceAndIsCountedWhenItWouldHaveLanded) {
    struct Seen {
        double counted_at = -1;
        float early_distance = -1;
    };
    // Plays the merge that makes a new element, closes its popup and then watches the icon and the
    // balloon on the library button.
    auto run = [](bool less) {
        Seen seen;
        AlchemyScene scene;
        scene.Store().SaveBool(kit::kLessMotionKey, less);
        EXPECT_TRUE(scene.DragOut(kAir, kBenchLeft));
        EXPECT_TRUE(scene.DragOnto(kEarth, kAir));  // Dust: a new element
        scene.H().Wait(1.0);
        EXPECT_TRUE(scene.IsOpen("PopupNewElement"));
        engine::GameObject* balloon = scene.Game().balloonRedBtnMenu.Get();
        engine::GameObject* target = scene.Game().ButtonMenu();
        EXPECT_TRUE(balloon && target);
        if (!balloon || !target) return seen;
        // Switched off by hand so that its next appearance gives the moment of the count. Left on,
        // it would be read as counted at the first step.
        balloon->SetActive(false);
        EXPECT_TRUE(scene.H().Tap("AlchemyCanvas/PopupNewElement/Card/Okay"));
        const double start = scene.Game2().Elapsed();
        while (scene.Game2().Elapsed() - start < 2 && seen.counted_at < 0) {
            scene.H().Step(kFrame);
            const double at = scene.Game2().Elapsed() - start;
            // Sampled once, early in the flight, when the two kinds of motion differ most clearly.
            if (seen.early_distance < 0 && at >= 0.1 && target->ChildCount() > 0) {
                // The flying icon is the newest child of the button.
                const engine::GameObject* icon = target->Child(target->ChildCount() - 1);
                const engine::Vec3 local = icon->Transform().LocalPosition();
                // The position is relative to the button, so 0 means exactly on it. Adding the two
                // sizes gives 0 only when both are 0; (30, -40) gives 70.
                seen.early_distance = std::abs(local.x) + std::abs(local.y);
            }
            if (balloon->ActiveSelf()) seen.counted_at = at;
        }
        return seen;
    };
    const Seen moving = run(false);
    const Seen fading = run(true);
    ASSERT_GT(moving.counted_at, 0);
    EXPECT_NEAR(fading.counted_at, moving.counted_at, kFrame + 0.001);
    // If no icon was ever seen the distance is still -1, which fails this check and the next.
    EXPECT_GT(moving.early_distance, 50.f) << "the icon is on its way";
    EXPECT_FLOAT_EQ(fading.early_distance, 0.f) << "the icon stands on the button";
}

}  // namespace
