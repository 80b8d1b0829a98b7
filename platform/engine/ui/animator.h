#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace engine {

// A small state machine driven by boolean parameters. Each state names the parameter value it
// stands for and a pose (anchored position, scale, rotation, canvas-group alpha); when the
// parameters select another state, the object moves from where it is to that pose over the
// state's duration on the game clock. The first state whose condition holds is the one shown.
class Animator final : public Behaviour<Animator> {
  public:
    struct Pose {
        std::optional<Vec2> anchored_position;
        std::optional<float> scale;
        std::optional<float> rotation;
        std::optional<float> alpha;
    };
    struct State {
        std::string name;
        std::string parameter;  // empty: always holds (a default state, listed last)
        bool value = true;
        Pose pose;
        float duration = 0.25f;
    };

    void AddState(State state) { states_.push_back(std::move(state)); }
    void SetBool(const std::string& parameter, bool value);
    bool GetBool(const std::string& parameter) const;
    // Name of the state the object is in or moving to ("" before the first update).
    const std::string& CurrentState() const { return current_; }
    bool IsInTransition() const { return progress_ < 1; }
    // Still: a change of state takes the new pose at once and, instead of moving there, the
    // object's CanvasGroup (when it has one) fades in from clear over `fade_seconds` (players who
    // asked for less motion). Off by default.
    void SetStill(bool still, float fade_seconds) {
        still_ = still;
        still_fade_ = fade_seconds;
    }

  protected:
    void Update() override;

  private:
    struct Parameter {
        std::string name;
        bool value = false;
    };
    Pose CurrentPose() const;
    void Apply(float t);

    std::vector<State> states_;
    std::vector<Parameter> parameters_;
    std::string current_;
    Pose from_;
    Pose to_;
    float duration_ = 0;
    float progress_ = 1;
    bool still_ = false;
    float still_fade_ = 0;
};

}  // namespace engine
