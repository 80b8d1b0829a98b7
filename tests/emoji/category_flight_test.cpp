// The new category's icon as a player sees it when the offer closes: it leaves the popup's place,
// is drawn over the play screen for its whole flight, and lands where the page's toggle then stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>

#include "emoji/ElementDataMergeSuccessfully.h"
#include "emoji/GameController.h"
#include "emoji/PopoupCompleted.h"
#include "emoji/PopupNewCatergory.h"
#include "emoji/ToggleRow.h"
#include "kit/Accessibility.h"
#include "kit/Theme.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_pool.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/draw_list.h"
#include "platform/engine/ui/text.h"
#include "platform/services/save_store.h"
#include "platform/services/save_store_records.h"
#include "shell/KeyES3Manager.h"
#include "tests/emoji/emoji_game.h"
#include "tests/support/screen_checks.h"

namespace {

using emoji_test::EmojiGame;
using emoji_test::EmojiGameOptions;
using Size = test_support::ScreenSize;

// A returning player at `level` (its extra pages shown), drawn on a screen of `size`.
EmojiGameOptions PlayerAt(int level, Size size) {
    EmojiGameOptions options;
    options.width = size.width;
    options.height = size.height;
    options.screen = true;
    options.before_start = [level](services::SaveStore& store) {
        Emoji::ElementDataMergeSuccessfully record;
        record.Level = level;
        services::SaveRecord(store, KeyES3Manager::Emoiji_KeyDataMergeSuccessfully, record);
    };
    return options;
}

// The flying icon out in the scene (not waiting in the pool), wherever it was put.
engine::GameObject* FlyingIcon(engine::GameObject& root, const engine::GameObject& iconTemplate) {
    const engine::ObjectPool& pool = engine::ObjectPool::For(root);
    std::function<engine::GameObject*(engine::GameObject&)> walk = [&](engine::GameObject& object) -> engine::GameObject* {
        if (object.Name() == iconTemplate.Name() && pool.IsSpawned(&object)) return &object;
        for (const auto& child : object.Children()) {
            if (engine::GameObject* found = walk(*child)) return found;
        }
        return nullptr;
    };
    return walk(root);
}

bool InsideCanvas(const engine::Rect& r) {
    return r.x >= 0 && r.y >= 0 && r.x + r.w <= theme::kCanvasWidth && r.y + r.h <= theme::kCanvasHeight;
}

// The pixels of a canvas box at this screen's scale.
int PixelArea(const engine::Rect& box, Size size) {
    const float scale = static_cast<float>(size.width) / theme::kCanvasWidth;
    return static_cast<int>(box.w * scale) * static_cast<int>(box.h * scale);
}

// Adds `c` of `from` to `to` (with the clip `clip`, an index into `to`'s clips).
void Copy(const engine::DrawList& from, const engine::DrawCommand& c, std::int32_t clip, engine::DrawList& to) {
    switch (c.kind) {
        case engine::DrawKind::Quad:
            to.AddQuad(c.rect, c.texture, c.color, c.uv, clip, c.rotation);
            break;
        case engine::DrawKind::Mesh:
            to.AddMesh(from.MeshVertices(c), c.count, from.MeshIndices(c), c.index_count, c.texture, clip);
            break;
        case engine::DrawKind::Text:
            to.AddText(from.Text(c), from.Font(c), c.font_size, c.color, c.rect, c.h_align, c.v_align, c.wrap, c.rich,
                       clip, c.scale, c.rotation);
            break;
    }
}

// The pixels of `glyph`'s box that its ink changes on the last frame as drawn, and as it would be
// drawn last of all and unclipped (its whole ink, nothing over it). Both are zero when it is not
// drawn; as drawn is less than whole when something covers it or a clip cuts it.
struct Ink {
    int drawn = 0;
    int whole = 0;
};

Ink InkOf(test_support::GameHarness& game, const engine::Text& glyph) {
    engine::Harness& harness = game.Engine();
    const engine::FramePixels with = harness.ReadFrame();
    const engine::DrawList& list = harness.LastDrawList();
    const engine::Rect box = glyph.Transform().WorldRect();
    const auto isGlyph = [&](const engine::DrawCommand& c) {
        return c.kind == engine::DrawKind::Text && list.Text(c) == glyph.GetText() && std::fabs(c.rect.x - box.x) < 1 &&
               std::fabs(c.rect.y - box.y) < 1 && std::fabs(c.rect.w - box.w) < 1 && std::fabs(c.rect.h - box.h) < 1;
    };
    engine::DrawList without;
    engine::DrawList onTop;
    for (engine::DrawList* copy : {&without, &onTop}) {
        copy->SetCanvasSize(list.CanvasSize());
        for (const engine::Rect& clip : list.Clips()) copy->AddClip(clip);
    }
    const engine::DrawCommand* found = nullptr;
    for (const engine::DrawCommand& c : list.Commands()) {
        if (isGlyph(c)) {
            found = &c;
            continue;
        }
        Copy(list, c, c.clip, without);
        Copy(list, c, c.clip, onTop);
    }
    if (!found) return {};
    Copy(list, *found, -1, onTop);
    const auto frameOf = [&](const engine::DrawList& drawn) {
        harness.Platform()->Draw(drawn, harness.Ui().GetViewport());
        return harness.Platform()->ReadFrame();
    };
    const engine::FramePixels bare = frameOf(without);
    const engine::FramePixels whole = frameOf(onTop);
    harness.Platform()->Draw(list, harness.Ui().GetViewport());
    // The box in pixels, top-left origin (the canvas is y up).
    const float scale = static_cast<float>(with.width) / theme::kCanvasWidth;
    const int x0 = std::max(0, static_cast<int>(box.x * scale));
    const int x1 = std::min(with.width, static_cast<int>((box.x + box.w) * scale));
    const int y0 = std::max(0, static_cast<int>((theme::kCanvasHeight - box.y - box.h) * scale));
    const int y1 = std::min(with.height, static_cast<int>((theme::kCanvasHeight - box.y) * scale));
    const auto differs = [](engine::Color a, engine::Color b) {
        return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)}) > 24.0f / 255;
    };
    Ink ink;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (differs(with.At(x, y), bare.At(x, y))) ++ink.drawn;
            if (differs(whole.At(x, y), bare.At(x, y))) ++ink.whole;
        }
    }
    return ink;
}

