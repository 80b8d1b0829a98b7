#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/pointer_callbacks.h"
#include "platform/engine/ui/scroll_rect.h"
#include "platform/engine/ui/scroll_snap.h"
#include "platform/engine/ui/text.h"
#include "tests/support/harness.h"
#include "tests/support/ui_builder.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

// A 600-wide page view at the bottom-left of a 1080 x 1920 screen (pixels = canvas units).
class ScrollSnapTest : public ::testing::Test {
  protected:
    ScrollSnapTest() : harness_(HarnessOptions{1080, 1920}) {
        canvas_ = MakeCanvas();
        view_ = MakeImageBox(canvas_, "View", {100, 100, 600, 400});
        view_->AddComponent<RectMask>();
        scroll_ = view_->AddComponent<ScrollView>();
        GameObject* content = GameObject::Create("Content", view_);
        scroll_->SetContent(content);
        snap_ = view_->AddComponent<ScrollSnap>();
        page_ = GameObject::CreateTemplate("Page");
        page_->AddComponent<Image>();
        snap_->OnPageSelected().AddListener([this](int page) { selected_.push_back(page); });
    }

    GameObject* Add(const std::string& name, int index) {
        GameObject* page = snap_->AddPage(*page_, index);
        page->SetName(name);
        return page;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (GameObject* page : snap_->Pages()) names.push_back(page->Name());
        return names;
    }
    float ContentX() const { return scroll_->Content()->Transform().AnchoredPosition().x; }
    void Settle() { harness_.Wait(1.0); }

    Harness harness_;
    GameObject* canvas_;
    GameObject* view_;
    ScrollView* scroll_;
    ScrollSnap* snap_;
    GameObject* page_;
    std::vector<int> selected_;
};

TEST_F(ScrollSnapTest, PagesAreAddedAtAnIndexAndLaidOutSideBySide) {
    Add("A", 0);
    Add("C", 1);
    Add("B", 1);
    Add("D", 99);  // past the end: appended
    harness_.Step();
    EXPECT_THAT(Names(), ElementsAre("A", "B", "C", "D"));
    EXPECT_EQ(snap_->PageCount(), 4);
    EXPECT_EQ(snap_->LastPage()->Name(), "D");
    for (int i = 0; i < 4; ++i) {
        Rect r = snap_->Page(i)->Transform().WorldRect();
        EXPECT_FLOAT_EQ(r.w, 600);
        EXPECT_FLOAT_EQ(r.x, 100 + 600.f * static_cast<float>(i));
    }
    EXPECT_TRUE(snap_->IsFirstPage());
    EXPECT_FALSE(snap_->IsLastPage());
}

TEST_F(ScrollSnapTest, NextAndPreviousSnapToPagesAndStopAtTheEnds) {
    for (const char* name : {"A", "B", "C"}) Add(name, snap_->PageCount());
    harness_.Step();
    selected_.clear();

    snap_->PreviousPage();  // already on the first page
    EXPECT_EQ(snap_->CurrentPage(), 0);
    snap_->NextPage();
    EXPECT_EQ(snap_->CurrentPage(), 1);
    EXPECT_EQ(snap_->CenteredPage(), 0) << "the snap animates";
    Settle();
    EXPECT_EQ(snap_->CenteredPage(), 1);
    EXPECT_FLOAT_EQ(ContentX(), -600);
    snap_->NextPage();
    Settle();
    EXPECT_TRUE(snap_->IsLastPage());
    snap_->NextPage();
    Settle();
    EXPECT_EQ(snap_->CurrentPage(), 2);
    EXPECT_FLOAT_EQ(ContentX(), -1200);
    snap_->GoToPage(0);
    Settle();
    EXPECT_TRUE(snap_->IsFirstPage());
    EXPECT_FLOAT_EQ(ContentX(), 0);
    // Page-selected tells each centred page once, as the view arrives there.
    EXPECT_THAT(selected_, ElementsAre(1, 2, 1, 0));
}

TEST_F(ScrollSnapTest, AskingForTheCentredPageStillNotifies) {
    Add("A", 0);
    Add("B", 1);
    harness_.Step();
    selected_.clear();
    snap_->GoToPage(0);
    EXPECT_THAT(selected_, ElementsAre(0));
    snap_->GoToPage(1, false);
    EXPECT_FLOAT_EQ(ContentX(), -600);
    EXPECT_THAT(selected_, ElementsAre(0, 1));
}

TEST_F(ScrollSnapTest, RemovingPagesKeepsTheViewOnItsPage) {
    for (const char* name : {"A", "B", "C", "D"}) Add(name, snap_->PageCount());
    snap_->GoToPage(2, false);
    harness_.Step();
    selected_.clear();

    snap_->RemovePage(0);  // a page before the one in view
    EXPECT_THAT(Names(), ElementsAre("B", "C", "D"));
    EXPECT_EQ(snap_->CurrentPage(), 1);
    EXPECT_EQ(snap_->Page(snap_->CenteredPage())->Name(), "C");
    snap_->RemovePage(2);  // the last page
    snap_->RemovePage(7);  // no such page
    EXPECT_THAT(Names(), ElementsAre("B", "C"));
    EXPECT_TRUE(snap_->IsLastPage());
    harness_.Step();
    EXPECT_THAT(selected_, ::testing::IsEmpty()) << "the same page stayed in view";
    snap_->RemovePage(1);  // the page in view: its left neighbour comes into view
    EXPECT_EQ(snap_->Page(snap_->CenteredPage())->Name(), "B");
    EXPECT_THAT(selected_, ElementsAre(0));
    harness_.Step();
    EXPECT_EQ(canvas_->Find("View/Content")->ChildCount(), 1u)
        << "removed pages are destroyed at the end of the frame";
}

