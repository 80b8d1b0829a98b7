/*
 * Tests the object model: hook order, activation, deferred destruction, handles, copying, the
 * hierarchy, layout and application events. Most tests build a small tree, drive it by steps or
 * activation changes, and compare the journal that recorders fill with the full expected sequence.
 * That makes a missing, extra or misplaced hook fail alike. Several tests change the tree from
 * inside a hook, which is where a walk over children can easily go wrong.
 */
#include <gtest/gtest.h>

#include "platform/engine/log.h"
#include "platform/engine/object_registry.h"
#include "platform/engine/world.h"
#include "tests/engine/lifecycle_recorder.h"

namespace {

using engine::GameObject;
using engine::Handle;
using engine::World;
using engine_test::Recorder;
using Journal = std::vector<std::string>;

class ObjectTest : public ::testing::Test {
  protected:
    void SetUp() override { world.MakeCurrent(); }
    Journal journal;  // declared first: the world's teardown still writes to it
    World world;

    // Adding the component to an active object wakes it at once, so the label and journal are
    // passed to the constructor; set afterwards, they would miss Awake and OnEnable.
    Recorder* Record(GameObject* object, const std::string& label) {
        return object->AddComponent<Recorder>(&journal, label);
    }
    void Frame() { world.Step(1.0 / 60); }
};

TEST_F(ObjectTest, LifecycleRunsInOrderAndStartPrecedesFirstUpdate) {
    GameObject* parent = GameObject::Create("parent");
    Record(parent, "p");
    GameObject* child = GameObject::Create("child", parent);
    Record(child, "c");
    EXPECT_EQ(journal, (Journal{"p:Awake", "p:OnEnable", "c:Awake", "c:OnEnable"}));

    journal.clear();
    Frame();
    // The phases run across the whole tree: both Starts come before the first Update, and both
    // Updates before the first LateUpdate. Within a phase the parent precedes its child.
    EXPECT_EQ(journal,
              (Journal{"p:Start", "c:Start", "p:Update", "c:Update", "p:LateUpdate", "c:LateUpdate"}));

    journal.clear();
    parent->SetActive(false);
    // The step must add nothing, since inactive objects get neither Update nor LateUpdate.
    Frame();
    EXPECT_EQ(journal, (Journal{"p:OnDisable", "c:OnDisable"}));

    journal.clear();
    parent->SetActive(true);
    EXPECT_EQ(journal, (Journal{"p:OnEnable", "c:OnEnable"})) << "Awake and Start never run twice";
}

TEST_F(ObjectTest, InactiveObjectWakesOnlyWhenActivatedAndDisabledComponentWaitsForStart) {
    GameObject* object = GameObject::Create("sleeper");
    object->SetActive(false);
    // Added to an inactive object, the component receives no hooks at all, not even Awake.
    Recorder* recorder = Record(object, "s");
    Frame();
    EXPECT_TRUE(journal.empty());

    object->SetActive(true);
    recorder->SetEnabled(false);
    Frame();
    // Awake depends on the object being active and Start on the component being enabled as well,
    // so Start stays owed here.
    EXPECT_EQ(journal, (Journal{"s:Awake", "s:OnEnable", "s:OnDisable"}))
        << "a disabled component does not start";

    journal.clear();
    recorder->SetEnabled(true);
    Frame();
    // Start, owed since the earlier frame, comes right after the second OnEnable and ahead of the
    // first Update.
    EXPECT_EQ(journal, (Journal{"s:OnEnable", "s:Start", "s:Update", "s:LateUpdate"}));
}

TEST_F(ObjectTest, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : engine::Behaviour<Spawner> {
        Journal* journal = nullptr;
        bool spawned = false;
        void Update() override {
            // One spawn only; otherwise the second frame would create another recorder and add its
            // hooks to the journal.
            if (spawned) return;
            spawned = true;
            GameObject::Create("late")->AddComponent<Recorder>(journal, "late");
        }
    };
    GameObject::Create("spawner")->AddComponent<Spawner>()->journal = &journal;
    Frame();
    // The object appears in the middle of the update phase but gets no Update or LateUpdate in
    // that frame, because Start has to come first.
    EXPECT_EQ(journal, (Journal{"late:Awake", "late:OnEnable"})) << "woken at once, started next frame";
    journal.clear();
    Frame();
    EXPECT_EQ(journal, (Journal{"late:Start", "late:Update", "late:LateUpdate"}));
}

TEST_F(ObjectTest, DestroyTakesEffectAtEndOfFrameAndHandlesTurnNull) {
    GameObject* object = GameObject::Create("doomed");
    Record(object, "d");
    GameObject* child = GameObject::Create("child", object);
    Handle<GameObject> handle(object);
    Handle<GameObject> child_handle(child);
    Handle<Recorder> component(object->GetComponent<Recorder>());
    Frame();
    journal.clear();

    // Only marks the object, so code later in the same frame can still use its pointers.
    engine::Destroy(object);
    EXPECT_TRUE(handle) << "still there until the frame ends";
    EXPECT_TRUE(object->IsDestroyPending());
    Frame();
    EXPECT_EQ(journal, (Journal{"d:OnDisable", "d:OnDestroy"})) << "no Update once destroy is pending";
    EXPECT_FALSE(handle);
    // The child was not destroyed by name; it goes along with its parent, as do the components.
    EXPECT_FALSE(child_handle);
    EXPECT_FALSE(component);
    EXPECT_EQ(world.FindObject("doomed"), nullptr);
}

TEST_F(ObjectTest, HandleToDestroyedObjectNeverResolvesToItsSlotsNextOccupant) {
    GameObject* first = GameObject::Create("first");
    Handle<GameObject> stale(first);
    // The id is copied now because the object's memory is gone after the flush.
    engine::ObjectId old_id = first->Id();
    engine::Destroy(first);
    // Carries out the pending destruction at once, without running a frame.
    world.FlushDestroyed();

    // The freed slot is reused by the next object, with a new generation.
    GameObject* second = GameObject::Create("second");
    EXPECT_EQ(second->Id().index, old_id.index);
    // The index alone would make the stale handle point to the new object. The generation, which
    // changes on reuse, is what lets it resolve to null.
    EXPECT_NE(second->Id().generation, old_id.generation);
    EXPECT_EQ(stale.Get(), nullptr);
}

TEST_F(ObjectTest, DestroyedComponentLeavesItsObjectAlive) {
    GameObject* object = GameObject::Create("holder");
    Recorder* recorder = Record(object, "r");
    Frame();
    journal.clear();
    engine::Destroy(recorder);
    // The component still exists until the frame ends, yet searches already skip it.
    EXPECT_EQ(object->GetComponent<Recorder>(), nullptr) << "pending components are not found";
    Frame();
    EXPECT_EQ(journal, (Journal{"r:OnDisable", "r:OnDestroy"}));
    EXPECT_TRUE(object->Components().empty());
}

// Holds references of different shapes, to objects, to a component and inside a vector, so that
// copying has to deal with each of them.
struct Linker : engine::Behaviour<Linker> {
    Handle<GameObject> inside;
    Handle<GameObject> outside;
    Handle<Linker> sibling;
    std::vector<Handle<GameObject>> list;
};

TEST_F(ObjectTest, InstantiateRemapsHandlesThatPointInsideTheCopiedSubtree) {
    GameObject* scene_object = GameObject::Create("manager");
    GameObject* tmpl = GameObject::CreateTemplate("card");
    GameObject* icon = GameObject::Create("icon", tmpl);
    Linker* other = GameObject::Create("label", tmpl)->AddComponent<Linker>();
    Linker* linker = tmpl->AddComponent<Linker>();
    // Two references point into the template's own subtree and one to a scene object outside it;
    // the list mixes both kinds.
    linker->inside = icon;
    linker->outside = scene_object;
    linker->sibling = other;
    linker->list = {icon, scene_object};

    GameObject* parent = GameObject::Create("list");
    GameObject* copy = engine::Instantiate(*tmpl, parent);
    auto* copied = copy->GetComponent<Linker>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copy->Parent(), parent);
    // An inside reference must lead to the copy's own icon. If it kept pointing to the template,
    // changing one card would alter the source of later ones.
    EXPECT_EQ(copied->inside.Get(), copy->Find("icon"));
    EXPECT_NE(copied->inside.Get(), icon);
    // An outside reference has no counterpart in the copy, so it is kept as it is.
    EXPECT_EQ(copied->outside.Get(), scene_object);
    EXPECT_EQ(copied->sibling.Get(), copy->Find("label")->GetComponent<Linker>());
    EXPECT_EQ(copied->list[0].Get(), copy->Find("icon"));
    EXPECT_EQ(copied->list[1].Get(), scene_object);
    // The template's own references are untouched.
    EXPECT_EQ(linker->inside.Get(), icon);
}

