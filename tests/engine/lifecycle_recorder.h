/*
 * Provides a component that writes the lifecycle hooks it receives as text, so a test can compare
 * the whole call order with an expected list. Several recorders can share one journal, and their
 * labels tell the entries apart.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/engine/game_object.h"

namespace engine_test {

// Appends "name:hook" for every lifecycle hook it receives, into a journal shared by a test.
class Recorder : public engine::Behaviour<Recorder> {
  public:
    // Not owned, and must outlive the component, since OnDestroy writes to it too. While it is
    // null, hooks are ignored.
    std::vector<std::string>* journal = nullptr;
    std::string label;

    Recorder() = default;
    Recorder(std::vector<std::string>* j, std::string l) : journal(j), label(std::move(l)) {}

  protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void OnApplicationFocus(bool focused) override { Note(focused ? "Focus" : "Blur"); }

  private:
    void Note(const char* hook) {
        if (journal) journal->push_back(label + ":" + hook);
    }
};

}  // namespace engine_test
