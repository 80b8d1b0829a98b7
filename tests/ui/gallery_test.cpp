/*
 * Runs the built widget gallery through simulated input and checks labels, active objects,
 * positions and hit results. Each test makes a harness, builds the gallery into it and steps once
 * before looking anything up. Two tests hand a text script to RunScript, which works through the
 * same Auto() driver that the mask test calls directly. Script steps build on one another, so
 * counts and page numbers carry over from earlier lines.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "app/widget_gallery.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/particle_burst.h"
#include "platform/engine/ui/script.h"
#include "platform/engine/ui/scroll_snap.h"
#include "tests/support/harness.h"
#include "tests/support/temp_dir.h"
#include "tests/support/ui_builder.h"

namespace engine {
namespace {

// The widget gallery driven the way --script drives the app: taps, drags, waits, checks.
TEST(Gallery, AScriptTapsAndDragsThroughEveryWidget) {
    Harness harness(HarnessOptions{540, 960, true});
    BuildWidgetGallery();
    harness.Step();
    test_support::TempDir folder("gallery");
    std::filesystem::path shot = folder / "gallery.png";
    // Counts add up over the script: one tap and one double tap make 1 + 2 = 3. The page goes from
    // 1 to 2 by button, to 3 by drag and back to 2 by button, with a wait before each label is
    // read so the page change can finish.
    std::string script = R"(
        expect Gallery/TapCount "Taps: 0"
        tap Gallery/TapButton
        doubletap Gallery/TapButton
        expect Gallery/TapCount "Taps: 3"
        tap Gallery/Toggles/ToggleC
        expect Gallery/ToggleState "Selected: C"
        tap Gallery/NextPage
        wait 1
        expect Gallery/PageLabel "Page 2 of 3"
        drag Gallery/Pages 100,950 0.15
        wait 1
        expect Gallery/PageLabel "Page 3 of 3"
        tap Gallery/PrevPage
        wait 1
        expect Gallery/PageLabel "Page 2 of 3"
        drag Gallery/DragItem Gallery/DropZone 0.5
        expect Gallery/DropZone/DropLabel "Dropped: DragItem"
        tap Gallery/Mask/HoleTarget
        expect Gallery/HoleCount "Hole taps: 1"
        tap Gallery/BurstButton
        tap Gallery/PanelButton
        wait 0.5
        screenshot )" + shot.string() +
                         R"(
    )";
    // A failed script stops the test here, since the checks below read the state its last steps
    // leave behind.
    ScriptResult result = RunScript(harness.Auto(), script);
    ASSERT_TRUE(result.ok) << "line " << result.line << ": " << result.error;
    EXPECT_TRUE(std::filesystem::exists(shot));

    // The burst was started before the script's final half-second wait, so it has to last longer
    // than that. Extra steps added before this check could let it run out.
    EXPECT_TRUE(MustHave<ParticleBurst>(harness.Find("Gallery/Burst")).IsPlaying());
    EXPECT_NEAR(Must(harness.Find("Gallery/Panel")).Transform().AnchoredPosition().x, 840, 1)
        << "the panel slid in";
    // The item was dropped where the zone is.
    Rect item = Must(harness.Find("Gallery/DragItem")).Transform().WorldRect();
    Rect zone = Must(harness.Find("Gallery/DropZone")).Transform().WorldRect();
    // Only the item's centre has to be inside the zone; its edges may stick out.
    EXPECT_TRUE(zone.Contains(item.Center()));
}

TEST(Gallery, TheMaskSwallowsTapsOutsideItsHole) {
    Harness harness(HarnessOptions{540, 960, true});
    BuildWidgetGallery();
    harness.Step();
    // WorldRect is in canvas units, while TapAt and Raycast take screen points, so both uses below
    // convert the corner first.
    Rect r = Must(harness.Find("Gallery/Mask")).Transform().WorldRect();
    // Near the mask's corner, well outside the hole but over the mask.
    harness.Auto().TapAt(harness.Ui().CanvasToScreen({r.x + 20, r.y + 20}));
    EXPECT_EQ(*harness.Auto().TextOf("Gallery/HoleCount"), "Hole taps: 0");
    // An unchanged count alone would also fit a tap that hit nothing. Asking for the hit object
    // shows that the cover took it.
    EXPECT_EQ(harness.Ui().Raycast(harness.Ui().CanvasToScreen({r.x + 20, r.y + 20})),
              harness.Find("Gallery/Mask/Cover"));
}

// The look kit's page of the gallery: it opens, its popup opens and closes, the iris runs and
// leaves the page uncovered.
TEST(Gallery, TheKitPageShowsItsPiecesAndTheyWork) {
    Harness harness(HarnessOptions{540, 960, true});
    BuildWidgetGallery();
    harness.Step();
    // The iris is looked at twice after one tap: it is active at 0.3 and gone by 0.3 + 1.5 = 1.8.
    // Back is tapped only after that, when the page is uncovered again.
    std::string script = R"(
        expect-inactive KitGallery
        tap Gallery/KitButton
        wait 0.3
        expect-active KitGallery
        expect KitGallery/Alchemy/Panel/Caption2 "Philosopher's stone"
        tap KitGallery/Emoji/OpenPopup
        wait 0.5
        expect-active KitGallery/Emoji/Popup
        tap KitGallery/Emoji/Popup/Card/Close
        wait 0.5
        expect-inactive KitGallery/Emoji/Popup
        tap KitGallery/Alchemy/Library
        wait 0.3
        expect-active KitGallery/Iris
        wait 1.5
        expect-inactive KitGallery/Iris
        tap KitGallery/Back
        wait 0.3
        expect-inactive KitGallery
    )";
    ScriptResult result = RunScript(harness.Auto(), script);
    ASSERT_TRUE(result.ok) << "line " << result.line << ": " << result.error;
}

}  // namespace
}  // namespace engine
