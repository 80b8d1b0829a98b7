// The menu's pages as a player sees and touches them: every emoji of every page drawn whole inside
// the page view, and a drag that starts beside the pieces lifts a piece only as a real lift does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "emoji/Element.h"
#include "emoji/ElementDataMergeSuccessfully.h"
#include "emoji/ElementHolder.h"
#include "emoji/GameController.h"
#include "emoji/PrefabDatas.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/scroll_snap.h"
#include "platform/engine/ui/ui_system.h"
#include "platform/engine/world.h"
#include "platform/services/save_store.h"
#include "platform/services/save_store_records.h"
#include "shell/KeyES3Manager.h"
#include "tests/emoji/emoji_game.h"

namespace {

using Emoji::Element;
using Emoji::ElementHolder;
using emoji_test::EmojiGame;
using emoji_test::EmojiGameOptions;

constexpr const char* kPagesPath = "EmojiCanvas/Gameplay/Menu/Pages";

// A player at level 12 with every extra page unlocked: all eight pages, no lock covers.
EmojiGameOptions AllPages(int width, int height) {
    EmojiGameOptions options;
    options.width = width;
    options.height = height;
    options.screen = std::getenv("MIXMERGE_SCREENSHOT_DIR") != nullptr;
    options.before_start = [](services::SaveStore& store) {
        Emoji::ElementDataMergeSuccessfully level;
        level.Level = 12;
        services::SaveRecord(store, KeyES3Manager::Emoiji_KeyDataMergeSuccessfully, level);
        store.SaveIntList(KeyES3Manager::KeyDataUnLock, {4, 5, 6, 7});
    };
    return options;
}

// The slots of page `page`, in menu order.
std::vector<ElementHolder*> SlotsOfPage(EmojiGame& emoji, int page) {
    std::vector<ElementHolder*> slots;
    const auto* catalogue = emoji.Datas().Catalogues.Page(page);
    for (const auto& [type, picture] : catalogue->Datas) {
        const auto found = emoji.Controller().DictElementHolder.find(type);
        if (found != emoji.Controller().DictElementHolder.end() && found->second) slots.push_back(found->second.Get());
    }
    return slots;
}

// Where a piece is drawn: its rect, in canvas units.
engine::Rect DrawnRect(const Element& piece) {
    return piece.Transform().WorldRect();
}

bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    constexpr float kSlack = 0.5f;
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack && inner.x + inner.w <= outer.x + outer.w + kSlack &&
           inner.y + inner.h <= outer.y + outer.h + kSlack;
}

