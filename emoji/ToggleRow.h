#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/layout.h"
#include "platform/engine/ui/mesh_graphic.h"
#include "platform/engine/ui/pointer_events.h"

namespace engine {
class GameObject;
class ScrollRect;
}  // namespace engine

namespace Emoji {

// The menu's row of page toggles, on the object of the row's sideways scroll view (a plain
// engine::ScrollView that clips its content). The toggles sit a pitch apart along the content, in
// page order, hidden ones last; the row sizes the content to the toggles shown. Six fit in view:
// with seven or eight the row scrolls, and whenever it comes to rest it rests on a whole toggle at
// its left edge, so every toggle in view takes touches on its whole square and none is cut by the
// row's ends. The game keeps the selected page's toggle in view (KeepInView); an arrow at either
// end shows while toggles lie beyond it.
class ToggleRow final : public engine::Behaviour<ToggleRow>,
                        public engine::LayoutController,
                        public engine::BeginDragHandler,
                        public engine::EndDragHandler {
  public:
    // Scene settings: the cues beside the view (either may be unset).
    engine::Handle<engine::GameObject> arrowLeft;
    engine::Handle<engine::GameObject> arrowRight;
    // What is drawn over the row, outside its clipping, and kept over a toggle as the row scrolls:
    // the arrival bursts, which the row would cut to its own band, and the places the new
    // category's icon flies to.
    struct Follower {
        engine::Handle<engine::GameObject> object;
        engine::Handle<engine::GameObject> toggle;
        // Kept to the row's view: over the toggle while it is in view, else over the whole
        // toggle's place at the nearer end of the view, where KeepInView brings the toggle. A toggle
        // about to join beyond the row's end is thus met where the player will see it.
        bool inView = false;
    };
    std::vector<Follower> followers;

    // Brings toggle `index` wholly into view, moving the row as little as it can: a short slide,
    // or at once with less motion.
    void KeepInView(int index);
    // The toggle at the row's left edge once it is at rest.
    int FirstInView() const { return first_; }
    // How many toggles are shown (the content's active children).
    int ShownCount() const;
    bool IsSettling() const { return settling_; }

    int LayoutOrder() const override { return 0; }
    void SetLayout() override;
    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;

  protected:
    void LateUpdate() override;

  private:
    engine::ScrollRect* Scroll() const;
    // The left-edge toggle of the row's last rest, where the last shown toggle is at its right end.
    int LastFirst() const;
    void ShowArrows();
    void PlaceFollowers();

    int first_ = 0;
    bool settling_ = false;
};

// The small arrow beside the toggle row that says more toggles lie that way: a triangle pointing
// left or right, filling its rect, in its colour. Build it with its hits off: it only tells.
class ToggleRowArrow final : public engine::Behaviour<ToggleRowArrow, engine::MeshGraphic> {
  public:
    bool pointsRight = true;

  protected:
    void OnPopulateMesh(engine::VertexHelper& mesh) override;
};

}  // namespace Emoji
