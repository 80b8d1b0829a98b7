#pragma once

#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/tween.h"
#include "platform/engine/ui/pointer_events.h"

namespace kit {

// The feel of every button: it shrinks to 0.94 in 0.08 s while pressed and comes back when let
// go (on the unscaled clock, so a paused game still answers), and it shows at 40 % alpha while
// its Button is not interactable. Needs a Button and a CanvasGroup on the same object
// (AddPressFeedback adds both). The group's alpha is written only when the button turns
// interactable or not, so a screen may still fade the group itself.
class PressFeedback final : public engine::Behaviour<PressFeedback>,
                            public engine::PointerDownHandler,
                            public engine::PointerUpHandler,
                            public engine::PointerExitHandler {
  public:
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    void OnPointerExit(engine::PointerEventData& data) override;

    // Runs for a kit button's click that brought no sound or haptic of its own (TapAnswer): the
    // shell plays the tap sound and haptic here.
    static void SetPressHook(std::function<void()> hook);
    static void RunPressHook();

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    void ScaleTo(float scale);
    void ShowInteractable();

    engine::TweenHandle tween_;
    bool pressed_ = false;
    int shown_interactable_ = -1;  // as last shown: -1 none yet
};

// Turns its object once a second (unscaled clock) while active: the loading spinner.
class Spinner final : public engine::Behaviour<Spinner> {
  public:
    float SecondsPerTurn() const { return seconds_per_turn_; }
    void SetSecondsPerTurn(float seconds) { seconds_per_turn_ = seconds > 0 ? seconds : 1; }

  protected:
    void Update() override;

  private:
    float seconds_per_turn_ = 1;
};

}  // namespace kit