// The icon's ink is on the frame, whole: not hidden, clipped or covered.
void ExpectWholeInk(test_support::GameHarness& game, const engine::Text& glyph, Size size, const std::string& when) {
    const engine::Rect box = glyph.Transform().WorldRect();
    const Ink ink = InkOf(game, glyph);
    EXPECT_GT(ink.whole, PixelArea(box, size) / 10) << when << ": the icon is not drawn";
    EXPECT_GE(ink.drawn, ink.whole * 9 / 10) << when << ": the icon is cut or covered";
}

float Distance(engine::Vec3 a, engine::Vec3 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

struct Flight {
    const char* name;
    int level;  // the player's level: the extra pages shown before
    int page;   // the page the offer brings
    Size size;
    bool lessMotion;
};

void PrintTo(const Flight& c, std::ostream* out) {
    *out << c.name << " at " << c.size.width << "x" << c.size.height;
}

class EmojiCategoryFlight : public ::testing::TestWithParam<Flight> {};

// Closed with X, the offer sends its icon to the page's toggle. Half a second on, the icon is out
// in the scene, inside the screen and its ink is on the drawn frame (not hidden under a toggle that
// is not shown yet, nor cut by the toggle row); near its landing it is still drawn, over the menu;
// it lands on the place where the page's toggle stands once the row has brought it into view (at
// the row's end when the row has to scroll to it). With less motion it stands on that place from
// the start and fades in.
TEST_P(EmojiCategoryFlight, TheIconIsSeenAllTheWayFromThePopupToItsToggle) {
    const Flight c = GetParam();
    EmojiGame emoji(PlayerAt(c.level, c.size));
    kit::SetLessMotion(c.lessMotion);
    test_support::GameHarness& game = emoji.Game();
    Emoji::GameController& controller = emoji.Controller();
    Emoji::PopupNewCatergory* offer = controller.PopoupCompleted.Get()->_popupNewCatergory.Get();
    ASSERT_EQ(controller.toggleRow.Get()->ShownCount(), c.page) << "the page joins at the row's end";
    offer->Show((c.page - 3) * 3);
    game.Wait(0.5);
    ASSERT_EQ(offer->index, c.page);
    const engine::Vec3 start = offer->imageCatergory.Get()->Transform().Position();
    engine::GameObject& canvas = *game.Find("EmojiCanvas");
    engine::GameObject& toggle = controller.ListTogges[static_cast<std::size_t>(c.page)].Get()->Owner();

    offer->btnX.Get()->Press();
    game.Wait(0.5);
    engine::GameObject* icon = FlyingIcon(canvas, *offer->iconCatergory.Get());
    ASSERT_NE(icon, nullptr) << "the icon is taken from the pool";
    ASSERT_FALSE(toggle.ActiveSelf()) << "half-way, the icon has not landed";
    EXPECT_TRUE(icon->ActiveInHierarchy()) << "the icon is hidden with what it was put under";
    const engine::Text* glyph = icon->GetComponentInChildren<engine::Text>();
    ASSERT_NE(glyph, nullptr);
    const engine::Rect box = glyph->Transform().WorldRect();
    EXPECT_TRUE(InsideCanvas(box)) << "at " << box.x << ", " << box.y;
    ExpectWholeInk(game, *glyph, c.size, "half-way");
    if (const char* dir = std::getenv("MIXMERGE_SCREENSHOT_DIR"); dir && *dir) {
        EXPECT_TRUE(game.Screenshot(test_support::ShotPath(game, std::string("category_flight_") + c.name, c.size)));
    }
    const engine::Vec3 halfway = icon->Transform().Position();

    game.Wait(0.4);
    ASSERT_FALSE(toggle.ActiveSelf());
    EXPECT_TRUE(icon->ActiveInHierarchy());
    EXPECT_TRUE(InsideCanvas(glyph->Transform().WorldRect()));
    ExpectWholeInk(game, *glyph, c.size, "near its landing");

    // Frame by frame to the landing, which shows the toggle and sends the icon back to the pool.
    engine::Vec3 last = icon->Transform().Position();
    ASSERT_TRUE(game.RunUntil(
        [&] {
            if (toggle.ActiveSelf()) return true;
            last = icon->Transform().Position();
            return false;
        },
        1))
        << "the icon lands about a second after the close";
    EXPECT_FALSE(engine::ObjectPool::For(canvas).IsSpawned(icon)) << "the icon went back to the pool";
    game.Wait(1.0);
    const engine::Vec3 landing = toggle.Transform().Position();
    EXPECT_LT(Distance(last, landing), 2.0f) << "the icon landed away from its toggle";
    const float way = Distance(start, landing);
    ASSERT_GT(way, 300) << "the popup's picture lies well above the toggle row";
    if (c.lessMotion) {
        EXPECT_LT(Distance(halfway, landing), 1.0f) << "with less motion the icon stands on its landing";
    } else {
        // An ease out: three quarters of the way at half the time.
        EXPECT_GT(Distance(halfway, start), way * 0.3f) << "the icon is seen leaving the popup's place";
        EXPECT_GT(Distance(halfway, landing), way * 0.1f);
    }
    kit::SetLessMotion(false);
}

INSTANTIATE_TEST_SUITE_P(PagesAndSizes, EmojiCategoryFlight,
                         ::testing::Values(Flight{"page4", 1, 4, {540, 960}, false},
                                           Flight{"page6_row_scrolls", 6, 6, {540, 960}, false},
                                           Flight{"page7_row_scrolls", 9, 7, {1080, 1920}, false},
                                           Flight{"page5_less_motion", 3, 5, {540, 960}, true},
                                           Flight{"page6_less_motion", 6, 6, {1080, 1920}, true}),
                         [](const auto& flight) {
                             return std::string(flight.param.name) + "_" + std::to_string(flight.param.size.width) +
                                    "x" + std::to_string(flight.param.size.height);
                         });

}  // namespace