TEST_F(ScrollSnapTest, ADraggedViewSnapsToTheNearestPageOrFlicksOnePage) {
    for (const char* name : {"A", "B", "C"}) Add(name, snap_->PageCount());
    harness_.Step();
    Automation& automation = harness_.Auto();
    automation.SetPointerSource(PointerSource::Mouse);

    // A slow drag of a third of a page falls back to the page it started on.
    automation.DragBetween({600, 300}, {400, 300}, 1.0);
    Settle();
    EXPECT_EQ(snap_->CurrentPage(), 0);
    EXPECT_FLOAT_EQ(ContentX(), 0);
    // A slow drag past half a page lands on the next one.
    automation.DragBetween({650, 300}, {250, 300}, 1.0);
    Settle();
    EXPECT_EQ(snap_->CurrentPage(), 1);
    EXPECT_FLOAT_EQ(ContentX(), -600);
    // A quick short flick goes one page on.
    automation.DragBetween({500, 300}, {350, 300}, 0.1);
    Settle();
    EXPECT_EQ(snap_->CurrentPage(), 2);
    // Dragging beyond the last page stretches, then springs back.
    automation.DragBetween({300, 300}, {100, 300}, 1.0);
    Settle();
    EXPECT_EQ(snap_->CurrentPage(), 2);
    EXPECT_FLOAT_EQ(ContentX(), -1200);
}

TEST(ScrollRect, ElasticContentSpringsBackInsideItsBounds) {
    Harness harness(HarnessOptions{1080, 1920});
    GameObject* canvas = MakeCanvas();
    GameObject* view = MakeImageBox(canvas, "View", {0, 0, 400, 400});
    auto* scroll = view->AddComponent<ScrollView>();
    scroll->SetAxes(false, true);
    GameObject* content = MakeImageBox(view, "Content", {0, -600, 400, 1000});
    scroll->SetContent(content);
    harness.Step();
    float start = content->Transform().AnchoredPosition().y;
    harness.Auto().SetPointerSource(PointerSource::Mouse);
    // Pull down past the top: the content follows less than the finger (rubber band)...
    harness.Ui().QueuePointerDown({200, 200});
    harness.Step();
    for (float y = 190; y >= 0; y -= 10) {
        harness.Ui().QueuePointerMove({200, y});
        harness.Step();
    }
    float pulled = content->Transform().AnchoredPosition().y - start;
    EXPECT_LT(pulled, -10);
    EXPECT_GT(pulled, -200);
    harness.Ui().QueuePointerUp({200, 0});
    harness.Step();
    // ...and springs back once let go.
    harness.Wait(2.0);
    EXPECT_NEAR(content->Transform().AnchoredPosition().y, start, 0.5);
    // Sideways moves do nothing on a vertical view.
    harness.Auto().DragBetween({200, 200}, {350, 200}, 0.3);
    harness.Wait(2.0);
    EXPECT_FLOAT_EQ(content->Transform().AnchoredPosition().x, 200);
}

// The hand-over of a horizontally paged menu: sideways drags scroll it, the others go to the
// object under the finger (unless that has a scroll view of its own) and up its parents until
// one takes drags.
class HandOverScroll final : public Behaviour<HandOverScroll, ScrollRect> {
  public:
    int handed = 0;
    void OnDrag(PointerEventData& data) override {
        if (std::fabs(data.delta.x) > std::fabs(data.delta.y)) {
            ScrollRect::OnDrag(data);
            return;
        }
        GameObject* under = data.CurrentObject();
        if (!under || under->GetComponent<ScrollRect>()) return;
        if (HandDragTo(under, data)) ++handed;
    }
};

TEST(ScrollRect, ASubclassHandsUpwardDragsToTheItemUnderTheFinger) {
    Harness harness(HarnessOptions{1080, 1920});
    GameObject* canvas = MakeCanvas();
    GameObject* view = MakeImageBox(canvas, "View", {0, 0, 400, 400});
    auto* scroll = view->AddComponent<HandOverScroll>();
    scroll->SetMovementType(ScrollRect::MovementType::Unrestricted);
    GameObject* content = MakeImageBox(view, "Content", {0, 0, 1200, 400});
    scroll->SetContent(content);
    // A slot with no handlers of its own, and above it an item that moves itself when dragged.
    MakeImageBox(content, "Slot", {50, 0, 100, 200});
    GameObject* item = MakeImageBox(content, "Item", {50, 200, 100, 100});
    int item_drags = 0;
    item->AddComponent<PointerCallbacks>()->on_drag = [&item_drags](PointerEventData&) { ++item_drags; };
    harness.Step();
    harness.Auto().SetPointerSource(PointerSource::Mouse);

    // Up from the slot, over the item: the view does not scroll, the item gets the moves once the
    // finger is over it, and the moves over the bare slot go nowhere (not back to the view).
    harness.Auto().DragBetween({100, 50}, {100, 290}, 0.3);
    EXPECT_GT(item_drags, 0);
    EXPECT_EQ(scroll->handed, item_drags);
    EXPECT_FLOAT_EQ(content->Transform().AnchoredPosition().x, 600) << "an upward drag did not scroll";
    // Sideways, the view keeps the drag.
    int before = item_drags;
    harness.Auto().DragBetween({300, 100}, {100, 100}, 0.2);
    EXPECT_LT(content->Transform().AnchoredPosition().x, 500);
    EXPECT_EQ(item_drags, before);
}

}  // namespace
}  // namespace engine
