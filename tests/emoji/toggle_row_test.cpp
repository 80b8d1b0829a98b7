// The menu's page toggles as a player meets them: each takes touches on a whole finger's square in
// view, the row scrolls only when more are shown than fit, rests on whole toggles, follows the page
// and brings a toggle that has just appeared into view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "emoji/ElementDataMergeSuccessfully.h"
#include "emoji/GameController.h"
#include "emoji/PlayLayout.h"
#include "emoji/PopoupCompleted.h"
#include "emoji/PopupNewCatergory.h"
#include "emoji/ToggleRow.h"
#include "kit/Accessibility.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/automation.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/particle_burst.h"
#include "platform/engine/ui/scroll_snap.h"
#include "platform/engine/ui/ui_system.h"
#include "platform/services/save_store.h"
#include "platform/services/save_store_records.h"
#include "shell/KeyES3Manager.h"
#include "tests/emoji/emoji_game.h"
#include "tests/support/look_check.h"
#include "tests/support/screen_checks.h"

namespace {

using emoji_test::EmojiGame;
using emoji_test::EmojiGameOptions;
using Size = test_support::ScreenSize;

constexpr const char* kRow = "EmojiCanvas/Gameplay/Menu/Toggles";
constexpr float kSlack = 0.5f;

std::string TogglePath(int i) {
    return std::string(kRow) + "/Content/Toggle" + std::to_string(i);
}

// A returning player at `level`, with the extra pages of that level unlocked.
EmojiGameOptions PlayerAt(int level, Size size = {540, 960}, bool screen = false) {
    EmojiGameOptions options;
    options.width = size.width;
    options.height = size.height;
    options.screen = screen;
    options.before_start = [level](services::SaveStore& store) {
        Emoji::ElementDataMergeSuccessfully record;
        record.Level = level;
        services::SaveRecord(store, KeyES3Manager::Emoiji_KeyDataMergeSuccessfully, record);
        store.SaveIntList(KeyES3Manager::KeyDataUnLock, {4, 5, 6, 7});
    };
    return options;
}

bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack && inner.x + inner.w <= outer.x + outer.w + kSlack &&
           inner.y + inner.h <= outer.y + outer.h + kSlack;
}

struct RowState {
    std::vector<int> inView;  // the toggles whose touch square lies wholly in the row's view
    std::vector<int> cut;     // the toggles the row's ends cut
};

// Where each shown toggle's touch square is against the row's view, in canvas units.
RowState Look(EmojiGame& emoji) {
    RowState state;
    const engine::Rect view = emoji.Game().Find(kRow)->Transform().WorldRect();
    for (int i = 0; i < 8; ++i) {
        engine::GameObject* toggle = emoji.Game().Find(TogglePath(i));
        if (!toggle || !toggle->ActiveInHierarchy()) continue;
        const engine::Rect touch = emoji.Game().Find(TogglePath(i) + "/Touch")->Transform().WorldRect();
        EXPECT_GE(touch.w, theme::kMinTouch - kSlack) << "toggle " << i;
        EXPECT_GE(touch.h, theme::kMinTouch - kSlack) << "toggle " << i;
        if (Inside(touch, view)) {
            state.inView.push_back(i);
        } else if (touch.Overlaps(view)) {
            state.cut.push_back(i);
        }
    }
    return state;
}

std::vector<int> Range(int first, int last) {
    std::vector<int> out;
    for (int i = first; i <= last; ++i) out.push_back(i);
    return out;
}

// A tap where the player's finger lands beside the drawn disc, still inside its square: `dx`, `dy`
// canvas units from the toggle's centre.
void TapBeside(EmojiGame& emoji, int toggle, float dx, float dy) {
    engine::Automation& automation = emoji.Game().Auto();
    const engine::UiSystem& ui = *engine::UiSystem::Current();
    const engine::Vec2 centre = ui.ScreenToCanvas(automation.ScreenPointOf(*emoji.Game().Find(TogglePath(toggle))));
    automation.TapAt(ui.CanvasToScreen({centre.x + dx, centre.y + dy}));
    emoji.Game().Wait(1.0);
}

struct Shown {
    const char* name;
    int level;
    int toggles;
};

struct LookCase {
    Shown shown;
    Size size;
};

void PrintTo(const LookCase& c, std::ostream* out) {
    *out << c.shown.name << " toggles at " << c.size.width << "x" << c.size.height;
}

