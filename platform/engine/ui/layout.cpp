/*
 * Lays out UI objects by walking down from a root and running the layout controllers on each
 * active object. A grid turns its child list and the rect's current width into a column count,
 * from which rows, preferred size and cell positions follow. The fitter resizes the rect to the
 * preferred size of the grid beside it, and must run before that grid aligns its cells.
 */
#include "platform/engine/ui/layout.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/ui_tree.h"

namespace engine {

void GridLayoutGroup::SetConstraint(Constraint constraint, int count) {
    constraint_ = constraint;
    constraint_count_ = std::max(1, count);
}

std::vector<GameObject*> GridLayoutGroup::LayoutChildren() const {
    std::vector<GameObject*> children;
    for (const auto& child : Owner().Children()) {
        if (child->ActiveSelf() && !child->IsDestroyPending()) children.push_back(child.get());
    }
    return children;
}

// With no children, fixed columns are still reported, so the preferred width holds; the other
// modes give 0. FixedRowCount rounds up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
int GridLayoutGroup::Columns(float width, int count) const {
    if (count <= 0) return constraint_ == Constraint::FixedColumnCount ? constraint_count_ : 0;
    switch (constraint_) {
        case Constraint::FixedColumnCount:
            return constraint_count_;
        case Constraint::FixedRowCount:
            return (count + constraint_count_ - 1) / constraint_count_;
        case Constraint::Flexible:
            break;
    }
    float inner = width - padding_.left - padding_.right;
    float step = cell_size_.x + spacing_.x;
    // The last column has no gap after it, so one gap is added to the width: 320 inner, cells of
    // 100 and gaps of 10 give 330 / 110 = 3. The 0.001 keeps rounding from dropping a column that
    // fits exactly.
    int fit = step > 0 ? static_cast<int>(std::floor((inner + spacing_.x + 0.001f) / step)) : count;
    // At least one, since RowCount and SetLayout divide by it.
    return std::clamp(fit, 1, count);
}

int GridLayoutGroup::ColumnCount() const {
    return Columns(Transform().Size().x, static_cast<int>(LayoutChildren().size()));
}

int GridLayoutGroup::RowCount() const {
    int count = static_cast<int>(LayoutChildren().size());
    int columns = Columns(Transform().Size().x, count);
    if (count == 0 || columns == 0) return 0;
    // The fixed count is reported even when the children fill fewer rows: 4 children at 3 rows
    // make 2 columns and use 2 rows, yet PreferredSize reserves 3.
    if (constraint_ == Constraint::FixedRowCount) return constraint_count_;
    return (count + columns - 1) / columns;
}

Vec2 GridLayoutGroup::PreferredSize() const {
    int columns = ColumnCount();
    int rows = RowCount();
    float w = padding_.left + padding_.right;
    float h = padding_.top + padding_.bottom;
    if (columns > 0)
        w += static_cast<float>(columns) * cell_size_.x + static_cast<float>(columns - 1) * spacing_.x;
    if (rows > 0) h += static_cast<float>(rows) * cell_size_.y + static_cast<float>(rows - 1) * spacing_.y;
    return {w, h};
}

void GridLayoutGroup::SetLayout() {
    std::vector<GameObject*> children = LayoutChildren();
    int count = static_cast<int>(children.size());
    if (count == 0) return;
    Vec2 size = Transform().Size();
    int columns = Columns(size.x, count);
    // Children fill rows first. Alignment places the cells the children take, not the whole
    // fixed grid: two children of a four-column grid sit in the middle when centred.
    int used_columns = std::min(columns, count);
    int used_rows = (count + columns - 1) / columns;
    if (constraint_ == Constraint::FixedRowCount) used_rows = std::min(used_rows, constraint_count_);
    float used_w =
        static_cast<float>(used_columns) * cell_size_.x + static_cast<float>(used_columns - 1) * spacing_.x;
    float used_h =
        static_cast<float>(used_rows) * cell_size_.y + static_cast<float>(used_rows - 1) * spacing_.y;
    // Read as row * 3 + column: value 5 gives align_x 1 and align_y 0.5.
    int anchor = static_cast<int>(child_alignment_);
    float align_x = static_cast<float>(anchor % 3) * 0.5f;
    float align_y = static_cast<float>(anchor / 3) * 0.5f;
    float start_x = padding_.left + (size.x - padding_.left - padding_.right - used_w) * align_x;
    float start_y = padding_.top + (size.y - padding_.top - padding_.bottom - used_h) * align_y;
    for (int i = 0; i < count; ++i) {
        int column = i % columns;
        int row = i / columns;
        RectTransform& child = children[static_cast<std::size_t>(i)]->Transform();
        Vec2 pivot = child.Pivot();
        // Cells are placed from the parent's upper-left corner, as distances right and down.
        child.SetAnchors({0, 1}, {0, 1});
        child.SetSizeDelta(cell_size_);
        float x = start_x + static_cast<float>(column) * (cell_size_.x + spacing_.x);
        float y = start_y + static_cast<float>(row) * (cell_size_.y + spacing_.y);
        // Pivot y counts up from the cell's bottom while y here counts down, hence 1 - pivot.y. A
        // 100-unit cell at x 110, y 0 with a centred pivot lands at (160, -50).
        child.SetAnchoredPosition({x + cell_size_.x * pivot.x, -(y + cell_size_.y * (1 - pivot.y))});
    }
}

void ContentSizeFitter::SetLayout() {
    auto* grid = GetComponent<GridLayoutGroup>();
    if (!grid) return;
    Vec2 size = Transform().Size();
    Vec2 preferred = grid->PreferredSize();
    Transform().SetSize({fit_width_ ? preferred.x : size.x, fit_height_ ? preferred.y : size.y});
}

namespace {

// Runs at most eight controllers, the first found; the stable sort keeps component order among
// equal LayoutOrder values.
void RunControllers(GameObject& object) {
    LayoutController* controllers[8];
    std::size_t count = 0;
    for (const auto& component : object.Components()) {
        if (!(Classify(*component) & kLayoutController)) continue;
        if (!component->IsActiveAndEnabled() || component->IsDestroyPending()) continue;
        if (count < 8) controllers[count++] = dynamic_cast<LayoutController*>(component.get());
    }
    std::stable_sort(controllers, controllers + count, [](LayoutController* a, LayoutController* b) {
        return a->LayoutOrder() < b->LayoutOrder();
    });
    for (std::size_t i = 0; i < count; ++i) controllers[i]->SetLayout();
}

// Parents go first because a grid sets the size its children's controllers then read. A child that
// resizes itself here does not rerun its parent's grid.
void RebuildTree(GameObject& object) {
    RunControllers(object);
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        GameObject* child = object.Child(i);
        if (child->ActiveSelf() && !child->IsDestroyPending()) RebuildTree(*child);
    }
}

}  // namespace

void ForceRebuildLayout(GameObject& root) {
    if (root.ActiveInHierarchy()) RebuildTree(root);
}

}  // namespace engine
