#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ui/graphic.h"

namespace engine {

// Root of a drawn UI tree. A canvas at the top of its tree covers the whole screen in canvas
// units (its rect is kept at the reference resolution); one below another canvas is a marker
// that game code looks up ("the nearest canvas above"). Root canvases draw in sort order.
class Canvas final : public Behaviour<Canvas> {
  public:
    // Pixels per canvas unit on the current screen (a nested canvas answers for its root).
    float ScaleFactor() const;
    int SortOrder() const { return sort_order_; }
    void SetSortOrder(int order) { sort_order_ = order; }
    bool IsRootCanvas() const;
    // The top-most canvas of this canvas's tree.
    Canvas* RootCanvas();

    // Kept up to date by the UI system each frame.
    void SetScaleFactor(float factor) { scale_factor_ = factor; }
    // Places a root canvas over the canvas area (reference resolution, origin bottom-left).
    void FitToCanvas(Vec2 canvas_size);

  private:
    float scale_factor_ = 1;
    int sort_order_ = 0;
};

// Alpha for a whole subtree, and whether the subtree may receive pointer hits.
class CanvasGroup final : public Behaviour<CanvasGroup>, public RaycastFilter {
  public:
    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha) { alpha_ = alpha < 0 ? 0 : alpha > 1 ? 1 : alpha; }
    bool BlocksRaycasts() const { return blocks_raycasts_; }
    void SetBlocksRaycasts(bool value) { blocks_raycasts_ = value; }
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool value) { interactable_ = value; }
    // Groups above this one stop applying (alpha, hits, interactable).
    bool IgnoreParentGroups() const { return ignore_parent_groups_; }
    void SetIgnoreParentGroups(bool value) { ignore_parent_groups_ = value; }

    bool IsRaycastLocationValid(Vec2, const Viewport&) const override { return blocks_raycasts_; }

  private:
    float alpha_ = 1;
    bool blocks_raycasts_ = true;
    bool interactable_ = true;
    bool ignore_parent_groups_ = false;
};

// Clips the drawing of its subtree to its own rect (axis-aligned in canvas space) and lets
// pointer hits land only inside it.
class RectMask final : public Behaviour<RectMask>, public RaycastFilter {
  public:
    bool IsRaycastLocationValid(Vec2 screen_point, const Viewport& viewport) const override;
};

// Whether a screen point lies inside a rect transform's rect (as the player sees it).
bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screen_point, const Viewport& viewport);
// Whether an interactable flag holds once the canvas groups above an object are applied.
bool GroupsAllowInteraction(const GameObject& object);

}  // namespace engine
