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

#include <string>
#include <vector>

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

// A card fitted into the band above an ad is drawn smaller than it was made; its buttons are not:
// each is drawn at least 144 both ways, none runs into another or out of the card, the card keeps
// to the band, and the layout comes back as made once the popup has closed and nothing covers.
TEST(KitPopup, ACardShrunkAboveAnAdKeepsItsButtonsFingerSizedAsDrawn) {
    struct Case {
        const char* name;
        float card_height;
        std::vector<TopRect> buttons;
    };
    const Case cases[] = {
        {"one OK under its picture", 1000, {{210, 800, 480, theme::kButtonHeight}}},
        // Two rows 36 apart and a button in the top corner: grown, the rows would meet.
        {"two rows and a corner button",
         1240,
         {{24, 24, 240, theme::kButtonHeight},
          {48, 860, 200, theme::kButtonHeight},
          {652, 860, 200, theme::kButtonHeight},
          {48, 1040, 390, theme::kButtonHeight},
          {462, 1040, 390, theme::kButtonHeight}}},
    };
    // The top of a medium rectangle centred in the lower half, as the ad layer reports it.
    constexpr float kAdTop = 1008;
    float floor = kAdTop;
    PopupPanel::SetFloorSource([&floor](bool) { return floor; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness harness;
        GameObject* screen = MakeScreen("Screen");
        PopupPanel* popup = MakePopup(screen, "Popup", c.card_height, theme::kEmoji);
        std::vector<engine::Button*> buttons{popup->CloseButton()};
        for (std::size_t i = 0; i < c.buttons.size(); ++i) {
            buttons.push_back(MakeButton(popup->Card(), "Button" + std::to_string(i), c.buttons[i], "Go", theme::kEmoji));
        }
        harness.Step();
        std::vector<engine::Rect> made;
        for (engine::Button* button : buttons) made.push_back(button->Owner().Transform().WorldRect());

        floor = kAdTop;
        popup->Open();
        harness.Wait(0.5);
        const engine::Rect card = popup->Card()->Transform().WorldRect();
        ASSERT_LT(popup->Card()->Transform().LocalScale().x, 1) << "the card is shrunk to fit";
        // World rects run up from the bottom of the 1920 canvas.
        EXPECT_GE(theme::kCanvasHeight - (card.y + card.h), theme::kScreenEdge - 0.5f);
        EXPECT_LE(theme::kCanvasHeight - card.y, kAdTop - theme::kBetweenCards + 0.5f);
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            const std::string name = buttons[i]->Owner().Name();
            const engine::Rect rect = buttons[i]->Owner().Transform().WorldRect();
            EXPECT_GE(rect.w, theme::kMinTouch - 0.5f) << name;
            EXPECT_GE(rect.h, theme::kMinTouch - 0.5f) << name;
            EXPECT_GE(rect.x, card.x - 0.5f) << name << " stays on the card";
            EXPECT_LE(rect.x + rect.w, card.x + card.w + 0.5f) << name;
            EXPECT_GE(rect.y, card.y - 0.5f) << name;
            EXPECT_LE(rect.y + rect.h, card.y + card.h + 0.5f) << name;
            for (std::size_t j = 0; j < i; ++j) {
                EXPECT_FALSE(rect.Intersect(buttons[j]->Owner().Transform().WorldRect()).w > 0.5f &&
                             rect.Intersect(buttons[j]->Owner().Transform().WorldRect()).h > 0.5f)
                    << name << " runs into " << buttons[j]->Owner().Name();
            }
        }
        // The close disc is drawn where the card's corner puts it, inside its grown touch box.
        const engine::Rect disc = Must(popup->Card()->Find("Close/Circle")).Transform().WorldRect();
        const engine::Rect close = buttons[0]->Owner().Transform().WorldRect();
        EXPECT_NEAR(disc.Center().x, close.Center().x, 0.5f);
        EXPECT_NEAR(disc.Center().y, close.Center().y, 0.5f);

        popup->Close();
        harness.Wait(0.5);
        floor = theme::kCanvasHeight;
        popup->Open();
        harness.Wait(0.5);
        EXPECT_FLOAT_EQ(popup->Card()->Transform().SizeDelta().y, c.card_height);
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            const engine::Rect rect = buttons[i]->Owner().Transform().WorldRect();
            EXPECT_NEAR(rect.x, made[i].x, 0.01f) << buttons[i]->Owner().Name() << " as made again";
            EXPECT_NEAR(rect.y, made[i].y, 0.01f) << buttons[i]->Owner().Name();
            EXPECT_NEAR(rect.w, made[i].w, 0.01f) << buttons[i]->Owner().Name();
            EXPECT_NEAR(rect.h, made[i].h, 0.01f) << buttons[i]->Owner().Name();
        }
    }
    PopupPanel::SetFloorSource({});
}

}  // namespace
}  // namespace kit
