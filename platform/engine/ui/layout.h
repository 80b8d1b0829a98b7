#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ui/text.h"

namespace engine {

class GameObject;

// A component that sizes its own rect or places its children. The UI runs every controller
// top-down before it handles input and before it draws; ForceRebuildLayout runs them at once.
class LayoutController {
  public:
    virtual ~LayoutController() = default;
    // Lower runs first among the controllers of one object (fitters size, then grids place).
    virtual int LayoutOrder() const { return 0; }
    virtual void SetLayout() = 0;
};

struct Padding {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
    bool operator==(const Padding&) const = default;
};

// Places active children in a grid of equal cells, row by row from the upper left.
class GridLayoutGroup final : public Behaviour<GridLayoutGroup>, public LayoutController {
  public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 CellSize() const { return cell_size_; }
    void SetCellSize(Vec2 size) { cell_size_ = size; }
    Vec2 Spacing() const { return spacing_; }
    void SetSpacing(Vec2 spacing) { spacing_ = spacing; }
    const Padding& GetPadding() const { return padding_; }
    void SetPadding(Padding padding) { padding_ = padding; }
    Constraint GetConstraint() const { return constraint_; }
    void SetConstraint(Constraint constraint, int count = 1);
    int ConstraintCount() const { return constraint_count_; }
    TextAnchor ChildAlignment() const { return child_alignment_; }
    void SetChildAlignment(TextAnchor alignment) { child_alignment_ = alignment; }

    // Columns and rows the current children take in the current width.
    int ColumnCount() const;
    int RowCount() const;
    // The size that holds every child with padding and spacing.
    Vec2 PreferredSize() const;
    std::vector<GameObject*> LayoutChildren() const;

    int LayoutOrder() const override { return 1; }
    void SetLayout() override;

  private:
    int Columns(float width, int count) const;

    Vec2 cell_size_{100, 100};
    Vec2 spacing_{0, 0};
    Padding padding_;
    Constraint constraint_ = Constraint::Flexible;
    int constraint_count_ = 2;
    TextAnchor child_alignment_ = TextAnchor::UpperLeft;
};

// Sizes its own rect to the preferred size of the grid on the same object (a list that grows
// with its items inside a scroll view).
class ContentSizeFitter final : public Behaviour<ContentSizeFitter>, public LayoutController {
  public:
    bool FitWidth() const { return fit_width_; }
    bool FitHeight() const { return fit_height_; }
    void SetFit(bool width, bool height) {
        fit_width_ = width;
        fit_height_ = height;
    }
    int LayoutOrder() const override { return 0; }
    void SetLayout() override;

  private:
    bool fit_width_ = false;
    bool fit_height_ = true;
};

// Runs the layout controllers of `root` and its active descendants, top-down.
void ForceRebuildLayout(GameObject& root);

}  // namespace engine