class EmojiMenuPages : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(EmojiMenuPages, EveryPageShowsEachOfItsEmojisWholeAndApart) {
    const auto [width, height] = GetParam();
    EmojiGame emoji(AllPages(width, height));
    engine::ScrollSnap* pages = emoji.Controller().ScrollSnap();
    ASSERT_EQ(pages->PageCount(), 8);
    const engine::Rect view = emoji.Game().Find(kPagesPath)->Transform().WorldRect();
    std::vector<std::size_t> sizes;
    for (int page = 0; page < 8; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        emoji.GoToPage(page);
        if (const char* dir = std::getenv("MIXMERGE_SCREENSHOT_DIR")) {
            emoji.Game().Screenshot(std::string(dir) + "/emoji_menu_" + std::to_string(width) + "x" +
                                    std::to_string(height) + "_page" + std::to_string(page) + ".png");
        }
        const std::vector<ElementHolder*> slots = SlotsOfPage(emoji, page);
        ASSERT_EQ(slots.size(), emoji.Datas().Catalogues.Page(page)->Datas.Size());
        sizes.push_back(slots.size());
        std::vector<engine::Rect> drawn;
        for (ElementHolder* slot : slots) {
            const Element* piece = slot->m_CurrentElement.Get();
            ASSERT_NE(piece, nullptr);
            const engine::Rect rect = DrawnRect(*piece);
            EXPECT_TRUE(Inside(rect, view)) << GetName(slot->TypeEmoji) << " is cut by the page view: (" << rect.x
                                            << ", " << rect.y << ") " << rect.w << " x " << rect.h;
            EXPECT_GE(slot->Transform().WorldRect().w, 144 - 0.5f) << "a cell is a finger's size";
            for (const engine::Rect& other : drawn) {
                EXPECT_FALSE(rect.Overlaps(other)) << GetName(slot->TypeEmoji) << " overlaps another piece";
            }
            drawn.push_back(rect);
        }
    }
    // The table of cases: the catalogues give pages of 18, 19, 20 and 24 emojis (and smaller ones).
    for (std::size_t size : {18u, 19u, 20u, 24u}) {
        EXPECT_NE(std::find(sizes.begin(), sizes.end(), size), sizes.end()) << "no page of " << size;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, EmojiMenuPages, ::testing::Values(std::pair{540, 960}, std::pair{1080, 1920}),
                         [](const auto& size) {
                             return std::to_string(size.param.first) + "x" + std::to_string(size.param.second);
                         });

// After any touch, the menu is whole again: each slot of the page holds one menu piece, in its cell
// and not lifted; every other piece lies on the workspace.
void ExpectMenuWhole(EmojiGame& emoji, int page) {
    engine::GameObject* workspace = emoji.Controller().transformParentElementMerge.Get();
    for (ElementHolder* slot : SlotsOfPage(emoji, page)) {
        const Element* piece = slot->m_CurrentElement.Get();
        ASSERT_NE(piece, nullptr) << GetName(slot->TypeEmoji);
        EXPECT_EQ(piece->Owner().Parent(), &slot->Owner()) << GetName(slot->TypeEmoji) << " left its slot";
        EXPECT_FALSE(piece->isDrangUp) << GetName(slot->TypeEmoji) << " is lifted but still in the menu";
        EXPECT_TRUE(Inside(DrawnRect(*piece), slot->Transform().WorldRect()))
            << GetName(slot->TypeEmoji) << " floats out of its cell";
    }
    for (const auto& entry : emoji.Controller().ListElement) {
        if (const Element* piece = entry.Get()) {
            EXPECT_EQ(piece->Owner().Parent(), workspace) << GetName(piece->TypeEmoji) << " is not on the workspace";
        }
    }
}

struct EmptyPress {
    const char* name;
    int page;
};

class EmojiMenuEmptySpace : public ::testing::TestWithParam<EmptyPress> {};

// A press where no piece is drawn (an empty cell after the page's last emoji, or the gap under the
// first row of a full page), then a drag straight up to the workspace: the finger passes over the
// piece above, which is lifted whole (its slot refills); never a piece left floating in the menu.
TEST_P(EmojiMenuEmptySpace, ADragFromBesideThePiecesLiftsOnlyAPieceItCrosses) {
    const EmptyPress& press = GetParam();
    EmojiGame emoji(AllPages(540, 960));
    emoji.GoToPage(press.page);
    const std::vector<ElementHolder*> slots = SlotsOfPage(emoji, press.page);
    ASSERT_FALSE(slots.empty());
    engine::UiSystem& ui = *engine::UiSystem::Current();
    const engine::Rect first = slots.front()->Transform().WorldRect();
    const engine::Rect last = slots.back()->Transform().WorldRect();
    const float pitch = slots.size() > 1 ? slots[1]->Transform().WorldRect().x - first.x : first.w;
    // Canvas units, y up.
    engine::Vec2 from;
    if (slots.size() % 6 != 0) {
        from = {last.x + pitch + last.w / 2, last.y + last.h / 2};
    } else if (slots.size() < 24) {
        const float rowPitch = first.y - slots[6]->Transform().WorldRect().y;
        from = {first.x + first.w / 2, last.y - rowPitch + last.h / 2};
    } else {
        from = {first.x + first.w / 2, first.y - 6};
    }
    const engine::Vec2 to{from.x, 1920 - 500};
    const std::size_t before = emoji.Controller().ListElement.size();
    emoji.Game().Auto().DragBetween(ui.CanvasToScreen(from), ui.CanvasToScreen(to), 0.4);
    emoji.Game().Wait(0.5);
    ExpectMenuWhole(emoji, press.page);
    // Each press point has pieces above it: the first one crossed is lifted, as if pressed on.
    ASSERT_EQ(emoji.Controller().ListElement.size(), before + 1);
    const Element* lifted = emoji.Controller().ListElement.back().Get();
    ASSERT_NE(lifted, nullptr);
    EXPECT_TRUE(lifted->Owner().CompareTag(Element::kTagWorkspace));
    EXPECT_NEAR(lifted->Transform().WorldRect().Center().x, from.x, pitch / 2) << "a piece from another column";
}

INSTANTIATE_TEST_SUITE_P(Pages, EmojiMenuEmptySpace,
                         ::testing::Values(EmptyPress{"Faces18", 0}, EmptyPress{"Food19", 2},
                                           EmptyPress{"Animals20", 1}, EmptyPress{"Moods24", 5}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