TEST_F(ObjectTest, TemplatesNeverRunHooksButTheirCopiesDo) {
    GameObject* tmpl = GameObject::CreateTemplate("tmpl");
    Record(tmpl, "t");
    Frame();
    EXPECT_TRUE(journal.empty());
    // Lookup by name skips templates, so game code cannot pick one up by accident.
    EXPECT_EQ(world.FindObject("tmpl"), nullptr);

    GameObject* copy = engine::Instantiate(*tmpl);
    EXPECT_TRUE(copy->ActiveInHierarchy());
    Frame();
    EXPECT_EQ(journal, (Journal{"t:Awake", "t:OnEnable", "t:Start", "t:Update", "t:LateUpdate"}));
}

TEST_F(ObjectTest, ActivationBatchWakesObjectsOnlyOnceTheyAreWired) {
    struct NeedsTarget : engine::Behaviour<NeedsTarget> {
        Handle<GameObject> target;
        bool saw_target_in_awake = false;
        // Records whether the target was already set at the moment of waking, which cannot be seen
        // from outside later.
        void Awake() override { saw_target_in_awake = static_cast<bool>(target); }
    };
    NeedsTarget* needs;
    {
        // Without the batch, adding the component would run Awake immediately, one line before the
        // target is assigned. The batch holds waking back until its scope closes.
        engine::ActivationBatch batch(world);
        needs = GameObject::Create("a")->AddComponent<NeedsTarget>();
        needs->target = GameObject::Create("b");
    }
    EXPECT_TRUE(needs->saw_target_in_awake);
}

