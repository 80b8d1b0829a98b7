// The kit's reading settings on their own screens, with the real renderer measuring and the real
// save store on a temp dir: how far a text grows with the step, and what the motion helpers do
// with and without less motion.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/services/device_services.h"
#include "platform/services/sqlite_save_store.h"
#include "kit/Accessibility.h"
#include "kit/LookKit.h"
#include "kit/ReaderText.h"
#include "kit/Theme.h"
#include "tests/support/harness.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::GameObject;
using engine::Harness;
using engine::HarnessOptions;

// A fresh store for the kit to read its settings from.
class Reading : public testing::Test {
  protected:
    // The device services are one shared object, so they are emptied before the store goes in:
    // nothing an earlier test put there stays visible to this one.
    Reading() {
        store_ = std::make_unique<services::SqliteSaveStore>(dir_.path() / "save.db");
        services::Devices() = {};
        services::Devices().save_store = store_.get();
    }
    // This body runs before the members are destroyed, so the shared pointer to the store is
    // cleared while the store still exists.
    ~Reading() override { services::Devices() = {}; }

    // Declared before the store and so destroyed after it: the database object is gone before the
    // directory its file lies in.
    test_support::TempDir dir_;
    std::unique_ptr<services::SqliteSaveStore> store_;
};

// Four texts with different room go through three stages: the first step, the largest step, and
// back. At the largest step a text may grow up to 1.3 times its made size, and its rect decides
// how much of that it gets.
TEST_F(Reading, AKitTextGrowsByTheStepAsFarAsItsRectHoldsItAndNeverBelowItsMadeSize) {
    HarnessOptions options;
    options.screen = true;
    Harness harness(options);
    GameObject* screen = kit::MakeScreen("Screen");
    struct Case {
        const char* what;
        engine::Text* text;
        float made;
        float largest;  // expected at the largest step (0: between made and the full step)
    };
    // Room to spare: the full step. A word that already fills its width: it stays. A paragraph
    // that fills its height: it grows only while its lines still fit.
    engine::Text* roomy = kit::MakeLabel(screen, "Roomy", {0, 0, 900, 300}, "Music", theme::kBody, {}, true);
    engine::Text* tight = kit::MakeCaption(screen, "Tight", {0, 400, 120, 60}, "Vibration", {});
    engine::Text* caption_fits = kit::MakeCaption(screen, "Fits", {0, 500, 600, 80}, "Air", {});
    engine::Text* paragraph = kit::MakeLabel(
        screen, "Story", {0, 700, 600, 280},
        "there were only Air, Earth, Fire and Water, and everything else was still waiting", theme::kBody, {});
    // The made size is checked at the first step and again at the end; the last column is for the
    // largest step. The paragraph has 0 there because its size depends on where its lines break,
    // so it is held to bounds instead of a figure.
    const Case cases[] = {
        {"roomy label", roomy, theme::kBody, theme::kBody * 1.3f},
        {"a caption already cut", tight, theme::kCaption, theme::kCaption},
        {"a short caption", caption_fits, theme::kCaption, theme::kCaption * 1.3f},
        {"a paragraph filling its rect", paragraph, theme::kBody, 0},
    };
    harness.Frames(2);
    for (const Case& entry : cases) EXPECT_FLOAT_EQ(entry.text->FontSize(), entry.made) << entry.what;

    kit::SetTextStep(kit::TextStep::Largest);
    harness.Frames(2);
    for (const Case& entry : cases) {
        const float size = entry.text->FontSize();
        if (entry.largest > 0) {
            EXPECT_NEAR(size, entry.largest, 0.01f) << entry.what;
        } else {
            // Both bounds are strict: a paragraph that did not grow at all fails, and so does one
            // that took the full step in spite of its rect.
            EXPECT_GT(size, entry.made) << entry.what;
            EXPECT_LT(size, entry.made * 1.3f) << entry.what;
            // The text is wrapped again at the size it ended with, and the height of all its lines
            // must fit the rect. In this rect, 280 high, seven lines could take at most 40 units
            // each, line spacing included.
            const engine::Vec2 rect = entry.text->Owner().Transform().Size();
            const auto wrapped = kit::ReaderText::WrapLines(*entry.text, size, rect.x);
            EXPECT_LE(static_cast<float>(wrapped.lines) * size * kit::ReaderText::kLineHeight, rect.y) << entry.what;
        }
    }
    // A text changed at the largest step is fitted again; back at the first step all are as made.
    paragraph->SetText("short now");
    // The rect is unchanged and the text is now short, so the size that stopped below the full
    // step must reach it: fitting follows the text and not just a change of step.
    harness.Frames(2);
    EXPECT_NEAR(paragraph->FontSize(), theme::kBody * 1.3f, 0.01f);
    kit::SetTextStep(kit::TextStep::AsNow);
    harness.Frames(2);
    for (const Case& entry : cases) EXPECT_FLOAT_EQ(entry.text->FontSize(), entry.made) << entry.what;
}