class EmojiToggleLook : public ::testing::TestWithParam<LookCase> {};

// The look check over the play screen at the row's ends, and the row's own rule at every page: the
// toggles in view are whole, none is cut, and the selected one is among them. With the 110 discs
// alone taking touches (as the row once was) the same check finds every toggle too small.
TEST_P(EmojiToggleLook, EveryShownToggleTakesTouchesOnAWholeSquare) {
    const LookCase c = GetParam();
    const bool shots = std::getenv("MIXMERGE_SCREENSHOT_DIR") != nullptr;
    EmojiGame emoji(PlayerAt(c.shown.level, c.size, true));
    ASSERT_EQ(emoji.Controller().ScrollSnap()->PageCount(), c.shown.toggles);
    const std::string where = std::string(c.shown.name) + " at " + std::to_string(c.size.width);
    for (int page = 0; page < c.shown.toggles; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        emoji.GoToPage(page);
        const RowState state = Look(emoji);
        EXPECT_TRUE(state.cut.empty()) << "a toggle is cut by the row's end";
        EXPECT_EQ(static_cast<int>(state.inView.size()), std::min(c.shown.toggles, Emoji::Layout::kTogglesInView));
        EXPECT_NE(std::find(state.inView.begin(), state.inView.end(), page), state.inView.end())
            << "the selected page's toggle is out of view";
        if (page == 0 || page == c.shown.toggles - 1) {
            for (kit::TextStep step : {kit::TextStep::AsNow, kit::TextStep::Largest}) {
                kit::SetTextStep(step);
                emoji.Game().Frames(2);
                test_support::ExpectLookPasses(emoji.Game(), where + ", page " + std::to_string(page) + ", text step " +
                                                                 kit::TextStepName(step));
            }
            kit::SetTextStep(kit::TextStep::AsNow);
            if (shots) {
                EXPECT_TRUE(emoji.Game().Screenshot(test_support::ShotPath(
                    emoji.Game(), std::string("toggles_") + c.shown.name + "_page" + std::to_string(page), c.size)));
            }
        }
    }
    // The row as it was: only the discs take touches.
    for (int i = 0; i < c.shown.toggles; ++i) emoji.Game().Find(TogglePath(i) + "/Touch")->SetActive(false);
    emoji.Game().Frames(2);
    int small = 0;
    for (const test_support::LookFinding& finding : test_support::CheckLook(emoji.Game())) {
        if (finding.kind == test_support::LookFinding::Kind::SmallTarget &&
            finding.path.find("/Toggles/Content/Toggle") != std::string::npos) {
            EXPECT_NEAR(finding.figure, Emoji::Layout::kToggle, 1) << finding.path;
            ++small;
        }
    }
    EXPECT_EQ(small, std::min(c.shown.toggles, Emoji::Layout::kTogglesInView)) << "every toggle in view is too small";
}

constexpr Shown kFour{"four", 1, 4};
constexpr Shown kSix{"six", 6, 6};
constexpr Shown kEight{"eight", 12, 8};

INSTANTIATE_TEST_SUITE_P(ShownAndSizes, EmojiToggleLook,
                         ::testing::Values(LookCase{kFour, {540, 960}}, LookCase{kFour, {1080, 1920}},
                                           LookCase{kSix, {540, 960}}, LookCase{kEight, {540, 960}},
                                           LookCase{kEight, {1080, 1920}}),
                         [](const auto& shown) {
                             return std::string(shown.param.shown.name) + "_" + std::to_string(shown.param.size.width) +
                                    "x" + std::to_string(shown.param.size.height);
                         });