TEST_F(ObjectTest, FindByPathAndSiblingOrder) {
    GameObject* canvas = GameObject::Create("Canvas");
    GameObject* menu = GameObject::Create("Menu", canvas);
    GameObject* a = GameObject::Create("A", menu);
    GameObject* b = GameObject::Create("B", menu);
    EXPECT_EQ(world.FindObject("Canvas/Menu/B"), b);
    EXPECT_EQ(canvas->Find("Menu/A"), a);
    EXPECT_EQ(canvas->Find("Menu/C"), nullptr);
    // Moving B to the front shifts A from index 0 to 1.
    b->SetAsFirstSibling();
    EXPECT_EQ(menu->Child(0), b);
    EXPECT_EQ(a->SiblingIndex(), 1);
}

TEST_F(ObjectTest, TagsAndTheComponentsBelowAnObject) {
    GameObject* root = GameObject::Create("Root");
    GameObject* shown = GameObject::Create("Shown", root);
    GameObject* hidden = GameObject::Create("Hidden", root);
    GameObject* under_hidden = GameObject::Create("UnderHidden", hidden);
    Recorder* on_root = Record(root, "root");
    Recorder* on_shown = Record(shown, "shown");
    Recorder* doomed = Record(shown, "doomed");
    Recorder* on_under_hidden = Record(under_hidden, "under hidden");
    hidden->SetActive(false);
    // Marked but not yet removed, so both searches below must leave it out, even the one that
    // includes inactive objects.
    engine::Destroy(doomed);  // gone at the end of the frame, and already not found

    using Found = std::vector<Recorder*>;
    // Results come parent first and then in child order, so the lists are compared in order.
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(), (Found{on_root, on_shown}))
        << "an inactive object hides its whole subtree";
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true), (Found{on_root, on_shown, on_under_hidden}));
    // The starting object counts too: it is inactive itself, so nothing below it is reported.
    EXPECT_EQ(hidden->GetComponentsInChildren<Recorder>(), Found{});
    EXPECT_EQ(shown->GetComponentsInChildren<Recorder>(), Found{on_shown});

    shown->SetTag("Element");
    EXPECT_TRUE(shown->CompareTag("Element"));
    // Tags must match in full; neither a longer nor a shorter string that shares the beginning is
    // accepted.
    EXPECT_FALSE(shown->CompareTag("ElementHolder"));
    EXPECT_FALSE(shown->CompareTag("Elemen"));
    EXPECT_FALSE(root->CompareTag("Element"));
}

