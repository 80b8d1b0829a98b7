/*
 * Turns a horizontally dragged content rect into a row of pages that comes to rest on one of them.
 * Layout, snapping and the centred-page lookup share one rule: page k is in view when the
 * content's x is -k * width. The start of a drag records position, time and page, its end picks a
 * target, and LateUpdate then closes in on that target frame by frame. current_page_ is the page
 * aimed for and published_page_ the one listeners last heard of, so the two can differ while a
 * snap runs.
 */
#include "platform/engine/ui/scroll_snap.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/world.h"

namespace engine {

void ScrollSnap::Awake() {
    // Pages lie side by side, so the vertical axis is switched off.
    if (ScrollRect* scroll = Scroll()) scroll->SetAxes(true, false);
}

ScrollRect* ScrollSnap::Scroll() const {
    return GetComponent<ScrollRect>();
}

GameObject* ScrollSnap::ContentObject() const {
    ScrollRect* scroll = Scroll();
    return scroll ? scroll->Content() : nullptr;
}

float ScrollSnap::PageWidth() const {
    ScrollRect* scroll = Scroll();
    if (!scroll) return 0;
    return scroll->Viewport()->Transform().Size().x;
}

// The list is rebuilt from the children on each call, so a page that is switched off or about to
// be destroyed drops out of the numbering at once.
std::vector<GameObject*> ScrollSnap::Pages() const {
    std::vector<GameObject*> pages;
    GameObject* content = ContentObject();
    if (!content) return pages;
    for (const auto& child : content->Children()) {
        if (child->ActiveSelf() && !child->IsDestroyPending()) pages.push_back(child.get());
    }
    return pages;
}

int ScrollSnap::PageCount() const {
    return static_cast<int>(Pages().size());
}

GameObject* ScrollSnap::Page(int index) const {
    std::vector<GameObject*> pages = Pages();
    if (index < 0 || index >= static_cast<int>(pages.size())) return nullptr;
    return pages[static_cast<std::size_t>(index)];
}

GameObject* ScrollSnap::AddPage(const GameObject& page_template, int index) {
    GameObject* content = ContentObject();
    if (!content) return nullptr;
    // Read before the copy is made, so the indices below count the old pages only.
    std::vector<GameObject*> pages = Pages();
    index = std::clamp(index, 0, static_cast<int>(pages.size()));
    GameObject* page = Instantiate(page_template, content);
    page->SetActive(true);
    // Sibling order is page order; put the copy before the page that had this index.
    if (index < static_cast<int>(pages.size())) {
        page->SetSiblingIndex(pages[static_cast<std::size_t>(index)]->SiblingIndex());
    } else {
        page->SetAsLastSibling();
    }
    // A page put at or before the current one pushes it one place on: with current_page_ 2,
    // inserting at 1 makes it 3. published_page_ moves along, so the new number alone is not
    // announced as a page change. The first page of an empty view shifts nothing.
    if (index <= current_page_ && pages.size() > 0) {
        ++current_page_;
        ++published_page_;
    }
    SetLayout();
    if (ScrollRect* scroll = Scroll()) {
        scroll->StopMovement();
        // The content jumps with the renumbering. At width 300, a current page going from 1 to 2
        // needs x to go from -300 to -600 to stay in view.
        scroll->SetContentAnchoredPosition({PositionOf(current_page_), 0});
    }
    return page;
}

void ScrollSnap::RemovePage(int index) {
    std::vector<GameObject*> pages = Pages();
    if (index < 0 || index >= static_cast<int>(pages.size())) return;
    GameObject* page = pages[static_cast<std::size_t>(index)];
    // Out of the page order now, gone at the end of the frame.
    page->SetActive(false);
    Destroy(page);
    // The list was read before the page was switched off, so it still counts it.
    int count = static_cast<int>(pages.size()) - 1;
    int before = current_page_;
    if (index < current_page_) --current_page_;
    // Removing the current page keeps the number, so the next page takes its place, or the new
    // last one when there is none: current 2 of three pages becomes 1. The inner max keeps the
    // range valid when no page is left.
    current_page_ = std::clamp(current_page_, 0, std::max(0, count - 1));
    SetLayout();
    if (ScrollRect* scroll = Scroll()) {
        scroll->StopMovement();
        scroll->SetContentAnchoredPosition({PositionOf(current_page_), 0});
    }
    // The current page is the same one under a lower number, so it is recorded as already
    // announced.
    if (index < before) published_page_ = current_page_;
    PublishCentred(false);
}

void ScrollSnap::SetLayout() {
    GameObject* content = ContentObject();
    if (!content) return;
    // Content is only found through a scroll rect, so Scroll() cannot be null here.
    RectTransform& view = Scroll()->Viewport()->Transform();
    Vec2 page_size = view.Size();
    std::vector<GameObject*> pages = Pages();
    RectTransform& t = content->Transform();
    // The content starts at the view's left edge; page k is in view at x = -k * width.
    float x = t.AnchoredPosition().x;
    // x was read before the anchors and pivot are set and is put back after them, so a layout pass
    // in mid-scroll keeps the offset.
    t.SetAnchors({0, 0.5f}, {0, 0.5f});
    t.SetPivot({0, 0.5f});
    t.SetSizeDelta({page_size.x * static_cast<float>(pages.size()), page_size.y});
    t.SetAnchoredPosition({x, 0});
    for (std::size_t i = 0; i < pages.size(); ++i) {
        RectTransform& p = pages[i]->Transform();
        p.SetAnchors({0, 0.5f}, {0, 0.5f});
        p.SetPivot({0.5f, 0.5f});
        p.SetSizeDelta(page_size);
        // The pivot is the page's middle, hence the half: at width 300, page 1 sits at 450 and
        // covers 300 to 600.
        p.SetAnchoredPosition({page_size.x * (static_cast<float>(i) + 0.5f), 0});
    }
}

int ScrollSnap::CenteredPage() const {
    GameObject* content = ContentObject();
    int count = PageCount();
    float width = PageWidth();
    if (!content || count == 0 || width <= 0) return 0;
    float x = content->Transform().AnchoredPosition().x;
    // At width 300, x = -460 gives 1.53 and so page 2. Content pulled past either end rounds
    // outside the range and is clamped back to the end page.
    int page = static_cast<int>(std::lround(-x / width));
    return std::clamp(page, 0, count - 1);
}

// An animated call only sets the target and the flag. LateUpdate does the moving and announces
// pages as they become centred, which can include those passed on the way.
void ScrollSnap::GoToPage(int index, bool animate) {
    int count = PageCount();
    if (count == 0) return;
    index = std::clamp(index, 0, count - 1);
    current_page_ = index;
    ScrollRect* scroll = Scroll();
    if (scroll) scroll->StopMovement();
    if (!animate && scroll) {
        scroll->SetContentAnchoredPosition({PositionOf(index), 0});
        snapping_ = false;
    } else {
        snapping_ = true;
    }
    // Asking for the page already in view still tells the listeners.
    PublishCentred(CenteredPage() == index);
}

void ScrollSnap::NextPage() {
    // Steps from the page aimed for, not the centred one, so two quick calls move two pages on.
    if (!IsLastPage()) GoToPage(current_page_ + 1);
}

void ScrollSnap::PreviousPage() {
    if (!IsFirstPage()) GoToPage(current_page_ - 1);
}

void ScrollSnap::OnBeginDrag(PointerEventData&) {
    // Taking hold of the content in mid-snap ends the snap, and the finger decides from there.
    snapping_ = false;
    GameObject* content = ContentObject();
    drag_start_x_ = content ? content->Transform().AnchoredPosition().x : 0;
    drag_start_time_ = GetWorld().GetTime().UnscaledTime();
    drag_start_page_ = CenteredPage();
}

void ScrollSnap::OnEndDrag(PointerEventData&) {
    GameObject* content = ContentObject();
    if (!content) return;
    float moved = content->Transform().AnchoredPosition().x - drag_start_x_;
    double seconds = GetWorld().GetTime().UnscaledTime() - drag_start_time_;
    int target = CenteredPage();
    if (seconds < flick_seconds_ && std::fabs(moved) > flick_distance_) {
        // Content moving left brings in the next page. With the default limits, -150 in 0.2
        // seconds from page 1 goes to page 2 even if page 1 is still centred. Counting from the
        // page at the drag's start keeps a flick to one page, and GoToPage clamps it at the ends.
        target = drag_start_page_ + (moved < 0 ? 1 : -1);
    }
    GoToPage(target);
}

void ScrollSnap::PublishCentred(bool force) {
    int centred = CenteredPage();
    if (!force && centred == published_page_) return;
    // Stored before the call, so a listener that changes the page itself is compared with the new
    // value.
    published_page_ = centred;
    on_page_selected_.Invoke(centred);
}

void ScrollSnap::LateUpdate() {
    ScrollRect* scroll = Scroll();
    GameObject* content = ContentObject();
    if (!scroll || !content) return;
    int count = PageCount();
    // Children can be switched off or destroyed without RemovePage, so the target is brought back
    // into range here.
    if (count > 0) current_page_ = std::clamp(current_page_, 0, count - 1);
    if (snapping_ && !scroll->IsDragging()) {
        // Speed left over from the drag would otherwise work against the snap.
        scroll->StopMovement();
        float x = content->Transform().AnchoredPosition().x;
        float target = PositionOf(current_page_);
        float dt = GetWorld().GetTime().UnscaledDeltaTime();
        // Covers a share of the remaining distance: at speed 10, a frame of 0.016 seconds takes 16
        // percent of it. The cap of 1 stops a long frame from overshooting.
        float next = x + (target - x) * std::min(1.f, dt * snap_speed_);
        // Shares of a shrinking distance need not ever reach the target, so the last half unit is
        // taken in one step.
        if (std::fabs(target - next) < 0.5f) {
            next = target;
            snapping_ = false;
        }
        scroll->SetContentAnchoredPosition({next, 0});
    }
    // Runs outside snaps too, so a page centred by dragging is announced while the finger is still
    // down.
    PublishCentred(false);
}

}  // namespace engine
