/*
 * Exercises the Singleton base through two components: Speaker, which extends Awake and can
 * persist, and Progress, which uses the defaults. Waking registers the first instance and makes
 * later copies destroy their objects, while I() returns the registered instance or looks for one
 * in the scene. Hooks write to a shared journal, so the tests see who registered, who merely woke
 * and who unregistered. Objects go away at the end of a frame, so checks on destruction follow a
 * Frame call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/main_thread.h"
#include "platform/engine/world.h"
#include "shell/Singleton.h"

namespace {

using engine::GameObject;
using engine::Handle;
using engine::World;

// Lives outside the fixture because the hooks have no pointer to it, and because a world's
// teardown can still write to it after the test body.
std::vector<std::string> journal;

class Speaker : public Singleton<Speaker> {
  public:
    std::string label;

  protected:
    // Overrides the creation handler, as the sound controller does.
    void Awake() override {
        // Calling the base first puts "registered" ahead of "awake". For a copy the base asks for
        // destruction and returns, so its "awake" is noted as well.
        Singleton<Speaker>::Awake();
        journal.push_back(label + ":awake");
    }
    void OnRegisterInstance() override { journal.push_back(label + ":registered"); }
    void OnDestroyInstance() override { journal.push_back(label + ":unregistered"); }
};

class Progress : public Singleton<Progress> {
  protected:
    void OnRegisterInstance() override { journal.push_back("progress:registered"); }
    void OnDestroyInstance() override { journal.push_back("progress:unregistered"); }
};

Speaker* MakeSpeaker(const std::string& label, bool persistent = false) {
    // Holds back Awake until this function returns. Without it the component would wake inside
    // AddComponent, before its label and persistence are set.
    engine::ActivationBatch batch(World::Current());
    Speaker* speaker = GameObject::Create(label)->AddComponent<Speaker>();
    speaker->label = label;
    speaker->_isPersistent = persistent;
    return speaker;
}

class SingletonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        world.MakeCurrent();
        journal.clear();
    }
    void Frame() { world.Step(1.0 / 60); }

    engine::MainThreadQueue queue;
    World world{&queue};
};

TEST_F(SingletonTest, TheFirstRegistersAndALaterCopyDestroysItsObject) {
    Speaker* first = MakeSpeaker("first");
    EXPECT_EQ(Speaker::I(), first);
    // Handles turn false once their object is gone; a plain pointer could not be tested after the
    // frame.
    Handle<GameObject> second(&MakeSpeaker("second")->Owner());
    // The clone carries the label "first", which is why the last journal entry reads "first:awake"
    // again.
    Handle<GameObject> cloned(engine::Instantiate(first->Owner()));
    Frame();
    EXPECT_FALSE(second) << "a later copy destroys itself";
    EXPECT_FALSE(cloned) << "so does an instantiated one";
    EXPECT_EQ(Speaker::I(), first);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"first:registered", "first:awake", "second:awake", "first:awake"}))
        << "only the first registers; the copies' destruction unregisters nothing";

    journal.clear();
    engine::Destroy(&first->Owner());
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"first:unregistered"}));
    EXPECT_EQ(Speaker::I(), nullptr) << "none left in the scene";
}

TEST_F(SingletonTest, ILooksInTheSceneAndAFoundInstanceStillRegistersWhenItWakes) {
    EXPECT_EQ(Progress::I(), nullptr);
    Progress* found = nullptr;
    {
        engine::ActivationBatch batch(world);
        Progress* progress = GameObject::Create("PrefabDatas")->AddComponent<Progress>();
        // Nothing is registered yet, so I() finds the component by searching. That must not count
        // as registering, or the hook would be skipped when the batch ends.
        found = Progress::I();
        EXPECT_EQ(found, progress) << "found before it woke";
        EXPECT_TRUE(journal.empty());
    }
    EXPECT_EQ(journal, (std::vector<std::string>{"progress:registered"}));
    EXPECT_EQ(Progress::I(), found);
}

TEST_F(SingletonTest, PersistentInstancesSurviveLoadsOthersDieWithTheirScene) {
    world.RegisterScene(0, "Home", [](World&) {
        Speaker* speaker = GameObject::Create("SoundController")->AddComponent<Speaker>();
        // Set after AddComponent without a batch of its own: scene objects wake once the builder
        // has returned, as "sound:awake" in the last check shows.
        speaker->label = "sound";
        speaker->_isPersistent = true;
        GameObject::Create("PrefabDatas")->AddComponent<Progress>();
    });
    world.RegisterScene(1, "Play", [](World&) {});
    world.LoadSceneAsync(0);
    Frame();
    Speaker* sound = Speaker::I();
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(Progress::I(), nullptr);

    journal.clear();
    world.LoadSceneAsync(1);
    Frame();
    EXPECT_EQ(Speaker::I(), sound) << "reachable from every scene";
    EXPECT_EQ(Progress::I(), nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"progress:unregistered"}));

    journal.clear();
    world.LoadSceneAsync(0);
    Frame();
    EXPECT_EQ(Speaker::I(), sound) << "the home scene's copy destroyed itself";
    // Lets the duplicate's object leave the world before the roots are counted.
    Frame();
    int speakers = 0;
    for (const auto& root : world.Roots()) speakers += root->Name() == "SoundController";
    EXPECT_EQ(speakers, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"sound:awake", "progress:registered"}));
}

TEST_F(SingletonTest, AnInstanceBeingDestroyedMakesRoomForANewOne) {
    Speaker* old = MakeSpeaker("old");
    engine::Destroy(&old->Owner());
    // Wakes while the old object is still waiting for the end of the frame. Registration must pass
    // over an instance marked for destruction, or the new one would take itself for a copy.
    Speaker* replacement = MakeSpeaker("new");
    Frame();
    EXPECT_EQ(Speaker::I(), replacement);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"old:registered", "old:awake", "new:registered", "new:awake"}))
        << "the old one's destruction does not unregister its successor";
}

}  // namespace