// Page after page forward and back, the row moves only when the selected toggle would leave the view,
// and by as little as keeps it whole.
TEST(EmojiToggleRow, FollowsThePageMovingAsLittleAsKeepsItsToggleInView) {
    EmojiGame emoji(PlayerAt(12));
    Emoji::GameController& game = emoji.Controller();
    Emoji::ToggleRow& row = *game.toggleRow.Get();
    struct Step {
        int horizontal;  // FakeScrolling's: -1 the next page, 1 the previous
        int page;
        int first;  // the toggle at the row's left edge afterwards
    };
    const Step steps[] = {{-1, 1, 0}, {-1, 2, 0}, {-1, 3, 0}, {-1, 4, 0}, {-1, 5, 0}, {-1, 6, 1}, {-1, 7, 2},
                          {1, 6, 2},  {1, 5, 2},  {1, 4, 2},  {1, 3, 2},  {1, 2, 2},  {1, 1, 1},  {1, 0, 0}};
    for (const Step& step : steps) {
        game.FakeScrolling(step.horizontal);
        emoji.Game().Wait(1.0);
        ASSERT_EQ(game.ScrollSnap()->CurrentPage(), step.page);
        EXPECT_EQ(row.FirstInView(), step.first) << "page " << step.page;
        EXPECT_FALSE(row.IsSettling()) << "page " << step.page;
        EXPECT_EQ(Look(emoji).inView, Range(step.first, step.first + 5)) << "page " << step.page;
    }
}

// Taps as a player makes them, beside the disc inside its square, turn the page; a sideways drag on
// the row scrolls it to rest on a whole toggle, turns no page and lifts no menu piece.
TEST(EmojiToggleRow, TapsBesideTheDiscTurnThePageAndADragScrollsTheRowOnly) {
    const char* dir = std::getenv("MIXMERGE_SCREENSHOT_DIR");
    EmojiGame emoji(PlayerAt(12, {540, 960}, dir != nullptr));
    const auto shoot = [&](const std::string& name) {
        if (dir) {
            EXPECT_TRUE(emoji.Game().Screenshot(std::string(dir) + "/toggles_taps_" + name + ".png"));
        }
    };
    Emoji::GameController& game = emoji.Controller();
    Emoji::ToggleRow& row = *game.toggleRow.Get();
    // Off the disc, inside the square: its half is 72, the disc's radius 55.
    const float off = Emoji::Layout::kToggle / 2 + 8;
    static_assert(Emoji::Layout::kToggle / 2 + 8 < Emoji::Layout::kToggleTouch / 2);
    TapBeside(emoji, 5, off, off);
    EXPECT_EQ(game.ScrollSnap()->CurrentPage(), 5) << "a tap in the square's corner, off the disc";
    EXPECT_EQ(row.FirstInView(), 0);
    shoot("1_page5");

    engine::Automation& automation = emoji.Game().Auto();
    const engine::UiSystem& ui = *engine::UiSystem::Current();
    struct Drag {
        int from;   // the toggle the finger starts on
        float by;   // canvas units, + to the right
        int first;  // where the row rests
    };
    // A little over one pitch to the left, a long way past the end, and back past the start.
    const Drag drags[] = {{4, -200, 1}, {3, -700, 2}, {6, 900, 0}};
    for (const Drag& drag : drags) {
        const engine::Vec2 from = automation.ScreenPointOf(*emoji.Game().Find(TogglePath(drag.from)));
        const engine::Vec2 at = ui.ScreenToCanvas(from);
        automation.DragBetween(from, ui.CanvasToScreen({at.x + drag.by, at.y}), 0.3);
        emoji.Game().Wait(1.0);
        EXPECT_EQ(row.FirstInView(), drag.first) << "drag by " << drag.by;
        EXPECT_TRUE(Look(emoji).cut.empty()) << "drag by " << drag.by << ": the row rests on whole toggles";
        EXPECT_EQ(game.ScrollSnap()->CurrentPage(), 5) << "drag by " << drag.by << " turned the page";
        EXPECT_TRUE(game.ListElement.empty()) << "drag by " << drag.by << " lifted a menu piece";
        shoot("2_dragged_" + std::to_string(static_cast<int>(drag.by)));
    }

    // Scrolled to its end, the last toggle takes a tap just below its disc.
    automation.DragBetween(automation.ScreenPointOf(*emoji.Game().Find(TogglePath(4))),
                           automation.ScreenPointOf(*emoji.Game().Find(TogglePath(1))), 0.3);
    emoji.Game().Wait(1.0);
    ASSERT_EQ(row.FirstInView(), 2);
    TapBeside(emoji, 7, 0, -off);
    EXPECT_EQ(game.ScrollSnap()->CurrentPage(), 7);
    shoot("3_page7");
    TapBeside(emoji, 2, -off, 0);
    EXPECT_EQ(game.ScrollSnap()->CurrentPage(), 2) << "a tap just left of the disc";
    EXPECT_EQ(row.FirstInView(), 2) << "a toggle in view needs no scroll";
}

