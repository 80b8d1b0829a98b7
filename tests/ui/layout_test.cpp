#include <gtest/gtest.h>

#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/layout.h"
#include "platform/engine/ui/scroll_rect.h"
#include "platform/engine/ui/scroll_snap.h"
#include "tests/support/harness.h"
#include "tests/support/ui_builder.h"

namespace engine {
namespace {

struct GridCase {
    const char* name;
    Vec2 size;
    Vec2 cell;
    Vec2 spacing;
    Padding padding;
    GridLayoutGroup::Constraint constraint;
    int constraint_count;
    TextAnchor alignment;
    int children;
    int expected_columns;
    int expected_rows;
    // Centre of child 0 and of the last child, in the grid's own space from its lower-left corner.
    Vec2 first_centre;
    Vec2 last_centre;
};

class GridLayoutTest : public ::testing::TestWithParam<GridCase> {};

TEST_P(GridLayoutTest, PlacesCellsRowByRowFromTheUpperLeft) {
    const GridCase& c = GetParam();
    Harness harness;
    GameObject* canvas = MakeCanvas();
    GameObject* grid_object = MakeBox(canvas, "Grid", {100, 100, c.size.x, c.size.y});
    auto* grid = grid_object->AddComponent<GridLayoutGroup>();
    grid->SetCellSize(c.cell);
    grid->SetSpacing(c.spacing);
    grid->SetPadding(c.padding);
    grid->SetConstraint(c.constraint, c.constraint_count);
    grid->SetChildAlignment(c.alignment);
    for (int i = 0; i < c.children; ++i) GameObject::Create("Cell" + std::to_string(i), grid_object);
    // An inactive child takes no cell.
    GameObject::Create("Hidden", grid_object)->SetActive(false);
    harness.Step();

    EXPECT_EQ(grid->ColumnCount(), c.expected_columns);
    EXPECT_EQ(grid->RowCount(), c.expected_rows);
    auto centre_of = [&](int index) {
        Rect world = grid_object->Child(static_cast<std::size_t>(index))->Transform().WorldRect();
        EXPECT_FLOAT_EQ(world.w, c.cell.x);
        EXPECT_FLOAT_EQ(world.h, c.cell.y);
        return world.Center() - Vec2{100, 100};
    };
    Vec2 first = centre_of(0);
    Vec2 last = centre_of(c.children - 1);
    EXPECT_NEAR(first.x, c.first_centre.x, 1e-3);
    EXPECT_NEAR(first.y, c.first_centre.y, 1e-3);
    EXPECT_NEAR(last.x, c.last_centre.x, 1e-3);
    EXPECT_NEAR(last.y, c.last_centre.y, 1e-3);
}

using C = GridLayoutGroup::Constraint;
INSTANTIATE_TEST_SUITE_P(
    Grids, GridLayoutTest,
    ::testing::Values(
        // 400 wide, 100-unit cells with 10 spacing and 5 padding: three columns fit.
        GridCase{"flexible",
                 {400, 400},
                 {100, 100},
                 {10, 10},
                 {5, 5, 5, 5},
                 C::Flexible,
                 1,
                 TextAnchor::UpperLeft,
                 7,
                 3,
                 3,
                 {55, 345},
                 {55, 125}},
        // A side menu page: four columns, three rows of 150 x 150 with spacing from the width.
        GridCase{"fixed columns",
                 {800, 600},
                 {150, 150},
                 {50, 50},
                 {25, 25, 25, 25},
                 C::FixedColumnCount,
                 4,
                 TextAnchor::UpperLeft,
                 12,
                 4,
                 3,
                 {100, 500},
                 {700, 100}},
        GridCase{"fixed rows",
                 {600, 300},
                 {100, 100},
                 {0, 0},
                 {},
                 C::FixedRowCount,
                 2,
                 TextAnchor::UpperLeft,
                 5,
                 3,
                 2,
                 {50, 250},
                 {150, 150}},
        // Centred children: the block of cells sits in the middle of the spare room.
        GridCase{"centred",
                 {500, 300},
                 {100, 100},
                 {0, 0},
                 {},
                 C::FixedColumnCount,
                 3,
                 TextAnchor::MiddleCenter,
                 3,
                 3,
                 1,
                 {150, 150},
                 {350, 150}},
        // Two children of a four-column grid: the two cells they take are centred, not the four.
        GridCase{"centred partial row",
                 {600, 300},
                 {100, 100},
                 {0, 0},
                 {},
                 C::FixedColumnCount,
                 4,
                 TextAnchor::MiddleCenter,
                 2,
                 4,
                 1,
                 {250, 150},
                 {350, 150}},
        GridCase{"lower right fixed rows",
                 {600, 300},
                 {100, 100},
                 {0, 0},
                 {},
                 C::FixedRowCount,
                 3,
                 TextAnchor::LowerRight,
                 1,
                 1,
                 3,
                 {550, 50},
                 {550, 50}}),
    [](const ::testing::TestParamInfo<GridCase>& param_info) {
        std::string name = param_info.param.name;
        for (char& ch : name) {
            if (ch == ' ') ch = '_';
        }
        return name;
    });

// A side-menu page as the play screen fits it: the grid takes the page view's viewport size, a
// quarter of the width per column and a third of the height per row, and a whole-number margin
// of half the horizontal gap. Twelve slots then fill the view exactly, four by three.
TEST(GridFit, TwelveSlotsFillOnePageOfAPageView) {
    Harness harness(HarnessOptions{1080, 1920});
    GameObject* canvas = MakeCanvas();
    GameObject* view = MakeBox(canvas, "Menu", {40, 100, 1000, 630});
    view->AddComponent<RectMask>();
    auto* scroll = view->AddComponent<ScrollView>();
    scroll->SetContent(GameObject::Create("Content", view));
    auto* snap = view->AddComponent<ScrollSnap>();
    GameObject* page_template = GameObject::CreateTemplate("Page");
    GameObject* grid_object = GameObject::Create("Grid", page_template);
    auto* grid = grid_object->AddComponent<GridLayoutGroup>();
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount, 4);
    for (int i = 0; i < 12; ++i) GameObject::Create("Slot", grid_object);
    GameObject* page = snap->AddPage(*page_template, 0);
    harness.Step();

