/*
 * Exercises the kit's buttons, page dots, captions, toasts, card and background drawing, and
 * generated sprites through a simulated screen. A typical test creates a Harness, builds objects
 * on a screen, then advances frames with Step, Wait or Frames before reading scales, text or
 * pixels, because queued pointer events and motions take effect as frames run. Tests that read
 * measured text or pixels ask for a harness with a renderer. The press hook and the device toast
 * pointer outlive a single test, so whichever test sets one to something local clears it before
 * returning.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/text_measure.h"
#include "platform/services/device_services.h"
#include "platform/services/toast.h"
#include "kit/Theme.h"
#include "kit/CardImage.h"
#include "kit/LookKit.h"
#include "kit/PageDots.h"
#include "kit/ToastView.h"
#include "kit/UiSprites.h"
#include "tests/support/harness.h"
#include "tests/support/ui_builder.h"

namespace kit {
namespace {

using engine::Harness;
using engine::HarnessOptions;
using engine::Must;
using engine::MustHave;

// Reads x alone, which is enough for a scale applied equally to both axes.
float ScaleOf(Harness& harness, const std::string& path) {
    return Must(harness.Find(path)).Transform().LocalScale().x;
}

struct ButtonScreen {
    GameObject* screen = nullptr;
    engine::Button* button = nullptr;
    int clicks = 0;
};

// The click listener keeps a reference to the caller's struct, so that struct has to stay in place
// for as long as the button can be clicked.
void BuildButton(ButtonScreen& built) {
    built.screen = MakeScreen("Screen");
    MakeBackground(built.screen, theme::kEmoji);
    built.button = MakeButton(built.screen, "Play", {240, 800, 600, 144}, "Play", theme::kEmoji);
    built.button->OnClick().AddListener([&built] { ++built.clicks; });
}

TEST(KitButton, PressShrinksItAndLettingGoBringsItBackToFullSize) {
    Harness harness;
    ButtonScreen built;
    BuildButton(built);
    int presses = 0;
    // The hook captures a local counter, which is why the test ends by installing an empty one.
    SetPressHook([&presses] { ++presses; });
    harness.Step();
    engine::Vec2 point = *harness.Auto().ScreenPointOf("Screen/Play");

    harness.Ui().QueuePointerDown(point, engine::PointerSource::Touch);
    // The wait outlasts the shrink, so the scale is compared at rest. No click is expected yet,
    // since a click needs the release as well.
    harness.Wait(0.2);
    EXPECT_NEAR(ScaleOf(harness, "Screen/Play"), theme::kButtonPressedScale, 1e-4);
    EXPECT_EQ(built.clicks, 0);

    harness.Ui().QueuePointerUp(point, engine::PointerSource::Touch);
    harness.Wait(0.2);
    EXPECT_NEAR(ScaleOf(harness, "Screen/Play"), 1, 1e-4);
    EXPECT_EQ(built.clicks, 1);
    EXPECT_EQ(presses, 1) << "a click that plays nothing of its own gets the kit's tap";

    // A finger that slides off lets the button go without a click.
    harness.Ui().QueuePointerDown(point, engine::PointerSource::Touch);
    harness.Wait(0.2);
    // The button is 144 tall starting at 800, so a y of 1800 is well clear of it whether measured
    // from the top or the bottom.
    engine::Vec2 away = harness.Ui().CanvasToScreen({540, 1800});
    harness.Ui().QueuePointerMove(away, engine::PointerSource::Touch);
    harness.Wait(0.2);
    // The finger is still down here: leaving the button is enough to restore its size, before any
    // release arrives.
    EXPECT_NEAR(ScaleOf(harness, "Screen/Play"), 1, 1e-4);
    harness.Ui().QueuePointerUp(away, engine::PointerSource::Touch);
    harness.Wait(0.1);
    EXPECT_EQ(built.clicks, 1);
    EXPECT_EQ(presses, 1);
    SetPressHook({});
}

TEST(KitButton, AButtonHiddenMidPressComesBackAtFullSize) {
    Harness harness;
    ButtonScreen built;
    BuildButton(built);
    harness.Step();
    engine::Vec2 point = *harness.Auto().ScreenPointOf("Screen/Play");
    harness.Ui().QueuePointerDown(point, engine::PointerSource::Touch);
    harness.Wait(0.05);
    // No pointer up is ever queued, so the full size seen at the end has to come from hiding and
    // showing the button, not from a release.
    built.button->Owner().SetActive(false);
    harness.Wait(0.2);
    built.button->Owner().SetActive(true);
    harness.Step();
    EXPECT_NEAR(ScaleOf(harness, "Screen/Play"), 1, 1e-4);
}

TEST(KitButton, ADisabledButtonIsFadedAndDoesNotMove) {
    Harness harness;
    ButtonScreen built;
    BuildButton(built);
    built.button->SetInteractable(false);
    harness.Step();
    EXPECT_FLOAT_EQ(MustHave<engine::CanvasGroup>(harness.Find("Screen/Play")).Alpha(), theme::kDisabledAlpha);
    engine::Vec2 point = *harness.Auto().ScreenPointOf("Screen/Play");
    harness.Ui().QueuePointerDown(point, engine::PointerSource::Touch);
    harness.Wait(0.2);
    EXPECT_FLOAT_EQ(ScaleOf(harness, "Screen/Play"), 1);
    harness.Ui().QueuePointerUp(point, engine::PointerSource::Touch);
    harness.Wait(0.1);
    EXPECT_EQ(built.clicks, 0);

    built.button->SetInteractable(true);
    harness.Step();
    auto& group = MustHave<engine::CanvasGroup>(harness.Find("Screen/Play"));
    EXPECT_FLOAT_EQ(group.Alpha(), 1);
    // A screen fading the button's group keeps its fade.
    group.SetAlpha(0.5f);
    // Several frames pass so that a button rewriting its group's alpha every frame, and not just
    // when its interactable state changes, would be caught overwriting the 0.5.
    harness.Frames(3);
    EXPECT_FLOAT_EQ(group.Alpha(), 0.5f);
}

TEST(KitPageDots, TheSelectedDotIsAccentedAndLargerAndStaysInRange) {
    Harness harness;
    GameObject* screen = MakeScreen("Screen");
    PageDots* dots = MakePageDots(screen, "Dots", {0, 1700, 1080, 60}, theme::kAlchemy);
    EXPECT_EQ(dots->Count(), 0);
    // With no dots the selection is -1; the first non-zero count moves it to 0.
    EXPECT_EQ(dots->Selected(), -1);
    dots->SetCount(5);
    harness.Step();
    ASSERT_EQ(dots->Count(), 5);
    EXPECT_EQ(dots->Selected(), 0);

    // Joins the indices of all accented dots into one string, so a result of "3" proves both that
    // dot 3 is accented and that no other is. Each dot must also be accented and enlarged together
    // or neither. Later checks call this straight after SetSelected with no frame between, so the
    // new look has to apply at once.
    auto selected_dots = [&] {
        std::string which;
        for (int i = 0; i < dots->Count(); ++i) {
            GameObject& dot = Must(harness.Find("Screen/Dots/Dot" + std::to_string(i)));
            const auto* image = dot.GetComponent<CardImage>();
            if (image == nullptr) {
                ADD_FAILURE() << "dot " << i << " has no card image";
                continue;
            }
            bool accent = image->GetColor() == theme::kAlchemy.accent;
            bool large = dot.Transform().LocalScale().x == theme::kPageDotSelectedScale;
            EXPECT_EQ(accent, large) << "dot " << i;
            if (accent) which += std::to_string(i);
        }
        return which;
    };
    EXPECT_EQ(selected_dots(), "0");
    dots->SetSelected(3);
    EXPECT_EQ(selected_dots(), "3");
    // Out-of-range selections are clamped: with five dots, 9 becomes 4 and -2 becomes 0.
    dots->SetSelected(9);
    EXPECT_EQ(dots->Selected(), 4);
    EXPECT_EQ(selected_dots(), "4");
    dots->SetSelected(-2);
    EXPECT_EQ(selected_dots(), "0");

    // The row is centred in its rect, one dot and one gap apart.
    engine::Rect first = Must(harness.Find("Screen/Dots/Dot0")).Transform().WorldRect();
    engine::Rect last = Must(harness.Find("Screen/Dots/Dot4")).Transform().WorldRect();
    // The row's rect spans x 0 to 1080, so the midpoint of the outer dots must be 540. Five dots
    // have four steps between first and last.
    EXPECT_NEAR((first.Center().x + last.Center().x) / 2, 540, 1e-3);
    EXPECT_NEAR(last.Center().x - first.Center().x, 4 * (theme::kPageDot + theme::kPageDotGap), 1e-3);

    // Fewer pages keep the selection on the last one there is.
    dots->SetSelected(4);
    dots->SetCount(2);
    harness.Step();
    EXPECT_EQ(dots->Selected(), 1);
    EXPECT_EQ(selected_dots(), "1");
    EXPECT_EQ(harness.Find("Screen/Dots/Dot4"), nullptr);
    dots->SetCount(0);
    EXPECT_EQ(dots->Selected(), -1);
}

// Caption cuts need the renderer's text measure: these run with a screen.
TEST(KitCaption, ALabelTooWideForItsCellEndsInAnEllipsisAndFits) {
    Harness harness(HarnessOptions{540, 960, true});
    ASSERT_NE(engine::TextMeasure::Active(), nullptr);
    GameObject* screen = MakeScreen("Screen");
    struct Case {
        std::string text;
        bool cut;
    };
    // Covers text that fits, a long text with a space, a long single word with nowhere to break,
    // and an empty text, which must stay empty and not turn into an ellipsis.
    const Case cases[] = {
        {"Fire", false},
        {"Philosopher's Stone", true},
        {"Supercalifragilistic", true},
        {"", false},
    };
    const float width = theme::kAlchemySlot;
    int i = 0;
    for (const Case& c : cases) {
        const int index = i++;
        engine::Text* caption = MakeCaption(screen, "Caption" + std::to_string(index), {0, 100.f * (index + 1), width, 48},
                                            c.text, theme::kAlchemy.panel_text);
        harness.Step();
        const std::string& shown = caption->ShownText();
        // The ellipsis is one character but three bytes in UTF-8, so taking its size off the shown
        // string leaves exactly the kept text.
        const std::string ellipsis = "\xE2\x80\xA6";
        bool ends_in_ellipsis = shown.size() >= ellipsis.size() && shown.ends_with(ellipsis);
        EXPECT_EQ(ends_in_ellipsis, c.cut) << c.text << " -> " << shown;
        EXPECT_EQ(shown == c.text, !c.cut) << c.text;
        EXPECT_LE(engine::TextMeasure::Active()->Width(shown, caption->Font(), caption->FontSize(), false), width)
            << shown;
        if (c.cut) {
            // Searching backwards from position 0 can only match at the start, so a result of 0
            // means the kept part is a true prefix of the caption.
            EXPECT_EQ(c.text.rfind(shown.substr(0, shown.size() - ellipsis.size()), 0), 0u) << shown;
        }
    }
    // The label keeps its own text; only what is drawn is cut.
    EXPECT_EQ(*harness.Auto().TextOf("Screen/Caption1"), "Philosopher's Stone");
}

TEST(KitToast, AToastShowsForTwoSecondsOverEveryScreen) {
    Harness harness;
    MakeScreen("Screen", 10);
    ShowToast("Saved to your pictures");
    harness.Step();
    GameObject& pill = Must(harness.Find("KitLayer/Toast"));
    EXPECT_TRUE(pill.ActiveSelf());
    EXPECT_EQ(ToastView::Ensure().Shown(), "Saved to your pictures");
    // The screen was made with sort order 10, so a higher order on the toast's canvas draws it on
    // top.
    EXPECT_GT(MustHave<engine::Canvas>(harness.Find("KitLayer")).SortOrder(), 10);
    harness.Wait(theme::kToastSeconds + 0.1);
    EXPECT_FALSE(pill.ActiveSelf());
    EXPECT_EQ(ToastView::Ensure().Shown(), "");
}

TEST(KitToast, MessagesGivenToTheInGameToastServiceShowToo) {
    Harness harness;
    // The service's clock is a fixed start plus the world's unscaled time, so the toast expires
    // according to harness.Wait and not to real time passing during the test.
    auto now = std::chrono::steady_clock::time_point{};
    engine::World& world = harness.GetWorld();
    services::InGameToast service([&world, now] {
        return now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                         std::chrono::duration<double>(world.GetTime().UnscaledTime()));
    });
    services::Devices().toast = &service;
    ToastView::Ensure();
    service.Show("No Internet Connection");
    harness.Step();
    EXPECT_EQ(ToastView::Ensure().Shown(), "No Internet Connection");
    // The second message is sent while the first is still showing and replaces it at once instead
    // of waiting its turn.
    ShowToast("Copied");
    harness.Step();
    EXPECT_EQ(ToastView::Ensure().Shown(), "Copied") << "the latest message is on show";
    harness.Wait(2.1);
    EXPECT_EQ(ToastView::Ensure().Shown(), "");
    // The service is a local, so the global pointer to it is dropped before it goes out of scope.
    services::Devices().toast = nullptr;
}

// Cards and backgrounds are drawn in parts (corners, edges, a plain middle; bands of colour): at a
// screen size where canvas units fall between pixels, no seam may open between the parts.
TEST(KitLook, CardsAndBackgroundsShowNoSeamsBetweenTheirParts) {
    // On a 1080-wide canvas one unit is 487/1080, about 0.451 of a pixel, so the card's left edge
    // at 47 falls near pixel 21.2, between two pixels.
    Harness harness(HarnessOptions{487, 866, true});
    GameObject* screen = MakeScreen("Screen");
    MakeBackground(screen, theme::kAlchemy);
    MakePanel(screen, "Card", {47, 301, 983, 777}, theme::kEmoji.panel, theme::kCardRadius, false);
    harness.Step();
    engine::FramePixels frame = harness.ReadFrame();
    ASSERT_GT(frame.width, 0);
    auto near = [](engine::Color a, engine::Color b) {
        return std::abs(a.r - b.r) < 0.02f && std::abs(a.g - b.g) < 0.02f && std::abs(a.b - b.b) < 0.02f;
    };
    // A row and a column through the card: white from one rounded end to the other.
    float px = static_cast<float>(frame.width) / theme::kCanvasWidth;
    // The card's middle is at 689.5 down and 538.5 across, giving row 310 and column 242.
    int row = static_cast<int>((301 + 777 / 2.f) * px);
    int column = static_cast<int>((47 + 983 / 2.f) * px);
    // The card runs from 47 to 1030 across; sampling from 90 to 990 keeps off its outer edges,
    // where pixels may blend with the background. The column scan is inset in the same way.
    for (int x = static_cast<int>(90 * px); x < static_cast<int>(990 * px); ++x) {
        ASSERT_TRUE(near(frame.At(x, row), engine::Color::White())) << "x " << x;
    }
    for (int y = static_cast<int>(340 * px); y < static_cast<int>(1040 * px); ++y) {
        ASSERT_TRUE(near(frame.At(column, y), engine::Color::White())) << "y " << y;
    }
    // Down the background beside the card, the colour only ever moves from top to bottom.
    const engine::Color top = theme::kAlchemy.background_top;
    const engine::Color bottom = theme::kAlchemy.background_bottom;
    float last = -1;
    for (int y = 0; y < frame.height; ++y) {
        engine::Color c = frame.At(2, y);
        // Turns the blue channel into progress down the gradient, 0 at the top colour and 1 at the
        // bottom. This needs the two colours to differ in blue, or it would divide by zero.
        float t = (c.b - top.b) / (bottom.b - top.b);
        // Starting last at -1 lets the first row pass; after that, a small step back of 0.01 is
        // allowed for rounding.
        ASSERT_GE(t, last - 0.01f) << "y " << y;
        ASSERT_GT(t, -0.02f) << "y " << y;
        ASSERT_LT(t, 1.02f) << "y " << y;
        last = t;
    }
    // Without this, a flat background in the top colour would satisfy every check in the loop.
    EXPECT_GT(last, 0.95f);
}

TEST(KitSprites, EverySpriteIsTheSameEveryRunAndHasAShape) {
    // The loop relies on SpinnerRing being the last sprite and on the values running from 0
    // without gaps; a sprite added after it needs this bound moved.
    for (int i = 0; i <= static_cast<int>(UiSprite::SpinnerRing); ++i) {
        auto which = static_cast<UiSprite>(i);
        SpritePixels a = DrawUiSprite(which);
        SpritePixels b = DrawUiSprite(which);
        ASSERT_GT(a.width, 0);
        EXPECT_EQ(a.rgba, b.rgba) << "sprite " << i;
        int clear = 0;
        int solid = 0;
        // Starts at byte 3 and steps by 4 to visit only the alpha of each RGBA pixel. Alphas from
        // 1 to 199, such as soft edges, count as neither clear nor solid.
        for (std::size_t p = 3; p < a.rgba.size(); p += 4) {
            if (a.rgba[p] == 0) ++clear;
            if (a.rgba[p] >= 200) ++solid;
        }
        EXPECT_GT(clear, 0) << "sprite " << i << " has no background";
        EXPECT_GT(solid, 0) << "sprite " << i << " has no body";
    }
}

}  // namespace
}  // namespace kit
