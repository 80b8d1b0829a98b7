#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/layout.h"
#include "platform/engine/ui/pointer_events.h"
#include "platform/engine/ui/scroll_rect.h"
#include "platform/engine/ui/signal.h"

namespace engine {

// A horizontal page view over the scroll rect on the same object: the content's active children
// are the pages, each as wide as the view, side by side. A released drag snaps to the nearest
// page, or one page on when the flick was quick and far enough. The page-selected signal fires
// with the centred page whenever that changes (and when a page is asked for that is already
// centred), so listeners reading CenteredPage() see the new page.
class ScrollSnap final : public Behaviour<ScrollSnap>,
                         public LayoutController,
                         public BeginDragHandler,
                         public EndDragHandler {
  public:
    // Copies `page_template` into the content at `index` (clamped to 0..PageCount) and returns
    // the new page. The page in view stays in view.
    GameObject* AddPage(const GameObject& page_template, int index);
    // Removes the page at `index` at once from the page order (the object itself is destroyed at
    // the end of the frame). Out-of-range indices are ignored.
    void RemovePage(int index);
    int PageCount() const;
    GameObject* Page(int index) const;
    GameObject* LastPage() const { return Page(PageCount() - 1); }
    std::vector<GameObject*> Pages() const;

    void NextPage();
    void PreviousPage();
    void GoToPage(int index, bool animate = true);
    // The page shown, or the one being snapped to.
    int CurrentPage() const { return current_page_; }
    // The page whose centre is nearest the view's centre right now.
    int CenteredPage() const;
    bool IsFirstPage() const { return current_page_ <= 0; }
    bool IsLastPage() const { return current_page_ >= PageCount() - 1; }
    bool IsSnapping() const { return snapping_; }

    Signal<int>& OnPageSelected() { return on_page_selected_; }

    // Page units per second the snap closes in by (a lerp factor), and what counts as a flick.
    float SnapSpeed() const { return snap_speed_; }
    void SetSnapSpeed(float speed) { snap_speed_ = speed; }
    void SetFlick(float distance, float seconds) {
        flick_distance_ = distance;
        flick_seconds_ = seconds;
    }

    int LayoutOrder() const override { return 2; }
    void SetLayout() override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

  protected:
    void Awake() override;
    void LateUpdate() override;

  private:
    ScrollRect* Scroll() const;
    GameObject* ContentObject() const;
    float PageWidth() const;
    float PositionOf(int page) const { return -PageWidth() * static_cast<float>(page); }
    void PublishCentred(bool force);

    int current_page_ = 0;
    int published_page_ = -1;
    bool snapping_ = false;
    float snap_speed_ = 10;
    float flick_distance_ = 100;
    float flick_seconds_ = 0.3f;
    float drag_start_x_ = 0;
    double drag_start_time_ = 0;
    int drag_start_page_ = 0;
    Signal<int> on_page_selected_;
};

}  // namespace engine