// A page that joins the menu during play (the category offer closed, its icon landed) shows its
// toggle, with the red dot, even where the row has to scroll to it; with less motion the row is
// there at once.
TEST(EmojiToggleRow, ATogglePutOnDuringPlayComesIntoViewWithItsRedDot) {
    struct Case {
        int level;      // the extra pages the player has before
        int page;       // the one that joins
        int first;      // where the row then rests
        bool lessMotion;
    };
    const Case cases[] = {{3, 5, 0, false}, {6, 6, 1, false}, {9, 7, 2, false}, {9, 7, 2, true}};
    const char* dir = std::getenv("MIXMERGE_SCREENSHOT_DIR");
    for (const Case& c : cases) {
        SCOPED_TRACE("page " + std::to_string(c.page) + (c.lessMotion ? " with less motion" : ""));
        EmojiGame emoji(PlayerAt(c.level, {540, 960}, dir != nullptr));
        kit::SetLessMotion(c.lessMotion);
        Emoji::GameController& game = emoji.Controller();
        Emoji::ToggleRow& row = *game.toggleRow.Get();
        ASSERT_EQ(row.ShownCount(), c.page);
        ASSERT_EQ(row.FirstInView(), 0);
        Emoji::PopupNewCatergory* offer = game.PopoupCompleted.Get()->_popupNewCatergory.Get();
        offer->Show((c.page - 3) * 3);
        emoji.Game().Wait(0.5);
        ASSERT_EQ(offer->index, c.page);
        offer->btnX.Get()->Press();
        const std::string shot = std::string(dir ? dir : "") + "/toggles_arrival_page" + std::to_string(c.page) +
                                 (c.lessMotion ? "_less_motion" : "");
        emoji.Game().Wait(0.5);
        if (dir) {
            EXPECT_TRUE(emoji.Game().Screenshot(shot + "_flying.png"));
        }
        engine::GameObject& toggle = game.ListTogges[static_cast<std::size_t>(c.page)].Get()->Owner();
        ASSERT_TRUE(emoji.Game().RunUntil([&] { return toggle.ActiveSelf(); }, 2)) << "the icon lands";
        EXPECT_EQ(row.IsSettling(), !c.lessMotion && c.first > 0) << "the row slides only with motion on";
        emoji.Game().Wait(1.0);
        if (dir) {
            EXPECT_TRUE(emoji.Game().Screenshot(shot + ".png"));
        }
        EXPECT_EQ(row.FirstInView(), c.first);
        const std::vector<int> inView = Look(emoji).inView;
        EXPECT_NE(std::find(inView.begin(), inView.end(), c.page), inView.end());
        EXPECT_TRUE(game.balloonReds[static_cast<std::size_t>(c.page - 4)].Get()->ActiveInHierarchy());
        EXPECT_EQ(game.ScrollSnap()->CurrentPage(), 0) << "the page shown stays";
        // Its burst is drawn over the row, not boxed in by it, and has come along to the toggle.
        const engine::GameObject& burst = offer->fxSpaws[static_cast<std::size_t>(c.page - 4)].Get()->Owner();
        EXPECT_FALSE(burst.IsChildOf(&row.Owner()));
        const engine::Vec3 at = burst.Transform().Position();
        const engine::Vec3 over = toggle.Transform().Position();
        EXPECT_NEAR(at.x, over.x, kSlack);
        EXPECT_NEAR(at.y, over.y, kSlack);
        kit::SetLessMotion(false);
    }
}

// The arrows say where more toggles lie, and only then.
TEST(EmojiToggleRow, ArrowsShowOnlyTowardTogglesOutOfView) {
    struct Case {
        int level;
        int page;
        bool left;
        bool right;
    };
    const Case cases[] = {{1, 3, false, false}, {6, 5, false, false}, {9, 0, false, true},
                          {9, 6, true, false},  {12, 0, false, true}, {12, 6, true, true},
                          {12, 7, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", page " + std::to_string(c.page));
        EmojiGame emoji(PlayerAt(c.level));
        emoji.GoToPage(c.page);
        EXPECT_EQ(emoji.Game().Find("EmojiCanvas/Gameplay/Menu/ArrowLeft")->ActiveSelf(), c.left);
        EXPECT_EQ(emoji.Game().Find("EmojiCanvas/Gameplay/Menu/ArrowRight")->ActiveSelf(), c.right);
    }
}

}  // namespace
