/*
 * Feeds presses, moves and releases into the UI system and checks which object is hit and which
 * events arrive in what order. The fixture's Down, Move and Up queue one input and step the
 * harness, so its effects can be read as soon as they return. Handlers on the boxes append
 * "name:event" lines to the shared log_, which tests compare whole or filter by object. Hit asks
 * the raycaster directly and sends no events. Boxes made later lie over earlier ones, so the order
 * of creation is part of each overlapping scene.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/pointer_callbacks.h"
#include "platform/engine/ui/raycaster.h"
#include "tests/support/harness.h"
#include "tests/support/ui_builder.h"
#include "tests/ui/event_log.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Screen pixels equal canvas units at 1080 x 1920, which keeps the numbers readable.
class PointerEventsTest : public ::testing::Test {
  protected:
    // The harness is constructed before the body runs, so the canvas is made with a harness
    // already in place.
    PointerEventsTest() : harness_(HarnessOptions{1080, 1920}) { canvas_ = MakeCanvas(); }

    // The rect is measured from the parent's lower-left corner, or from the canvas when there is
    // no parent. With logged false the box gets no EventLog, so it can be hit without handling
    // events, and they go on to an ancestor.
    GameObject* Box(const std::string& name, Rect rect, GameObject* parent = nullptr, bool logged = true) {
        GameObject* box = MakeImageBox(parent ? parent : canvas_, name, rect);
        if (logged) box->AddComponent<EventLog>(&log_);
        return box;
    }
    // Each helper uses up one frame. That matters for tests of per-frame state, such as the
    // went-down flags and the drag delta.
    void Down(Vec2 p, PointerSource source = PointerSource::Mouse, std::int64_t finger = 0) {
        harness_.Ui().QueuePointerDown(p, source, finger);
        harness_.Step();
    }
    void Move(Vec2 p, PointerSource source = PointerSource::Mouse, std::int64_t finger = 0) {
        harness_.Ui().QueuePointerMove(p, source, finger);
        harness_.Step();
    }
    void Up(Vec2 p, PointerSource source = PointerSource::Mouse, std::int64_t finger = 0) {
        harness_.Ui().QueuePointerUp(p, source, finger);
        harness_.Step();
    }
    GameObject* Hit(Vec2 p) { return RaycastTop(harness_.GetWorld(), harness_.Ui().GetViewport(), p); }

    Harness harness_;
    GameObject* canvas_ = nullptr;
    // Loggers hold a pointer to this list, so clearing it starts a new record without touching the
    // components.
    std::vector<std::string> log_;
};

TEST_F(PointerEventsTest, TapSendsDownUpAndClickToThePressedObject) {
    Box("button", {100, 100, 200, 100});
    Down({200, 150});
    Up({200, 150});
    // The init-drag line comes with the press itself, before it is known whether a drag will
    // follow. A tap therefore has it too, but has no begin-drag.
    EXPECT_THAT(Only(log_, "button:"),
                ElementsAre("button:enter", "button:down", "button:init-drag", "button:up", "button:click"));
}

TEST_F(PointerEventsTest, HitTestingPicksTheTopMostGraphicThatAcceptsHits) {
    GameObject* below = Box("below", {0, 0, 400, 400}, nullptr, false);
    GameObject* above = Box("above", {100, 100, 200, 200}, nullptr, false);
    GameObject* hidden = Box("inactive", {100, 100, 200, 200}, nullptr, false);
    hidden->SetActive(false);
    GameObject* ghost = Box("ghost", {100, 100, 200, 200}, nullptr, false);
    ImageOf(ghost)->SetRaycastTarget(false);
    // A transparent image still catches hits; only the flag turns them off.
    ImageOf(above)->SetAlpha(0);

    // All four boxes cover (200, 200). The two topmost are skipped, one as inactive and one for
    // its flag, which leaves the transparent one.
    EXPECT_EQ(Hit({200, 200}), above);
    EXPECT_EQ(Hit({50, 50}), below);
    EXPECT_EQ(Hit({500, 500}), nullptr);
    ImageOf(above)->SetRaycastTarget(false);
    // With its flag off as well, the upper box gives way to the one below.
    EXPECT_EQ(Hit({200, 200}), below);
}

TEST_F(PointerEventsTest, AGraphicScaledToNothingTakesNoHits) {
    // A popup that has shrunk away (or a copy that has not grown in yet) still lies on top of
    // the screen; with no area it must let the touch reach what is below.
    GameObject* button = Box("button", {100, 100, 200, 100});
    // The popup covers the whole canvas and is made after the button, so at normal scale it would
    // take every touch. It is logged so that a stray event would show.
    GameObject* popup = Box("popup", {0, 0, 1080, 1920});
    struct Case {
        Vec3 scale;
        const char* what;
    };
    // One zero axis is enough to leave no area, so width and height are also tried alone.
    for (const Case& c :
         {Case{{0, 0, 0}, "scale 0"}, Case{{0, 1, 1}, "no width"}, Case{{1, 0, 1}, "no height"}}) {
        popup->Transform().SetLocalScale(c.scale);
        EXPECT_EQ(Hit({200, 150}), button) << c.what;
        // The same question asked by a touch filter (a tutorial hole shrunk away lets nothing through).
        EXPECT_FALSE(
            RectangleContainsScreenPoint(popup->Transform(), {200, 150}, harness_.Ui().GetViewport()))
            << c.what;
    }
    popup->Transform().SetLocalScale(0.5f);
    EXPECT_EQ(Hit({540, 960}), popup) << "a shrunken popup still takes the hits on it";
    // The earlier checks asked the raycaster only; this tap sends the same case through event
    // delivery.
    popup->Transform().SetLocalScale(0);
    Down({200, 150});
    Up({200, 150});
    EXPECT_THAT(Only(log_, "button:"),
                ElementsAre("button:enter", "button:down", "button:init-drag", "button:up", "button:click"));
    EXPECT_THAT(Only(log_, "popup:"), IsEmpty());
}

TEST_F(PointerEventsTest, EventsGoToTheNearestAncestorThatHandlesThem) {
    GameObject* card = Box("card", {100, 100, 400, 400});
    GameObject* icon = Box("icon", {50, 50, 100, 100}, card, false);
    // Its corner is at 100 + 50 + 10 = 160 on the canvas, where the press lands. Neither this
    // image nor the icon has a logger, so the events climb to the card.
    MakeImageBox(icon, "shine", {10, 10, 20, 20});
    Down({160, 160});
    Up({160, 160});
    EXPECT_THAT(Only(log_, "card:"),
                ElementsAre("card:enter", "card:down", "card:init-drag", "card:up", "card:click"));
}

TEST_F(PointerEventsTest, CanvasGroupsAndFiltersDecideWhatCanBeHit) {
    GameObject* floor = Box("floor", {0, 0, 1080, 1920}, nullptr, false);
    GameObject* panel = Box("panel", {0, 0, 600, 600}, nullptr, false);
    GameObject* child = Box("child", {100, 100, 200, 200}, panel, false);
    auto* group = panel->AddComponent<CanvasGroup>();

    group->SetBlocksRaycasts(false);
    EXPECT_EQ(Hit({50, 50}), floor) << "the whole group is see-through";
    // The point is inside the child, at 100..300, which shows that the panel's group also covers
    // its descendants.
    EXPECT_EQ(Hit({200, 200}), floor);

    // A group that ignores its parents restores hits for its own subtree.
    auto* inner = child->AddComponent<CanvasGroup>();
    // The point (50, 50) is outside the child, so there the panel's own setting still lets the
    // touch through to the floor.
    inner->SetIgnoreParentGroups(true);
    EXPECT_EQ(Hit({200, 200}), child);
    EXPECT_EQ(Hit({50, 50}), floor);

    group->SetEnabled(false);
    EXPECT_EQ(Hit({50, 50}), panel) << "a disabled group filters nothing";
}

// A mask with a rectangular window, as the tutorial overlay has.
class HoleFilter final : public Behaviour<HoleFilter>, public RaycastFilter {
  public:
    explicit HoleFilter(Rect hole = {}) : hole_(hole) {}
    // False refuses the hit on this object, and the search goes on to what lies below. The point
    // arrives in screen pixels and is converted, because the hole is kept in canvas units.
    bool IsRaycastLocationValid(Vec2 screen, const Viewport& viewport) const override {
        return !hole_.Contains(viewport.ScreenToCanvas(screen));
    }

  private:
    // Fixed in canvas space: moving or scaling the owner does not move the hole.
    Rect hole_;
};

TEST_F(PointerEventsTest, AHitFilterLetsTouchesThroughItsHole) {
    GameObject* target = Box("target", {400, 400, 100, 100});
    GameObject* overlay = Box("overlay", {0, 0, 1080, 1920});
    // The hole has the target's exact rect, so x 398 is 2 units outside both of them.
    overlay->AddComponent<HoleFilter>(Rect{400, 400, 100, 100});
    EXPECT_EQ(Hit({450, 450}), target);
    EXPECT_EQ(Hit({398, 450}), overlay) << "just outside the hole the overlay takes the touch";
    Down({450, 450});
    Up({450, 450});
    EXPECT_THAT(Only(log_, "target:"),
                ElementsAre("target:enter", "target:down", "target:init-drag", "target:up", "target:click"));
    EXPECT_THAT(Only(log_, "overlay:"), IsEmpty());
}

TEST_F(PointerEventsTest, RectMaskClipsHitsToItsRect) {
    GameObject* view = Box("view", {100, 100, 300, 300}, nullptr, false);
    view->AddComponent<RectMask>();
    // The content runs from x 100 to 1000, but the view ends at 400. A hit at 350 is inside both,
    // while 700 is on the content alone and is cut off.
    GameObject* content = Box("content", {0, 0, 900, 300}, view, false);
    EXPECT_EQ(Hit({350, 200}), content);
    EXPECT_EQ(Hit({700, 200}), nullptr) << "content scrolled out of view is not hit";
}

TEST_F(PointerEventsTest, ADragBeginsOnlyPastTheThreshold) {
    Box("item", {100, 100, 400, 400});
    // The distances below are chosen around this value, so a different threshold stops the test
    // here. The first move is about 7 and the second is 12.
    ASSERT_EQ(harness_.Ui().Events().DragThreshold(), 10);
    Down({200, 200});
    Move({205, 205});  // about 7 px from the press
    EXPECT_THAT(Only(log_, "item:begin-drag"), IsEmpty());
    Up({205, 205});
    EXPECT_EQ(Only(log_, "item:click").size(), 1u) << "a small wobble is still a tap";

    // The pointer has not left the item since the first gesture, so the second record starts with
    // down and has no enter.
    log_.clear();
    Down({200, 200});
    // One move past the threshold gives both begin-drag and the first drag in the same step.
    Move({212, 200});
    EXPECT_THAT(Only(log_, "item:"),
                ElementsAre("item:down", "item:init-drag", "item:begin-drag", "item:drag"));
    const PointerEventData& data = harness_.Ui().Events().Data();
    EXPECT_EQ(data.press_position, (Vec2{200, 200}));
    EXPECT_EQ(data.delta, (Vec2{12, 0}));
    // The delta counts from the previous move, not from the press: 230 - 212 = 18 and 190 - 200 =
    // -10.
    Move({230, 190});
    EXPECT_EQ(harness_.Ui().Events().Data().delta, (Vec2{18, -10}));
    Up({230, 190});
    EXPECT_THAT(Only(log_, "item:click"), IsEmpty()) << "no click after a drag";
}

TEST_F(PointerEventsTest, ReleaseSendsUpThenDropThenEndDrag) {
    // Made before the item, so the dragged item would cover it and catch the release if it kept
    // blocking hits.
    Box("zone", {600, 0, 480, 1920});
    GameObject* item = Box("item", {100, 100, 200, 200});
    // The dragged item follows the pointer and stops blocking hits, so the drop finds the zone.
    auto* group = item->AddComponent<CanvasGroup>();
    auto* callbacks = item->AddComponent<PointerCallbacks>();
    callbacks->on_begin_drag = [group](PointerEventData&) { group->SetBlocksRaycasts(false); };
    // Adding up the deltas keeps the item under the pointer, since each one holds just the latest
    // movement.
    callbacks->on_drag = [item](PointerEventData& data) {
        item->Transform().SetAnchoredPosition(item->Transform().AnchoredPosition() + data.delta);
    };
    callbacks->on_end_drag = [group](PointerEventData&) { group->SetBlocksRaycasts(true); };

    Down({200, 200});
    for (float x = 250; x <= 800; x += 50) Move({x, 200});
    // Cleared before the release so that the whole log can be compared, which fixes the order
    // between the two objects.
    log_.clear();
    Up({800, 200});
    EXPECT_THAT(log_, ElementsAre("item:up", "zone:drop(item)", "item:end-drag"));
    // The centre starts at 200 and twelve moves of 50 add 600. The sum is right only if the move
    // that began the drag is counted too.
    EXPECT_FLOAT_EQ(item->Transform().WorldRect().Center().x, 800);
}

TEST_F(PointerEventsTest, DropBubblesUpToTheNearestDropHandler) {
    GameObject* zone = Box("zone", {600, 0, 480, 1920});
    // The tile covers x 610..910 and y 10..310, so the release at (700, 150) is over it. It has no
    // drop handler, and its parent gets the drop.
    MakeImageBox(zone, "tile", {10, 10, 300, 300});
    // Nothing moves this item with the pointer, so it stays at 100..300 and does not cover the
    // release point.
    Box("item", {100, 100, 200, 200});
    Down({200, 200});
    Move({400, 150});
    Move({700, 150});
    Up({700, 150});
    EXPECT_THAT(Only(log_, "zone:drop"), ElementsAre("zone:drop(item)"));
}

// A button's handlers: press and click, no drags.
class PressOnly final : public Behaviour<PressOnly>,
                        public PointerDownHandler,
                        public PointerUpHandler,
                        public PointerClickHandler {
  public:
    // The handlers write through this pointer without a null check, so a list must be given before
    // any event arrives.
    explicit PressOnly(std::vector<std::string>* out = nullptr) : out_(out) {}
    void OnPointerDown(PointerEventData&) override { out_->push_back(Owner().Name() + ":down"); }
    void OnPointerUp(PointerEventData&) override { out_->push_back(Owner().Name() + ":up"); }
    void OnPointerClick(PointerEventData&) override { out_->push_back(Owner().Name() + ":click"); }

  private:
    std::vector<std::string>* out_;
};

TEST_F(PointerEventsTest, ADragTakenByAnAncestorReleasesThePressTargetAtOnce) {
    // The scroller handles drags and the button handles presses, so one gesture has two different
    // receivers.
    GameObject* scroller = Box("scroller", {0, 0, 1080, 600}, nullptr, false);
    auto* drags = scroller->AddComponent<PointerCallbacks>();
    drags->on_begin_drag = [this](PointerEventData&) { log_.push_back("scroller:begin-drag"); };
    drags->on_drag = [this](PointerEventData&) { log_.push_back("scroller:drag"); };
    drags->on_end_drag = [this](PointerEventData&) { log_.push_back("scroller:end-drag"); };
    GameObject* button = MakeImageBox(scroller, "button", {100, 100, 200, 200});
    button->AddComponent<PressOnly>(&log_);

    Down({200, 200});
    Move({260, 200});
    // The button's up falls between begin-drag and the first drag, all within the one step that
    // crosses the threshold.
    EXPECT_THAT(log_, ElementsAre("button:down", "scroller:begin-drag", "button:up", "scroller:drag"));
    Move({300, 200});
    // The release is back at the press point, inside the button, where a plain tap would have
    // clicked. Collapsed folds the repeated drag lines, so the number of moves does not matter.
    Up({200, 200});
    EXPECT_THAT(Collapsed(log_), ElementsAre("button:down", "scroller:begin-drag", "button:up",
                                             "scroller:drag", "scroller:end-drag"))
        << "the button got its up when the drag began, and no click even back over it";
}

TEST_F(PointerEventsTest, AClickNeedsThePressedHandlerStillUnderThePointer) {
    // Buttons without drag handlers: moving off one starts no drag, so only the release decides.
    GameObject* ok = MakeImageBox(canvas_, "ok", {100, 100, 200, 200});
    ok->AddComponent<PressOnly>(&log_);
    GameObject* cancel = MakeImageBox(canvas_, "cancel", {500, 100, 200, 200});
    cancel->AddComponent<PressOnly>(&log_);
    // The label covers 150..250 on the canvas, so the press at (200, 200) is over it too. It has
    // no handlers, and its parent becomes the pressed object.
    GameObject* label = MakeImageBox(ok, "label", {50, 50, 100, 100});

    Down({200, 200});
    Move({600, 200});
    // The up still goes to the object that was pressed, wherever the pointer is. The button under
    // the release point gets nothing.
    Up({600, 200});
    EXPECT_THAT(log_, ElementsAre("ok:down", "ok:up")) << "released over another button: no click anywhere";

    log_.clear();
    Down({200, 200});
    Move({600, 200});
    Move({160, 160});  // back, over the button's own label
    Up({160, 160});
    EXPECT_THAT(log_, ElementsAre("ok:down", "ok:up", "ok:click"))
        << "the label's nearest click handler is the button";
    // Confirms that the hit itself is the label, so the click above did reach the button through
    // its child.
    EXPECT_EQ(Hit({160, 160}), label);
}

TEST_F(PointerEventsTest, EnterAndExitKeepComingWhileDragging) {
    Box("item", {0, 0, 200, 200});
    Box("middle", {400, 0, 200, 200});
    Box("far", {800, 0, 200, 200});
    Down({100, 100});
    // This move of 100 starts the drag; the moves after it cross the middle box at 400..600, the
    // gap at 700 and the far box at 800..1000.
    Move({200, 100});
    Move({500, 100});
    Move({700, 100});
    Move({900, 100});
    EXPECT_THAT(Only(log_, "middle:"), ElementsAre("middle:enter", "middle:exit"));
    EXPECT_THAT(Only(log_, "far:"), ElementsAre("far:enter"));
    Up({900, 100});
}

TEST_F(PointerEventsTest, OnlyTheFirstFingerIsThePointer) {
    Box("a", {0, 0, 200, 200});
    Box("b", {500, 0, 200, 200});
    // The first finger holds the pointer until it lifts. The second lands on the other box, at
    // 500..700, and its press, move and release must leave no trace there.
    Down({100, 100}, PointerSource::Touch, 1);
    Down({600, 100}, PointerSource::Touch, 2);  // a second finger
    Move({650, 120}, PointerSource::Touch, 2);
    Up({600, 100}, PointerSource::Touch, 2);
    // The record ends with an exit, unlike that of a mouse tap, because a mouse stays over the
    // object after its release.
    Up({100, 100}, PointerSource::Touch, 1);
    EXPECT_THAT(Only(log_, "b:"), IsEmpty());
    EXPECT_THAT(Only(log_, "a:"),
                ElementsAre("a:enter", "a:down", "a:init-drag", "a:up", "a:click", "a:exit"))
        << "a lifted finger leaves everything it was over";
    // Once the first finger is up, another finger is the pointer.
    Down({600, 100}, PointerSource::Touch, 2);
    // The same finger number that was ignored before now clicks, so being ignored does not outlast
    // the first finger's gesture.
    Up({600, 100}, PointerSource::Touch, 2);
    EXPECT_EQ(Only(log_, "b:click").size(), 1u);
}

TEST_F(PointerEventsTest, WentDownFlagsHoldForExactlyOneFrame) {
    UiSystem& ui = harness_.Ui();
    // No box exists in this test, so the flags report the input itself and do not depend on
    // anything being hit.
    Down({10, 10});
    EXPECT_TRUE(ui.MouseButtonDown());
    EXPECT_FALSE(ui.TouchBegan());
    // A step with no new input is enough to clear the flag, even though the button is still held.
    harness_.Step();
    EXPECT_FALSE(ui.AnyInputDown());
    Up({10, 10});
    EXPECT_FALSE(ui.AnyInputDown()) << "a release is not a press";
    Down({10, 10}, PointerSource::Touch, 3);
    EXPECT_TRUE(ui.TouchBegan());
    Up({10, 10}, PointerSource::Touch, 3);
    // Keys have no fixture helper, so the step after queuing has to be made by hand before the
    // flags are read.
    ui.QueueKeyDown(Key::Escape);
    harness_.Step();
    EXPECT_TRUE(ui.AnyKeyDown());
    EXPECT_TRUE(ui.KeyDown(Key::Escape));
    EXPECT_FALSE(ui.KeyDown(Key::Space));
    harness_.Step();
    EXPECT_FALSE(ui.AnyKeyDown());
}

TEST_F(PointerEventsTest, ATargetDestroyedMidGestureGetsNoMoreEvents) {
    GameObject* item = Box("item", {0, 0, 400, 400});
    Down({100, 100});
    // The move of 50 is past the drag threshold, so the item is destroyed while it is both pressed
    // and dragged.
    Move({150, 100});
    Destroy(item);
    harness_.Step();
    // Cleared after the step that follows the destruction, so the comparison covers only the later
    // move and release.
    log_.clear();
    Move({200, 100});
    Up({200, 100});
    EXPECT_THAT(log_, IsEmpty());
    // The gesture must also end in the event system's own state, not merely go unreported.
    EXPECT_FALSE(harness_.Ui().Events().IsPressed());
}

}  // namespace
}  // namespace engine
