/*
 * Checks the order, identity and lifetime of event subscriptions, first with bare objects and then
 * with components in a running world. The early tests write each call into a journal, so one
 * comparison shows who was called and in what order. The world tests share a static event that
 * outlives each test's world, which is why the fixture clears it first. A frame is stepped after a
 * scene load or a destroy before the results are checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/main_thread.h"
#include "platform/engine/static_event.h"
#include "platform/engine/world.h"

namespace {

using engine::GameObject;
using engine::StaticEvent;
using engine::World;
using Journal = std::vector<std::string>;

struct Plain {
    Journal* journal;
    std::string name;
    void OnReady() { journal->push_back(name); }
};

TEST(StaticEvent, TokensAndMemberFunctionIdentities) {
    Journal journal;
    StaticEvent event;
    EXPECT_FALSE(event.HasSubscribers());
    Plain a{&journal, "a"};
    Plain b{&journal, "b"};
    const StaticEvent::Token lambda = event.Add([&journal] { journal.push_back("lambda"); });
    event.Add(&a, &Plain::OnReady);
    event.Add(&b, &Plain::OnReady);
    event.Add(&a, &Plain::OnReady);  // twice: two listeners, as with any event
    event.Raise();
    EXPECT_EQ(journal, (Journal{"lambda", "a", "b", "a"}));

    journal.clear();
    // Lambda, a, b, a loses its last matching entry, leaving lambda, a, b. Dropping the earlier
    // one would put b before a in the next journal.
    event.Remove(&a, &Plain::OnReady);
    event.Remove(lambda);
    event.Remove(lambda);  // unknown tokens are ignored
    event.Raise();
    EXPECT_EQ(journal, (Journal{"a", "b"}));
    EXPECT_EQ(event.Count(), 2u);
    EXPECT_EQ(event.Add(nullptr), 0) << "an empty handler is not a subscription";
}

TEST(StaticEvent, RaisingWhileHandlersSubscribeAndUnsubscribe) {
    Journal journal;
    StaticEvent event;
    StaticEvent::Token second = 0;
    StaticEvent::Token self = 0;
    // The handler reads both tokens through references when it runs, so they must be assigned
    // before the raise.
    self = event.Add([&] {
        journal.push_back("first");
        event.Remove(self);
        event.Remove(second);
        event.Add([&journal] { journal.push_back("added"); });
    });
    second = event.Add([&journal] { journal.push_back("second"); });
    event.Add([&journal] { journal.push_back("third"); });
    event.Raise();
    EXPECT_EQ(journal, (Journal{"first", "third"})) << "removed ones are not called, added ones wait";
    journal.clear();
    // The first handler removed itself, so this raise adds no further subscription.
    event.Raise();
    EXPECT_EQ(journal, (Journal{"third", "added"}));
}

class StaticEventWorldTest : public ::testing::Test {
  protected:
    void SetUp() override {
        world.MakeCurrent();
        OnGameReady.Clear();
    }
    void Frame() { world.Step(1.0 / 60); }

    static inline StaticEvent OnGameReady;
    // Declared before the world, which is given its address, so it is destroyed after it.
    engine::MainThreadQueue queue;
    World world{&queue};
};

// Subscribes while enabled, as every listener of the game does.
struct Listener : engine::Behaviour<Listener> {
    // Static, because a scene load replaces the component that did the counting.
    static inline int heard = 0;
    StaticEvent* event = nullptr;
    void OnReady() { ++heard; }

  protected:
    void OnEnable() override { event->Add(this, &Listener::OnReady); }
    void OnDisable() override { event->Remove(this, &Listener::OnReady); }
};

// Forgets to unsubscribe.
struct Careless : engine::Behaviour<Careless> {
    StaticEvent* event = nullptr;
    int heard = 0;
    void OnReady() { ++heard; }

  protected:
    void Awake() override { event->Add(this, &Careless::OnReady); }
};

// Raises the event after each scene load, like the game manager does, and survives loads.
struct Raiser : engine::Behaviour<Raiser> {
    static inline Raiser* instance = nullptr;
    StaticEvent* event = nullptr;
    int listener = 0;

  protected:
    void Awake() override {
        if (instance) {
            engine::Destroy(&Owner());
            return;
        }
        instance = this;
        World::DontDestroyOnLoad(&Owner());
    }
    void OnEnable() override {
        // The lambda captures this component, so OnDisable has to remove it by the saved id before
        // the component goes away.
        listener = GetWorld().AddSceneLoadedListener([this](int) {
            if (event->HasSubscribers()) event->Raise();
        });
    }
    void OnDisable() override { GetWorld().RemoveSceneLoadedListener(listener); }
    void OnDestroy() override {
        // A duplicate that destroys itself must not clear the survivor's pointer.
        if (instance == this) instance = nullptr;
    }
};

TEST_F(StaticEventWorldTest, OneListenerPerSubscriptionAfterSceneReloads) {
    Raiser::instance = nullptr;
    Listener::heard = 0;
    world.RegisterScene(0, "Home", [](World&) {
        GameObject::Create("GameManager")->AddComponent<Raiser>()->event = &OnGameReady;
        GameObject::Create("Panel")->AddComponent<Listener>()->event = &OnGameReady;
    });
    world.RegisterScene(1, "Play", [](World&) {});
    // Loads Home, Play, Home, Play. The Home load after the loop must leave one listener, not one
    // for each of the three Home loads.
    for (int round = 0; round < 4; ++round) {
        world.LoadSceneAsync(round % 2 == 0 ? 0 : 1);
        Frame();
    }
    world.LoadSceneAsync(0);
    Frame();
    EXPECT_EQ(OnGameReady.Count(), 1u);
    Listener::heard = 0;
    world.LoadSceneAsync(0);
    Frame();
    EXPECT_EQ(Listener::heard, 1) << "raised once per load, heard once";
}

TEST_F(StaticEventWorldTest, AListenerWhoseComponentIsGoneIsDroppedNotCalled) {
    Careless* kept = nullptr;
    Careless* careless = nullptr;
    {
        // Wired before they wake, as a scene is.
        engine::ActivationBatch batch(world);
        kept = GameObject::Create("kept")->AddComponent<Careless>();
        kept->event = &OnGameReady;
        careless = GameObject::Create("doomed")->AddComponent<Careless>();
        careless->event = &OnGameReady;
    }
    EXPECT_EQ(OnGameReady.Count(), 2u);
    // Nothing unsubscribes this component, so the event itself has to notice that its owner is
    // gone; the count falls from 2 to 1.
    engine::Destroy(&careless->Owner());
    Frame();
    OnGameReady.Raise();
    EXPECT_EQ(kept->heard, 1);
    EXPECT_EQ(OnGameReady.Count(), 1u);
}

}  // namespace