TEST_F(ObjectTest, SetParentRefusesCyclesAndKeepsWorldPositionWhenAsked) {
    GameObject* left = GameObject::Create("left");
    left->Transform().SetAnchoredPosition({100, 0});
    left->Transform().SetLocalScale(2);
    GameObject* right = GameObject::Create("right");
    right->Transform().SetAnchoredPosition({-50, 20});
    GameObject* item = GameObject::Create("item", left);
    item->Transform().SetAnchoredPosition({10, 10});
    engine::Vec3 before = item->Transform().Position();
    // The parent's scale applies to the child's offset: 100 + 2 * 10 = 120.
    EXPECT_FLOAT_EQ(before.x, 120);

    // Keeping the world position means new local values: 120 - (-50) = 170 across and 20 - 20 = 0
    // up. The local scale becomes 2, because the new parent does not scale.
    item->SetParent(right, true);
    engine::Vec3 after = item->Transform().Position();
    EXPECT_NEAR(after.x, before.x, 1e-4);
    EXPECT_NEAR(after.y, before.y, 1e-4);
    EXPECT_NEAR(item->Transform().LossyScale().x, 2, 1e-5);

    item->SetParent(left, false);
    // Without that option the local 170 stays and the item moves in the world instead.
    EXPECT_NEAR(item->Transform().AnchoredPosition().x, 170, 1e-4) << "local values kept";

    engine::LogCapture captured;
    // The item is a child of left at this point, so the move would close a loop. It is refused
    // with a logged error and left stays a root.
    left->SetParent(item);
    EXPECT_EQ(left->Parent(), nullptr);
    EXPECT_TRUE(captured.ContainsError("cannot move left under itself"));
}

TEST_F(ObjectTest, MovingUnderAnInactiveParentDisablesAndBack) {
    GameObject* hidden = GameObject::Create("hidden");
    hidden->SetActive(false);
    GameObject* item = GameObject::Create("item");
    Record(item, "i");
    journal.clear();
    item->SetParent(hidden);
    EXPECT_EQ(journal, (Journal{"i:OnDisable"}));
    // A null parent makes the item a root again. With no inactive ancestor left it is enabled, but
    // not woken a second time.
    item->SetParent(nullptr);
    EXPECT_EQ(journal, (Journal{"i:OnDisable", "i:OnEnable"}));
}

// A popup that puts itself on top when shown (or hidden) reorders its siblings in the middle of
// the walk that shows (or hides) them; none of the siblings may be left out.
struct MovesToTopOnToggle : engine::Behaviour<MovesToTopOnToggle> {
    void OnEnable() override { Owner().SetAsLastSibling(); }
    void OnDisable() override { Owner().SetAsLastSibling(); }
};

