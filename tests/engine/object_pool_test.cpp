/*
 * Tests the pool that hands out copies of a template and keeps returned ones for reuse. A copy
 * goes from Spawn to Despawn, waits inactive, and comes back from the next Spawn of the same
 * template with its placement reset but its component fields kept. Delayed returns, foreign
 * objects, lost templates and scene changes are covered as well. Time advances only through
 * explicit world steps, so the delays are exact.
 */
#include <gtest/gtest.h>

#include "platform/engine/main_thread.h"
#include "platform/engine/object_pool.h"
#include "platform/engine/rect_tweens.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/world.h"

namespace {

using engine::GameObject;
using engine::Handle;
using engine::Vec2;
using engine::Vec3;
using engine::World;

// Counts its own wake-ups; its fields are the state a reused copy keeps.
struct Marker : engine::Behaviour<Marker> {
    int awakes = 0;
    int enables = 0;
    bool wired = false;
    int ticks = 0;

    // Never ends by itself, so when the job is found stopped, something else must have stopped it.
    engine::Sequence Tick() {
        for (;;) {
            co_await engine::NextFrame();
            ++ticks;
        }
    }

  protected:
    void Awake() override { ++awakes; }
    void OnEnable() override { ++enables; }
};

class ObjectPoolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Objects are created without naming a world, so this one has to be made current first.
        world.MakeCurrent();
        original = GameObject::CreateTemplate("marker");
        template_marker = original->AddComponent<Marker>();
        original->Transform().SetAnchoredPosition({5, 5});
        original->Transform().SetSizeDelta({40, 40});
        original->SetTag("Marker");
        first_parent = GameObject::Create("first");
        second_parent = GameObject::Create("second");
        // Gives the second parent a child beforehand, so that landing last there means index 1 and
        // can be told from landing first.
        GameObject::Create("already there", second_parent);
    }
    // A quarter second is exact in binary, so two frames add up to precisely 0.5 s in the delay
    // tests.
    void Frame(double seconds = 0.25) { world.Step(seconds); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    engine::ObjectPool& Pool() { return engine::ObjectPool::Of(world); }

    // Declared before the world that points to it, so it is destroyed after it.
    engine::MainThreadQueue queue;
    World world{&queue};
    GameObject* original = nullptr;
    Marker* template_marker = nullptr;
    GameObject* first_parent = nullptr;
    GameObject* second_parent = nullptr;
};

TEST_F(ObjectPoolTest, SpawnCopiesTheTemplateAndReusesReturnedCopiesClean) {
    GameObject* copy = engine::Spawn(*original, first_parent);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Parent(), first_parent);
    EXPECT_TRUE(copy->ActiveInHierarchy());
    EXPECT_EQ(copy->Name(), "marker");
    Marker* marker = copy->GetComponent<Marker>();
    EXPECT_EQ(marker->awakes, 1);
    EXPECT_TRUE(Pool().IsSpawned(copy));

    // The game moves it around, retags it, animates it and gives it work to do.
    marker->wired = true;
    copy->SetTag("Element");
    copy->Transform().SetAnchoredPosition({300, 400});
    copy->Transform().SetLocalScale(0.2f);
    // Ten seconds long, so after the single 0.25 s frame it is still running when the copy is
    // returned.
    engine::TweenHandle tween = engine::TweenScale(*copy, 3, 10);
    // This job would otherwise last until the marker is destroyed. A returned copy is not
    // destroyed, so the return itself has to stop the job.
    engine::JobHandle task =
        engine::StartSequence(marker, marker->Tick(), engine::SequenceLife::UntilDestroyed);
    Frame();

    engine::Despawn(copy);
    EXPECT_FALSE(copy->ActiveInHierarchy());
    EXPECT_NE(copy->Parent(), first_parent);
    EXPECT_FALSE(Pool().IsSpawned(copy));
    EXPECT_EQ(Pool().InactiveCount(*original), 1u);
    EXPECT_FALSE(tween.IsActive()) << "a returned copy stops animating";
    EXPECT_FALSE(task.IsRunning()) << "and stops its work";
    engine::Despawn(copy);  // returning twice changes nothing
    EXPECT_EQ(Pool().InactiveCount(*original), 1u);
    Frame();

    GameObject* reused = engine::Spawn(*original, second_parent);
    // The same object comes back. What belongs to the template, such as tag, position, scale and
    // size, is restored, for example 300, 400 back to 5, 5.
    EXPECT_EQ(reused, copy);
    EXPECT_EQ(reused->Parent(), second_parent);
    EXPECT_EQ(reused->SiblingIndex(), 1) << "last among its new siblings";
    EXPECT_TRUE(reused->ActiveInHierarchy());
    EXPECT_EQ(reused->Tag(), "Marker");
    EXPECT_EQ(reused->Transform().AnchoredPosition(), (Vec2{5, 5}));
    EXPECT_EQ(reused->Transform().LocalScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(reused->Transform().SizeDelta(), (Vec2{40, 40}));
    EXPECT_EQ(marker->awakes, 1) << "woken once, enabled again";
    // One enable came from the first spawn and one from the reuse.
    EXPECT_EQ(marker->enables, 2);
    // The pool does not reset component fields, so a component with per-use state has to clear it
    // itself, for instance when it is enabled.
    EXPECT_TRUE(marker->wired) << "its components keep their own state";
    EXPECT_EQ(Pool().InactiveCount(*original), 0u);

    GameObject* fresh = engine::Spawn(*original, second_parent);
    EXPECT_NE(fresh, reused) << "nothing waiting: a new copy";
}

