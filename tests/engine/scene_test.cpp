/*
 * Drives scene loading through a World stepped by hand and checks what is left after each frame
 * boundary. SetUp registers two scene builders; asking for a load leaves the current scene
 * running, and the next Frame tears it down and runs the builder of the new one. The manager is
 * built again with each home scene, so its static pointer and the listener count show whether
 * duplicates clean up after themselves. Recorders write their lifecycle calls to a shared journal,
 * which lets a test compare exact order.
 */
#include <gtest/gtest.h>

#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "tests/engine/lifecycle_recorder.h"

namespace {

using engine::GameObject;
using engine::Handle;
using engine::World;
using Journal = std::vector<std::string>;

// The shape of the game's long-lived managers: the first instance registers and survives loads,
// copies built by a reloaded scene destroy themselves, and the instance listens to scene loads
// while enabled.
struct Manager : engine::Behaviour<Manager> {
    static inline Manager* instance = nullptr;
    static inline int scene_loads_heard = 0;
    int listener = 0;

    void Awake() override {
        // A copy returns before touching instance or DontDestroyOnLoad, so it stays part of the
        // loaded scene and the first manager keeps its place.
        if (instance) {
            engine::Destroy(&Owner());
            return;
        }
        instance = this;
        World::DontDestroyOnLoad(&Owner());
    }
    void OnEnable() override {
        listener = GetWorld().AddSceneLoadedListener([](int) { ++scene_loads_heard; });
    }
    // Uses the id stored by OnEnable; a listener left behind would go on counting loads for a
    // manager that is switched off.
    void OnDisable() override { GetWorld().RemoveSceneLoadedListener(listener); }
    void OnDestroy() override {
        // A copy is destroyed too, and without this comparison its destruction would clear the
        // pointer to the surviving manager.
        if (instance == this) instance = nullptr;
    }
};

class SceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // GameObject::Create takes no world argument, so the fixture's world has to be current
        // before a scene builder runs. The statics below outlive a fixture and would otherwise
        // carry over between tests.
        world.MakeCurrent();
        Manager::instance = nullptr;
        Manager::scene_loads_heard = 0;
        world.RegisterScene(0, "Home", [this](World&) {
            GameObject::Create("GameManager")->AddComponent<Manager>();
            GameObject::Create("HomeScreen")->AddComponent<engine_test::Recorder>(&journal, "home");
        });
        world.RegisterScene(1, "Emoji", [this](World&) {
            GameObject::Create("EmojiCanvas")->AddComponent<engine_test::Recorder>(&journal, "emoji");
        });
    }
    void Frame() { world.Step(1.0 / 60); }

    Journal journal;  // declared first: the world's teardown still writes to it
    World world;
};

TEST_F(SceneTest, LoadReplacesTheSceneAtTheFrameBoundaryAndKeepsPersistentObjects) {
    engine::AsyncOperationPtr first = world.LoadSceneAsync(0);
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->IsDone());
    EXPECT_EQ(world.FindObject("HomeScreen"), nullptr) << "nothing happens before the frame ends";
    Frame();
    EXPECT_TRUE(first->IsDone());
    EXPECT_EQ(world.ActiveSceneIndex(), 0);
    Manager* original = Manager::instance;
    ASSERT_NE(original, nullptr);

    journal.clear();
    auto to_emoji = world.LoadSceneAsync(1);
    Frame();
    EXPECT_EQ(world.ActiveSceneName(), "Emoji");
    EXPECT_EQ(world.FindObject("HomeScreen"), nullptr);
    EXPECT_NE(world.FindObject("EmojiCanvas"), nullptr);
    EXPECT_EQ(Manager::instance, original) << "the persistent manager survives";
    // The home scene still runs the frame in which the load was asked for.
    EXPECT_EQ(journal, (Journal{"home:Start", "home:Update", "home:LateUpdate", "home:OnDisable",
                                "home:OnDestroy", "emoji:Awake", "emoji:OnEnable"}));
}

TEST_F(SceneTest, ReturningHomeLeavesOneManagerAndOneListener) {
    world.LoadSceneAsync(0);
    Frame();
    Manager* original = Manager::instance;
    for (int round = 0; round < 3; ++round) {
        world.LoadSceneAsync(1);
        Frame();
        world.LoadSceneAsync(0);
        Frame();
        // The extra frame gives the manager copy, which asked for its own destruction on waking,
        // time to go before the next round or the count.
        Frame();
    }
    EXPECT_EQ(Manager::instance, original);
    int managers = 0;
    for (const auto& root : world.Roots()) managers += root->Name() == "GameManager";
    EXPECT_EQ(managers, 1) << "the copies built by each reload destroyed themselves";
    EXPECT_EQ(world.SceneLoadedListenerCount(), 1u);

    // The loads in the loop were counted too. From zero, one more load must add exactly 1; a
    // leaked listener would make it 2 or more.
    Manager::scene_loads_heard = 0;
    world.LoadSceneAsync(1);
    Frame();
    EXPECT_EQ(Manager::scene_loads_heard, 1);
}

TEST_F(SceneTest, UnknownSceneIsRefusedWithAnError) {
    engine::LogCapture captured;
    EXPECT_EQ(world.LoadSceneAsync(7), nullptr);
    EXPECT_TRUE(captured.ContainsError("no scene with build index 7"));
}

}  // namespace