TEST_F(ObjectTest, SiblingsReorderedByAHookDuringActivationAreStillWalked) {
    GameObject* panel = GameObject::Create("panel");
    panel->SetActive(false);
    GameObject::Create("popup", panel)->AddComponent<MovesToTopOnToggle>();
    Record(GameObject::Create("first", panel), "first");
    Record(GameObject::Create("second", panel), "second");

    panel->SetActive(true);
    // The popup stands at index 0 and moves to the end while being enabled, so first slides into
    // index 0. A walk that simply went on to index 1 would skip it.
    EXPECT_EQ(journal, (Journal{"first:Awake", "first:OnEnable", "second:Awake", "second:OnEnable"}));

    journal.clear();
    panel->SetActive(false);
    EXPECT_EQ(journal, (Journal{"first:OnDisable", "second:OnDisable"}));

    // Scene roots woken together when a batch closes.
    journal.clear();
    {
        // The batch makes both roots wake in one walk at its end, so the same reordering is tried
        // at the top level of the world.
        engine::ActivationBatch batch(world);
        GameObject::Create("top")->AddComponent<MovesToTopOnToggle>();
        Record(GameObject::Create("under"), "under");
    }
    // The moving root comes first, so the one after it is at risk of being passed over.
    EXPECT_EQ(journal, (Journal{"under:Awake", "under:OnEnable"}));
}

// A panel that hands one of its children to another place when it is shown or hidden.
struct HandsChildOver : engine::Behaviour<HandsChildOver> {
    Handle<GameObject> child;
    Handle<GameObject> shown_place;
    Handle<GameObject> hidden_place;
    // Runs while the panel is being activated, so the child leaves the subtree before the walk
    // gets to it.
    void OnEnable() override { child->SetParent(shown_place.Get()); }
    void OnDisable() override { child->SetParent(hidden_place.Get()); }
};

TEST_F(ObjectTest, AChildMovedAwayByItsParentsHookWakesOrSleepsWhereItLands) {
    GameObject* stage = GameObject::Create("stage");
    GameObject* shelf = GameObject::Create("shelf");
    shelf->SetActive(false);
    GameObject* panel = GameObject::Create("panel");
    // Inactive before the component is added, so OnEnable cannot run until the three handles below
    // have been set.
    panel->SetActive(false);
    auto* hands = panel->AddComponent<HandsChildOver>();
    GameObject* card = GameObject::Create("card", panel);
    Record(card, "card");
    hands->child = card;
    hands->shown_place = stage;
    hands->hidden_place = shelf;

    panel->SetActive(true);
    EXPECT_EQ(card->Parent(), stage);
    // The card must be woken exactly once, either by the move to the active stage or by the walk,
    // but not by both.
    EXPECT_EQ(journal, (Journal{"card:Awake", "card:OnEnable"})) << "it lives on the stage now";

    // The panel is still active here, so returning the card does not run the panel's own hook
    // again.
    card->SetParent(panel);
    journal.clear();
    panel->SetActive(false);
    EXPECT_EQ(card->Parent(), shelf);
    // The shelf and the panel are both inactive by then, yet the card may hear of it only once.
    EXPECT_EQ(journal, (Journal{"card:OnDisable"})) << "it sleeps on the hidden shelf";
}