TEST_F(ObjectPoolTest, ReturningWhatThePoolDidNotMakeDestroysIt) {
    Handle<GameObject> stranger(GameObject::Create("piece", first_parent));
    engine::Despawn(stranger.Get());
    Frame();
    EXPECT_FALSE(stranger) << "destroyed at the end of the frame";
    // Returning null is allowed and does nothing.
    engine::Despawn(nullptr);

    // A copy whose template is gone can never be reused: returning it destroys it too.
    Handle<GameObject> orphan(engine::Spawn(*original, first_parent));
    engine::Destroy(original);
    // Destruction takes effect at the end of a frame, so this step makes the template really
    // disappear before the copy is returned.
    Frame();
    engine::Despawn(orphan.Get());
    Frame();
    EXPECT_FALSE(orphan);
}

TEST_F(ObjectPoolTest, DelayedReturnFollowsTheGameClockAndIsForgottenOnceReused) {
    GameObject* copy = engine::Spawn(*original, first_parent);
    engine::Despawn(copy, 0.5);
    world.GetTime().SetTimeScale(0);
    // Four frames are a full second of real steps, twice the delay, yet the scaled clock has not
    // moved.
    Frames(4);
    EXPECT_TRUE(Pool().IsSpawned(copy)) << "the game clock stood still";
    world.GetTime().SetTimeScale(1);
    // The first frame brings the game clock to 0.25 s of the 0.5 s delay and the second completes
    // it.
    Frame();
    EXPECT_TRUE(Pool().IsSpawned(copy));
    Frame();
    EXPECT_FALSE(Pool().IsSpawned(copy));

    // Returned early by someone else and spawned again: the old delayed return must not take the
    // new use away.
    GameObject* again = engine::Spawn(*original, first_parent);
    ASSERT_EQ(again, copy);
    engine::Despawn(again, 0.5);
    engine::Despawn(again);
    ASSERT_EQ(engine::Spawn(*original, second_parent), copy);
    // One second passes, well beyond the 0.5 s delay set during the earlier use of this same
    // object.
    Frames(4);
    EXPECT_TRUE(Pool().IsSpawned(copy));
    EXPECT_EQ(copy->Parent(), second_parent);

    // A delayed return of a stranger destroys it when the delay is over.
    Handle<GameObject> stranger(GameObject::Create("piece", first_parent));
    engine::Despawn(stranger.Get(), 0.5);
    Frame();
    EXPECT_TRUE(stranger);
    // The delay ends at 0.5 s, and the extra frame leaves room for the destruction itself.
    Frames(2);
    EXPECT_FALSE(stranger);
}

TEST_F(ObjectPoolTest, SpawningAComponentOfATemplateGivesTheCopysComponent) {
    Marker* spawned = engine::Spawn(*template_marker, first_parent);
    EXPECT_NE(spawned, template_marker);
    EXPECT_TRUE(spawned && spawned->Owner().Parent() == first_parent);
}

TEST_F(ObjectPoolTest, WaitingCopiesDieWithTheSceneAndThePoolCarriesOn) {
    // The template is built by the scene, so it goes away with the scene and a new one is made on
    // each load.
    world.RegisterScene(0, "Play", [](World&) {
        GameObject::CreateTemplate("effect");
        GameObject::Create("board");
    });
    world.RegisterScene(1, "Home", [](World&) {});
    world.LoadSceneAsync(0);
    Frame();
    GameObject* effect = nullptr;
    // Looking up by name does not find templates, so the roots are searched directly.
    for (const auto& root : world.Roots()) {
        if (root->Name() == "effect") effect = root.get();
    }
    ASSERT_NE(effect, nullptr);
    Handle<GameObject> copy(engine::Spawn(*effect, world.FindObject("board")));
    engine::Despawn(copy.Get());
    ASSERT_NE(world.FindObject("ObjectPool"), nullptr);

    world.LoadSceneAsync(1);
    Frame();
    EXPECT_FALSE(copy);
    // The object that holds the waiting copies belonged to the old scene and goes with it.
    EXPECT_EQ(world.FindObject("ObjectPool"), nullptr);

    world.LoadSceneAsync(0);
    Frame();
    GameObject* board = world.FindObject("board");
    // The scene was built anew, so the pointer to the template has to be fetched again before it
    // is used.
    for (const auto& root : world.Roots()) {
        if (root->Name() == "effect") effect = root.get();
    }
    GameObject* next = engine::Spawn(*effect, board);
    engine::Despawn(next);
    // The pool has to build itself a new holder here and count from zero for the new template.
    EXPECT_EQ(Pool().InactiveCount(*effect), 1u);
    EXPECT_EQ(engine::Spawn(*effect, board), next);
}

}  // namespace