    GameObject& fitted = Must(page->Find("Grid"));
    auto& fitted_grid = MustHave<GridLayoutGroup>(&fitted);
    Vec2 cell{170, 150};
    ScrollRect* enclosing = fitted.GetComponentInParent<ScrollRect>();
    ASSERT_NE(enclosing, nullptr);
    Vec2 view_size = enclosing->Viewport()->Transform().Size();
    fitted.Transform().SetSizeDelta(view_size);
    float sx = view_size.x * 0.25f - cell.x;
    float p = static_cast<float>(static_cast<int>(sx) / 2);
    fitted_grid.SetPadding({p, p, p, p});
    fitted_grid.SetCellSize(cell);
    fitted_grid.SetSpacing({sx, view_size.y / 3 - cell.y});
    harness.Step();

    ASSERT_EQ(view_size, (Vec2{1000, 630}));
    EXPECT_EQ(fitted_grid.RowCount(), 3);
    std::vector<Rect> slots;
    for (std::size_t i = 0; i < 12; ++i) slots.push_back(fitted.Child(i)->Transform().WorldRect());
    // Margin 40 (a gap of 80 halved), steps of 250 across and 210 down from the view's top-left.
    EXPECT_EQ(slots[0], (Rect{80, 730 - 40 - 150, 170, 150}));
    EXPECT_EQ(slots[3], (Rect{80 + 3 * 250, 730 - 40 - 150, 170, 150}));
    EXPECT_EQ(slots[11], (Rect{80 + 3 * 250, 730 - 40 - 2 * 210 - 150, 170, 150}));
    Rect view_rect = view->Transform().WorldRect();
    for (const Rect& slot : slots) {
        EXPECT_TRUE(view_rect.Contains(slot.Min()) && view_rect.Contains(slot.Max()))
            << "every slot is in view";
    }
}

TEST(ContentSizeFitter, GrowsTheContentWithItsGrid) {
    Harness harness;
    GameObject* canvas = MakeCanvas();
    GameObject* list = MakeBox(canvas, "List", {0, 0, 330, 10});
    auto* grid = list->AddComponent<GridLayoutGroup>();
    grid->SetCellSize({100, 50});
    grid->SetSpacing({10, 20});
    grid->SetPadding({5, 5, 10, 10});
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount, 3);
    list->AddComponent<ContentSizeFitter>()->SetFit(false, true);
    for (int i = 0; i < 7; ++i) GameObject::Create("Item", list);
    ForceRebuildLayout(*list);
    // Three rows: 10 + 3 * 50 + 2 * 20 + 10.
    EXPECT_FLOAT_EQ(list->Transform().Size().y, 210);
    EXPECT_FLOAT_EQ(list->Transform().Size().x, 330);
    EXPECT_EQ(grid->PreferredSize(), (Vec2{5 + 3 * 100 + 2 * 10 + 5, 210}));
}

}  // namespace
}  // namespace engine