TEST_F(ObjectTest, RectTransformLayoutFollowsAnchorsPivotAndSize) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->Transform().SetSizeDelta({1080, 1920});
    GameObject* bar = GameObject::Create("bar", canvas);
    // Stretched along the top edge, 200 high, pivot at its top.
    bar->Transform().SetAnchors({0, 1}, {1, 1});
    bar->Transform().SetPivot({0.5f, 1});
    bar->Transform().SetSizeDelta({-40, 200});
    // Between spread anchors the size delta is added to the anchored span: 1080 - 40 = 1040 wide.
    // Vertically the anchors coincide, so the height is the plain 200.
    EXPECT_EQ(bar->Transform().Size(), (engine::Vec2{1040, 200}));
    // The canvas is centred on the origin, so its top edge is at 1920 / 2 = 960, and the position
    // reported is that of the pivot.
    EXPECT_EQ(bar->Transform().Position().XY(), (engine::Vec2{0, 960}));
    // The rectangle is given by its lower left corner: -1040 / 2 = -520 and 960 - 200 = 760.
    EXPECT_EQ(bar->Transform().WorldRect(), (engine::Rect{-520, 760, 1040, 200}));

    GameObject* corner = GameObject::Create("corner", canvas);
    corner->Transform().Place({0, 0}, {50, 50}, {100, 100});
    // The canvas corner lies at -540, -960, and the offset of 50 each way is added to it.
    EXPECT_EQ(corner->Transform().Position().XY(), (engine::Vec2{-490, -910}));
    corner->Transform().SetPosition({0, 0, 0});
    // Setting a world position changes the offset from the anchor, and the origin is 540, 960 away
    // from that corner.
    EXPECT_EQ(corner->Transform().AnchoredPosition(), (engine::Vec2{540, 960}));

    corner->Transform().SetLocalRotationZ(90);
    // Positive angles turn counterclockwise, so a point 10 to the right of the pivot ends up 10
    // above it. The inverse has to bring it back.
    engine::Vec2 tip = corner->Transform().TransformPoint({10, 0});
    EXPECT_NEAR(tip.x, 0, 1e-4);
    EXPECT_NEAR(tip.y, 10, 1e-4);
    engine::Vec2 back = corner->Transform().InverseTransformPoint(tip);
    EXPECT_NEAR(back.x, 10, 1e-4);
    EXPECT_NEAR(back.y, 0, 1e-4);
}

TEST_F(ObjectTest, ApplicationPauseAndFocusReachActiveComponentsOnly) {
    Record(GameObject::Create("on"), "on");
    GameObject* off = GameObject::Create("off");
    Record(off, "off");
    off->SetActive(false);
    // Drops the waking and disabling entries, so that only the application events are compared.
    journal.clear();
    world.SendApplicationPause(true);
    world.SendApplicationFocus(false);
    EXPECT_EQ(journal, (Journal{"on:Pause", "on:Blur"}));
}

// Going to the background may bring something to the front (an overlay, a pause screen); everyone
// else must still hear of it, or progress saved on pause is never saved.
struct ComesToFrontOnPause : engine::Behaviour<ComesToFrontOnPause> {
    void OnApplicationPause(bool) override { Owner().SetAsLastSibling(); }
    void OnApplicationFocus(bool) override { Owner().SetAsLastSibling(); }
};

TEST_F(ObjectTest, PauseAndFocusReachEveryoneWhenAHandlerReordersItsSiblings) {
    GameObject* canvas = GameObject::Create("canvas");
    // The overlay stands before the saver, and the same pair is repeated among the roots, since
    // children and roots both have to survive the reordering.
    GameObject::Create("overlay", canvas)->AddComponent<ComesToFrontOnPause>();
    Record(GameObject::Create("saver", canvas), "saver");
    GameObject::Create("root overlay")->AddComponent<ComesToFrontOnPause>();
    Record(GameObject::Create("root saver"), "root saver");
    journal.clear();
    world.SendApplicationPause(true);
    world.SendApplicationFocus(false);
    // Each saver hears each event exactly once, although the overlay ahead of it moves to the end
    // during the walk.
    EXPECT_EQ(journal, (Journal{"saver:Pause", "root saver:Pause", "saver:Blur", "root saver:Blur"}));
}

TEST_F(ObjectTest, ClearingTheWorldReleasesEveryObject) {
    // The count is taken as a baseline, so the test does not depend on what is already alive.
    std::size_t before = engine::detail::LiveObjectCount();
    GameObject* root = GameObject::Create("root");
    for (int i = 0; i < 10; ++i) Record(GameObject::Create("child", root), "c");
    engine::Instantiate(*root);
    // One tree is a root, ten children and ten recorders, 21 in all, so components count as live
    // objects too. The copy doubles that to 42.
    EXPECT_EQ(engine::detail::LiveObjectCount(), before + 2 * 21);
    world.Clear();
    // Being back at the baseline shows that the copy and the components were released along with
    // the original tree.
    EXPECT_EQ(engine::detail::LiveObjectCount(), before);
}

}  // namespace