// If the size were fitted to the letters shown so far, a few letters would get the full step and
// the text would shrink as lines were added. The test samples the size in each frame with letters
// in it and wants one value throughout.
TEST_F(Reading, ALineTypedInKeepsOneSizeFromItsFirstLetterToItsLast) {
    HarnessOptions options;
    options.screen = true;
    Harness harness(options);
    GameObject* screen = kit::MakeScreen("Screen");
    engine::Text* speech = kit::MakeLabel(screen, "Speech", {0, 0, 600, 200}, "", theme::kBody, {});
    kit::SetTextStep(kit::TextStep::Largest);
    harness.Frames(2);
    const std::string line = "Drag one element onto another to mix them and see what they make";
    kit::TypeIn(*speech, line, 1.0);
    // Starting values no real size has: -1 marks that no letter has been seen yet, and the other
    // two give way to the first size measured.
    float first = -1;
    float smallest = 1e9f;
    float largest = 0;
    // 80 frames of 1/60 s are about 1.33 s, so typing that takes 1 s ends inside the loop with a
    // third of a second to spare.
    for (int frame = 0; frame < 80; ++frame) {
        harness.Step(1.0 / 60);
        // Before the first letter there is nothing whose size a player could see, so those frames
        // are left out of the comparison.
        if (speech->GetText().empty()) continue;
        if (first < 0) first = speech->FontSize();
        smallest = std::min(smallest, speech->FontSize());
        largest = std::max(largest, speech->FontSize());
    }
    // Without the whole line on screen, equal sizes would prove nothing about the last letters, so
    // the test stops here if typing has not finished.
    ASSERT_EQ(speech->GetText(), line);
    EXPECT_FLOAT_EQ(smallest, largest) << "the size changed while typing";
    // The size is the whole line's: grown, yet its lines fit the rect.
    EXPECT_GT(first, theme::kBody);
    // Width 600 and height 200 are those of the rect the label was made with. Four lines, for
    // example, could take at most 50 units each.
    const auto wrapped = kit::ReaderText::WrapLines(*speech, first, 600);
    EXPECT_LE(static_cast<float>(wrapped.lines) * first * kit::ReaderText::kLineHeight, 200.f);
    kit::SetTextStep(kit::TextStep::AsNow);
}

// The same three motions run once as made and once with less motion. They are sampled early in the
// flight, after the fade, and after the full time.
TEST_F(Reading, WithLessMotionTheHelpersFadeInPlaceAndCompleteWhenTheMotionWould) {
    for (const bool less : {false, true}) {
        SCOPED_TRACE(less ? "less motion" : "as made");
        kit::SetLessMotion(less);
        Harness harness;
        GameObject* screen = kit::MakeScreen("Screen");
        GameObject* flyer = kit::Box(screen, "Flyer", {0, 0, 100, 100});
        auto* picture = flyer->AddComponent<engine::Image>();
        GameObject* slider = kit::Box(screen, "Slider", {0, 0, 100, 100});
        auto* slide_group = slider->AddComponent<engine::CanvasGroup>();
        GameObject* leaver = kit::Box(screen, "Leaver", {0, 0, 100, 100});
        auto* leave_group = leaver->AddComponent<engine::CanvasGroup>();
        // Starting places are read back from the transforms, because where a box's anchor puts it
        // need not be the zero it was made with.
        const engine::Vec2 slider_from = slider->Transform().AnchoredPosition();
        const float flyer_from = flyer->Transform().LocalPosition().x;
        harness.Step();

        bool landed = false;
        kit::MoveOrFade(*flyer, {400, 0, 0}, 0.5, picture).OnComplete([&landed] { landed = true; });
        kit::SlideOrFade(*slider, {slider_from.x, slider_from.y - 300}, 0.5);
        kit::ShrinkAway(*leaver, 0.5);
        // 0.1 s is a fifth of the 0.5 s flight: moving objects are under way but not there, and a
        // fade has begun but not ended.
        harness.Wait(0.1);
        const float flown = flyer->Transform().LocalPosition().x;
        // The slide's target has a smaller y, so the difference is taken from the start to make
        // the distance positive: 300 when it has arrived.
        const float slid = slider_from.y - slider->Transform().AnchoredPosition().y;
        if (less) {
            EXPECT_FLOAT_EQ(flown, 400.f) << "stands on its target";
            EXPECT_FLOAT_EQ(slid, 300.f);
            EXPECT_LT(picture->GetColor().a, 1.f) << "and fades in there";
            EXPECT_LT(slide_group->Alpha(), 1.f);
            // With less motion the leaver keeps its full scale and only its alpha falls; as made
            // it is the other way round.
            EXPECT_FLOAT_EQ(leaver->Transform().LocalScale().x, 1.f);
            EXPECT_LT(leave_group->Alpha(), 1.f);
        } else {
            EXPECT_GT(flown, flyer_from + 1);
            EXPECT_LT(flown, 400.f);
            EXPECT_GT(slid, 0.f);
            EXPECT_LT(slid, 300.f);
            EXPECT_LT(leaver->Transform().LocalScale().x, 1.f);
            EXPECT_FLOAT_EQ(leave_group->Alpha(), 1.f);
        }
        // The fades are over by now, with 0.05 s to spare, but the flight's 0.5 s are not. The
        // completion must therefore not come with the end of the fade, or code chained to the
        // landing would run early.
        harness.Wait(kit::kMotionFadeSeconds + 0.05);
        if (less) {
            EXPECT_FLOAT_EQ(picture->GetColor().a, 1.f);
            EXPECT_FLOAT_EQ(slide_group->Alpha(), 1.f);
        }
        EXPECT_FALSE(landed) << "the landing waits the whole flight";
        // Together the waits are 0.1 + (fade + 0.05) + (0.4 - fade) = 0.55 s, whatever the fade's
        // length, so the 0.5 s flight has just ended.
        harness.Wait(0.5 - 0.1 - kit::kMotionFadeSeconds);
        EXPECT_TRUE(landed);
        EXPECT_FLOAT_EQ(flyer->Transform().LocalPosition().x, 400.f);
    }
}

}  // namespace
