// The window draws a frame only when it would show something new. These tests run the real world
// and UI, build each frame's list as the app's loop does, and count the frames the gate lets
// through to be drawn and presented.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/rect_transform.h"
#include "platform/engine/rect_tweens.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/redraw_gate.h"
#include "platform/engine/ui/text.h"
#include "tests/support/harness.h"
#include "tests/support/ui_builder.h"

namespace engine {
namespace {

class RedrawGateTest : public ::testing::Test {
  protected:
    RedrawGateTest() {
        canvas_ = MakeCanvas();
        box_ = MakeImageBox(canvas_, "box", {100, 100, 200, 200}, Color::Hex(0x3366cc));
        hidden_ = MakeImageBox(canvas_, "hidden", {400, 400, 100, 100});
        hidden_->SetActive(false);
        label_ = GameObject::Create("label", canvas_)->AddComponent<Text>();
        label_->SetText("Level 1");
    }

    // Frames as the window's loop runs them; returns how many were presented.
    std::uint64_t Frames(int count) {
        const std::uint64_t before = gate_.Drawn();
        for (int i = 0; i < count; ++i) {
            harness_.GetWorld().Step(1.0 / 60.0);
            harness_.Ui().BuildDrawList(gate_.Next());
            gate_.Offer(harness_.Ui().GetViewport());
        }
        return gate_.Drawn() - before;
    }

    Harness harness_;
    RedrawGate gate_;
    GameObject* canvas_;
    GameObject* box_;
    GameObject* hidden_;
    Text* label_;
};

TEST_F(RedrawGateTest, AStillScreenPresentsOnceAndATweenPresentsEveryFrameItMoves) {
    EXPECT_EQ(Frames(120), 1u) << "the first frame, then nothing";

    // A one-second move at 60 frames a second: every frame shows it somewhere new.
    TweenAnchorPos(*box_, {600, 900}, 1.0);
    EXPECT_EQ(Frames(60), 60u);
    EXPECT_EQ(box_->Transform().AnchoredPosition(), (Vec2{600, 900})) << "the tween has ended";
    EXPECT_EQ(Frames(120), 0u) << "still again";
    EXPECT_EQ(gate_.Offered(), 300u);

    // The latest list is the one on screen: the box where the tween left it.
    ASSERT_FALSE(gate_.Shown().Commands().empty());
    const Rect drawn = gate_.Shown().Commands()[0].rect;
    EXPECT_EQ(drawn.x, 500);
    EXPECT_EQ(drawn.y, 800);
}

TEST_F(RedrawGateTest, EachVisibleChangePresentsOneFrameAndHiddenWorkPresentsNone) {
    struct Case {
        std::string what;
        std::function<void()> change;
        std::uint64_t presented;
    };
    Viewport wide = Viewport::Letterbox({720, 960});
    const std::vector<Case> cases = {
        {"a colour", [&] { ImageOf(box_)->SetColor(Color::Hex(0xcc3333)); }, 1},
        {"a text", [&] { label_->SetText("Level 2"); }, 1},
        {"a picture that arrived",
         [&] {
             GameObject* picture = MakeBox(canvas_, "picture", {0, 0, 64, 64});
             picture->AddComponent<RawImage>()->SetTexture(7);
         },
         1},
        {"an object shown", [&] { hidden_->SetActive(true); }, 1},
        {"the object hidden again", [&] { hidden_->SetActive(false); }, 1},
        {"a new draw order", [&] { box_->SetSiblingIndex(2); }, 1},
        {"a resized window", [&] { harness_.Ui().SetViewport(wide); }, 1},
        {"a picture lost by the window", [&] { gate_.Invalidate(); }, 1},
        {"the same colour again", [&] { ImageOf(box_)->SetColor(ImageOf(box_)->GetColor()); }, 0},
        {"a move to where it is",
         [&] { box_->Transform().SetAnchoredPosition(box_->Transform().AnchoredPosition()); }, 0},
        {"a tween of a hidden object",
         [&] {
             TweenAnchorPos(*hidden_, {0, 0}, 0.5);
         },
         0},
        {"a delayed call that changes a hidden object",
         [&] { DelayedCall(0.2, [this] { ImageOf(hidden_)->SetColor(Color::Black()); }); }, 0},
    };
    Frames(2);
    for (const Case& c : cases) {
        c.change();
        EXPECT_EQ(Frames(60), c.presented) << c.what;
    }
}

}  // namespace
}  // namespace engine
