#include <gtest/gtest.h>

#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "kit/Theme.h"
#include "kit/LookKit.h"
#include "kit/PopupPanel.h"
#include "tests/support/harness.h"
#include "tests/support/ui_builder.h"

namespace kit {
namespace {

using engine::Harness;
using engine::Must;

// A screen with a button under a popup, to see that the popup's dim keeps taps from it.
struct PopupScreen {
    PopupScreen() {
        screen = MakeScreen("Screen");
        MakeBackground(screen, theme::kAlchemy);
        below = MakeButton(screen, "Below", {48, 1700, 400, 144}, "Below", theme::kAlchemy);
        below->OnClick().AddListener([this] { ++below_clicks; });
        popup = MakePopup(screen, "Popup", 700, theme::kAlchemy);
    }
    float CardScale() const { return popup->Card()->Transform().LocalScale().x; }
    float Alpha() const { return popup->Owner().GetComponent<engine::CanvasGroup>()->Alpha(); }

    GameObject* screen = nullptr;
    engine::Button* below = nullptr;
    PopupPanel* popup = nullptr;
    int below_clicks = 0;
};

TEST(KitPopup, OpeningEndsFullSizeOverTheDimAndClosingHidesIt) {
    Harness harness;
    PopupScreen built;
    harness.Step();
    EXPECT_FALSE(built.popup->Owner().ActiveSelf()) << "hidden until opened";
    EXPECT_FALSE(built.popup->IsOpen());

    built.popup->Open();
    EXPECT_TRUE(built.popup->IsOpen());
    harness.Wait(0.1);
    EXPECT_LT(built.CardScale(), 1.1f);
    EXPECT_GT(built.CardScale(), theme::kPopupOpenFromScale);
    harness.Wait(theme::kPopupOpenSeconds);
    EXPECT_FLOAT_EQ(built.CardScale(), 1);
    EXPECT_FLOAT_EQ(built.Alpha(), 1);
    EXPECT_FLOAT_EQ(built.popup->Dim()->GetColor().a, theme::kAlchemy.dim.a);

    // The dim takes the tap meant for the button beneath.
    EXPECT_TRUE(harness.Tap("Screen/Below"));
    EXPECT_EQ(built.below_clicks, 0);

    int closed = 0;
    built.popup->Close([&closed] { ++closed; });
    EXPECT_FALSE(built.popup->IsOpen());
    harness.Wait(theme::kPopupCloseSeconds + 0.05);
    EXPECT_FALSE(built.popup->Owner().ActiveSelf());
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(harness.Tap("Screen/Below"));
    EXPECT_EQ(built.below_clicks, 1);

    // Opened again, it starts from the small scale, not from where the close left it.
    built.popup->Open();
    harness.Step();
    EXPECT_LT(built.CardScale(), 1);
    harness.Wait(theme::kPopupOpenSeconds);
    EXPECT_FLOAT_EQ(built.CardScale(), 1);
}

TEST(KitPopup, TheCloseButtonClosesItAndEitherMotionTakesOverFromTheOther) {
    Harness harness;
    PopupScreen built;
    harness.Step();
    built.popup->Open();
    harness.Wait(0.5);
    ASSERT_NE(built.popup->CloseButton(), nullptr);
    EXPECT_TRUE(harness.Tap("Screen/Popup/Card/Close"));
    harness.Wait(0.3);
    EXPECT_FALSE(built.popup->Owner().ActiveSelf());

    // Closed half-way through opening: ends closed, once.
    int closed = 0;
    built.popup->Open();
    harness.Wait(0.1);
    built.popup->Close([&closed] { ++closed; });
    harness.Wait(0.3);
    EXPECT_FALSE(built.popup->Owner().ActiveSelf());
    EXPECT_EQ(closed, 1);

    // Opened half-way through closing: ends open, and the interrupted close never reports.
    built.popup->Open();
    harness.Wait(0.4);
    built.popup->Close([&closed] { ++closed; });
    harness.Wait(0.05);
    built.popup->Open();
    harness.Wait(0.4);
    EXPECT_TRUE(built.popup->Owner().ActiveSelf());
    EXPECT_TRUE(built.popup->IsOpen());
    EXPECT_FLOAT_EQ(built.CardScale(), 1);
    EXPECT_FLOAT_EQ(built.Alpha(), 1);
    EXPECT_EQ(closed, 1);

    // Closing a hidden popup reports at once.
    built.popup->Close();
    harness.Wait(0.3);
    built.popup->Close([&closed] { ++closed; });
    EXPECT_EQ(closed, 2);
}

}  // namespace
}  // namespace kit
