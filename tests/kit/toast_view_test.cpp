// The toast pill's shape for what it says: one line hugging its text, two lines for a long
// message, a long path cut at its start so its file name shows, and an icon only for its message.
#include <gtest/gtest.h>

#include <string>

#include "kit/LookKit.h"
#include "kit/Theme.h"
#include "kit/ToastView.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/text_measure.h"
#include "tests/support/harness.h"
#include "tests/support/ui_builder.h"

namespace {

using engine::Harness;
using engine::HarnessOptions;
using engine::Must;
using engine::MustHave;

struct ToastCase {
    const char* name;
    std::string text;
    std::string icon;
    bool twoLines;
    // What the label draws: the whole text, or its end after a leading "…".
    bool cutAtStart;
};

class KitToastShape : public ::testing::TestWithParam<ToastCase> {};

TEST_P(KitToastShape, ThePillFitsItsMessage) {
    const ToastCase& toast = GetParam();
    Harness harness(HarnessOptions{540, 960, true});
    ASSERT_NE(engine::TextMeasure::Active(), nullptr);
    kit::MakeScreen("Screen", 10);
    kit::ShowToast(toast.text, toast.icon);
    harness.Step();
    engine::GameObject& pill = Must(harness.Find("KitLayer/Toast"));
    ASSERT_TRUE(pill.ActiveSelf());
    EXPECT_EQ(kit::ToastView::Ensure().Shown(), toast.text);
    const engine::Rect box = pill.Transform().WorldRect();
    // Always on the screen, inside its edges, centred across it at 5/6 of the height.
    EXPECT_GE(box.x, theme::kScreenEdge - 0.5f);
    EXPECT_LE(box.x + box.w, theme::kCanvasWidth - theme::kScreenEdge + 0.5f);
    EXPECT_NEAR(box.Center().x, theme::kCanvasWidth / 2, 0.5f);
    EXPECT_NEAR(box.Center().y, theme::kCanvasHeight * (1 - theme::kToastHeightShare), 0.5f);
    EXPECT_EQ(box.h > 120.5f, toast.twoLines) << "height " << box.h;

    engine::Text& label = MustHave<engine::Text>(harness.Find("KitLayer/Toast/Label"));
    const std::string& drawn = label.GetText();
    if (toast.cutAtStart) {
        const std::string path = toast.text.substr(toast.text.find('\n') + 1);
        const std::string tail = drawn.substr(drawn.find('\n') + 1);
        ASSERT_EQ(tail.rfind("\u2026", 0), 0u) << tail;
        EXPECT_TRUE(path.ends_with(tail.substr(std::string("\u2026").size()))) << tail;
        EXPECT_TRUE(tail.ends_with("sharedImage.png")) << "the file's name shows";
    } else {
        EXPECT_EQ(drawn, toast.text);
    }
    // Every drawn line fits inside the pill.
    for (std::size_t start = 0; start <= drawn.size();) {
        const std::size_t end = std::min(drawn.find('\n', start), drawn.size());
        const std::string line = drawn.substr(start, end - start);
        if (!label.Wrap()) {
            EXPECT_LE(engine::TextMeasure::Active()->Width(line, label.Font(), label.FontSize(), false), box.w) << line;
        }
        start = end + 1;
    }
    engine::GameObject& icon = Must(harness.Find("KitLayer/Toast/Icon"));
    EXPECT_EQ(icon.ActiveSelf(), !toast.icon.empty());
    if (!toast.icon.empty()) {
        EXPECT_LT(icon.Transform().WorldRect().x + icon.Transform().WorldRect().w, label.Owner().Transform().WorldRect().x + 1)
            << "the icon leads the text";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Messages, KitToastShape,
    ::testing::Values(
        ToastCase{"Short", "Copied", "", false, false}, ToastCase{"WithIcon", "Successful", "\u2705", false, false},
        ToastCase{"LongProseWraps",
                  "There is no network connection just now: open the settings of this device to turn it on", "", true,
                  false},
        ToastCase{"LongPathKeepsItsEnd",
                  "Your picture is in\n/tmp/a-rather-long-folder-name-of-a-test/with/more/folders/cache/sharedImage.png",
                  "", true, true}),
    [](const auto& param) { return std::string(param.param.name); });

// A message shown again without its icon loses it; another message never borrows it.
TEST(KitToast, AnIconBelongsToItsMessageOnly) {
    Harness harness(HarnessOptions{540, 960, true});
    kit::MakeScreen("Screen", 10);
    kit::ShowToast("Successful", "\u2705");
    harness.Step();
    EXPECT_TRUE(Must(harness.Find("KitLayer/Toast/Icon")).ActiveSelf());
    kit::ShowToast("Failure");
    harness.Step();
    EXPECT_EQ(kit::ToastView::Ensure().Shown(), "Failure");
    EXPECT_FALSE(Must(harness.Find("KitLayer/Toast/Icon")).ActiveSelf());
}

}  // namespace
