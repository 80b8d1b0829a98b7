/*
 * Checks the automation layer that finds objects by name path, dumps the object tree and runs text
 * scripts of taps, drags, waits and expectations. The fixture builds one scene of a menu, a
 * counting button and a draggable piece in a headless-sized harness and runs a frame. Test bodies
 * then look objects up or pass a script to RunScript, which feeds input to the scene's callbacks.
 * What those callbacks change (a label's count, a position, a press time) is compared with the
 * script's result. The failure test builds its own harness and scene for every script.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/pointer_callbacks.h"
#include "platform/engine/ui/script.h"
#include "platform/engine/ui/text.h"
#include "tests/support/harness.h"
#include "tests/support/ui_builder.h"

namespace engine {
namespace {

using ::testing::HasSubstr;

// Makes its object's button take taps once `after` seconds of game time have passed.
struct InteractableLater : Behaviour<InteractableLater> {
    // A point on the world's game clock, not a delay: whoever sets it adds the wait to the current
    // GameTime().
    double after = 0;

  protected:
    // Needs a Button on the same object, as the component is used without a null check. Once the
    // time is reached, the flag is set again on every update.
    void Update() override {
        if (GetWorld().GetTime().GameTime() >= after) GetComponent<Button>()->SetInteractable(true);
    }
};

// The harness is a member, so it exists before the constructor body starts making objects.
class AutomationTest : public ::testing::Test {
  protected:
    AutomationTest() {
        GameObject* canvas = MakeCanvas();
        GameObject* menu = MakeBox(canvas, "Menu", {0, 0, 1080, 600});
        // Three siblings share one name, so only an index tells them apart; their left edges are
        // at canvas x 0, 300 and 600.
        for (int i = 0; i < 3; ++i) {
            GameObject* slot = MakeImageBox(menu, "Slot", {static_cast<float>(i) * 300, 0, 250, 250});
            slot->AddComponent<Text>()->SetText("slot " + std::to_string(i));
        }
        // The inactive twin is made first, so a lookup that simply took the first match would
        // return the wrong one. It is also what Lone[0] names.
        GameObject* hidden = MakeImageBox(menu, "Lone", {0, 300, 10, 10});
        hidden->SetActive(false);
        MakeImageBox(menu, "Lone", {20, 300, 10, 10});
        GameObject* button = MakeImageBox(canvas, "Button", {100, 1000, 400, 200});
        GameObject* label = MakeBox(button, "Label", {0, 0, 400, 200});
        // The markup matters: scripts expect the text without tags, while the dump shows them.
        label->AddComponent<Text>()->SetText("<b>Taps</b>: 0");
        // The count lives in the closure, hence `mutable`. The label is held by a handle and
        // tested at each click, as the listener may outlive it.
        button->AddComponent<Button>()->OnClick().AddListener(
            [label = Handle<GameObject>(label), taps = 0]() mutable {
                if (Text* text = label ? label->GetComponent<Text>() : nullptr) {
                    text->SetText("<b>Taps</b>: " + std::to_string(++taps));
                }
            });
        GameObject* dragged = MakeImageBox(canvas, "Piece", {600, 1000, 100, 100});
        auto* callbacks = dragged->AddComponent<PointerCallbacks>();
        // The drag delta is in screen pixels and the anchored position in canvas units, so it is
        // doubled: 1080 / 540 = 2.
        callbacks->on_drag = [dragged = Handle<GameObject>(dragged)](PointerEventData& data) {
            if (dragged)
                dragged->Transform().SetAnchoredPosition(dragged->Transform().AnchoredPosition() +
                                                         data.delta * 2);
        };
        harness_.Step();
    }
    Harness harness_;  // 540 x 960: two canvas units per pixel
};

TEST_F(AutomationTest, FindsObjectsByNamePath) {
    Automation& automation = harness_.Auto();
    ASSERT_NE(automation.Find("Canvas/Menu/Slot"), nullptr);
    EXPECT_EQ(automation.Find("Canvas/Menu/Slot"), automation.Find("Canvas/Menu/Slot[0]"));
    EXPECT_EQ(MustHave<Text>(automation.Find("Canvas/Menu/Slot[2]")).GetText(), "slot 2");
    // Indices count from zero, so with three slots [3] is the first one past the end.
    EXPECT_EQ(automation.Find("Canvas/Menu/Slot[3]"), nullptr);
    EXPECT_TRUE(Must(automation.Find("Canvas/Menu/Lone")).ActiveSelf())
        << "an active object wins over an inactive twin";
    EXPECT_EQ(automation.Find("Menu/Slot[1]"), automation.Find("Canvas/Menu/Slot[1]"))
        << "a path may start below a root";
    EXPECT_EQ(automation.Find("Canvas/Nothing"), nullptr);
    EXPECT_EQ(automation.Find(""), nullptr);
    // The button's centre is (100 + 200, 1000 + 100) = (300, 1100) on the canvas, halved to
    // pixels, with y still counted upwards.
    Vec2 point = *automation.ScreenPointOf("Canvas/Button");
    EXPECT_EQ(point, (Vec2{150, 550}));
}

TEST_F(AutomationTest, DumpShowsNamesActiveFlagsRectsAndTexts) {
    std::string dump = harness_.Auto().DumpTree();
    EXPECT_THAT(dump, HasSubstr("Canvas [0,0 540x960]\n"));
    // Rects are dumped in screen pixels, two spaces of indent per level: slot 1 at canvas x 300,
    // 250 wide, gives 150 and 125.
    EXPECT_THAT(dump, HasSubstr("    Slot [150,0 125x125] text=\"slot 1\"\n"));
    EXPECT_THAT(dump, HasSubstr("    Lone (inactive)"));
    EXPECT_THAT(dump, HasSubstr("text=\"<b>Taps</b>: 0\""));
}

TEST_F(AutomationTest, ScriptsTapDragAndCheckTexts) {
    ScriptResult result = RunScript(harness_.Auto(), R"(
        # a comment line
        tap Canvas/Button
        tap Canvas/Button       # and a trailing comment
        expect Canvas/Button "Taps: 2"
        expect-active Canvas/Menu/Slot[1]
        expect-missing Canvas/Menu/Slot[5]
        drag Canvas/Piece 850,1150 0.2
        wait 0.5
        frames 3
        key escape
        log "done here"
        dump
    )");
    ASSERT_TRUE(result.ok) << result.line << ": " << result.error;
    GameObject& piece = Must(harness_.Find("Canvas/Piece"));
    // In canvas units the piece starts centred at x 650, so passing 700 takes a real move.
    EXPECT_GT(piece.Transform().WorldRect().Center().x, 700) << "the drag reached the piece";
    // Only `log` and `dump` add output, one entry each and in script order; a whole dump is a
    // single entry.
    ASSERT_EQ(result.output.size(), 2u);
    EXPECT_EQ(result.output[0], "done here");
    EXPECT_THAT(result.output[1], HasSubstr("Piece"));
}

// A long press holds the finger still where it pressed for the time asked, then lifts it there: no
// drag and no move on the way.
TEST_F(AutomationTest, ALongPressHoldsStillForItsTime) {
    GameObject& piece = Must(harness_.Find("Canvas/Piece"));
    auto& callbacks = MustHave<PointerCallbacks>(&piece);
    double down = -1;
    double up = -1;
    int drags = 0;
    callbacks.on_down = [&](PointerEventData&) { down = piece.GetWorld().GetTime().UnscaledTime(); };
    callbacks.on_up = [&](PointerEventData& data) {
        up = piece.GetWorld().GetTime().UnscaledTime();
        EXPECT_FALSE(data.dragging);
    };
    callbacks.on_begin_drag = [&](PointerEventData&) { ++drags; };
    // The first case gives no time and so pins the default hold of 0.8 seconds.
    const struct {
        const char* script;
        double held;
    } cases[] = {{"longpress Canvas/Piece", 0.8}, {"longpress Canvas/Piece 1.5", 1.5}, {"longpress Canvas/Piece 0.25", 0.25}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.script);
        // Cleared for each case, so a press that never arrives fails below instead of passing on
        // the previous case's times.
        down = up = -1;
        const Vec2 before = piece.Transform().AnchoredPosition();
        ScriptResult result = RunScript(harness_.Auto(), test.script);
        ASSERT_TRUE(result.ok) << result.error;
        ASSERT_GE(down, 0);
        // Press and release fall on frames, so the hold may be off by up to one and a half of
        // them.
        EXPECT_NEAR(up - down, test.held, harness_.Auto().FrameSeconds() * 1.5);
        EXPECT_EQ(piece.Transform().AnchoredPosition(), before);
    }
    EXPECT_EQ(drags, 0);
}

TEST_F(AutomationTest, WaitForRunsUntilAButtonTakesTapsAndNoLonger) {
    GameObject* late = MakeImageBox(harness_.Find("Canvas"), "Late", {0, 1400, 200, 200});
    late->AddComponent<Button>()->SetInteractable(false);
    late->AddComponent<InteractableLater>()->after = harness_.GetWorld().GetTime().GameTime() + 0.5;
    const double start = harness_.GetWorld().GetTime().GameTime();
    // The second command names a button that is ready already, so it must add next to nothing to
    // the time measured.
    ScriptResult result = RunScript(harness_.Auto(), "wait-for Canvas/Late 5\nwait-for Canvas/Button");
    ASSERT_TRUE(result.ok) << result.line << ": " << result.error;
    const double waited = harness_.GetWorld().GetTime().GameTime() - start;
    // The small allowance is for rounding in the summed frame times.
    EXPECT_GE(waited, 0.5 - 1e-6);
    EXPECT_LT(waited, 0.6) << "it stops at the first frame the button is ready";
    EXPECT_FALSE(RunScript(harness_.Auto(), "wait-for Canvas/Menu/Lone[0] 0.05").ok)
        << "an inactive object never is";
}

TEST_F(AutomationTest, AScriptStopsAtTheFirstFailureAndSaysWhere) {
    struct Case {
        const char* script;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"tap Canvas/Button\nexpect Canvas/Button \"Taps: 5\"\ntap Canvas/Button", 2,
         "expected \"Taps: 5\" at Canvas/Button, found \"Taps: 1\""},
        {"\n\ntap Canvas/Nowhere", 3, "no object at Canvas/Nowhere"},
        {"wait soon", 1, "wait needs seconds"},
        {"fly Canvas/Button", 1, "unknown command"},
        {"expect Canvas/Button \"open", 1, "unclosed quote"},
        {"key f13", 1, "unknown key f13"},
        {"screenshot /tmp/x.png", 1, "no screen"},
        {"expect-inactive Canvas/Menu", 1, "Canvas/Menu is active"},
        // Numbers that would make a run never end or overflow a conversion.
        {"tap Canvas/Button\nwait inf", 2, "wait needs seconds"},
        {"wait 1e300", 1, "wait needs seconds"},
        {"wait 3601", 1, "wait needs seconds"},
        {"doubletap Canvas/Button inf", 1, "doubletap gap must be seconds"},
        {"longpress Canvas/Button -1", 1, "longpress hold must be seconds"},
        {"longpress Canvas/Nowhere", 1, "no object at Canvas/Nowhere"},
        {"drag Canvas/Button Canvas/Menu 1e300", 1, "drag duration must be seconds"},
        {"frames 2000000000", 1, "frames needs a whole count"},
        {"frames 1e10", 1, "frames needs a whole count"},
        {"frames nan", 1, "frames needs a whole count"},
        {"frames 2.5", 1, "frames needs a whole count"},
        {"drag Canvas/Button inf,5", 1, "no object at inf,5"},
        {"drag Canvas/Button 1e30,5", 1, "no object at 1e30,5"},
        {"tap abcd]", 1, "no object at abcd]"},
        {"tap Canvas/Button[x]", 1, "no object at Canvas/Button[x]"},
        {"wait-for Canvas/Nowhere 0.1", 1, "Canvas/Nowhere was not ready within 0.1 s"},
        {"wait-for Canvas/Button inf", 1, "wait-for needs seconds"},
    };
    // A new harness and scene for each script, so the count starts at 0 whatever the earlier ones
    // tapped.
    for (const Case& c : cases) {
        Harness fresh;
        GameObject* canvas = MakeCanvas();
        GameObject* button = MakeImageBox(canvas, "Button", {0, 0, 200, 200});
        auto* text = button->AddComponent<Text>();
        text->SetText("Taps: 0");
        button->AddComponent<Button>()->OnClick().AddListener(
            [text = Handle<Text>(text), taps = 0]() mutable {
                if (text) text->SetText("Taps: " + std::to_string(++taps));
            });
        // Gives the drag case a valid target, so that its duration is what fails, and the
        // expect-inactive case an active object.
        MakeBox(canvas, "Menu", {0, 0, 10, 10});
        ScriptResult result = RunScript(fresh.Auto(), c.script);
        EXPECT_FALSE(result.ok) << c.script;
        EXPECT_EQ(result.line, c.line) << c.script;
        EXPECT_THAT(result.error, HasSubstr(c.message)) << c.script;
        EXPECT_EQ(text->GetText(), c.line == 2 ? "Taps: 1" : "Taps: 0")
            << "nothing after the failing line ran";
    }
}

}  // namespace
}  // namespace engine
