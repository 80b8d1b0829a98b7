#pragma once

#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/easing.h"
#include "platform/engine/object.h"
#include "platform/engine/tween.h"

namespace engine {
class GameObject;
class HoleCover;
}

// The circle wipe between two views: the iris closes until the screen is covered, an action
// runs behind the cover, and the iris opens again on the new view. Only the width of the iris
// rectangle moves (its height stays as set), on real time, so a paused game does not stop it.
// With less motion the same width runs, drawn as a fade of the whole cover.
class LooneyToonsScript : public engine::Behaviour<LooneyToonsScript> {
  public:
    using Action = std::function<void()>;

    // Scene settings: the iris rectangle (its width is the hole's diameter), the cover whose round
    // hole follows it, and the two curves.
    engine::Handle<engine::GameObject> looneyToonsTransition;
    engine::Handle<engine::HoleCover> cover;
    engine::Ease openEase = engine::Ease::InSine;
    engine::Ease closeEase = engine::Ease::OutSine;

    // Shows the wipe: closes in 1 s, runs `action` at full cover, opens in 1 s and hides.
    void Show(Action action);
    // Shrinks the iris to nothing from its present width. With `finishTuT`, `action` runs once it
    // is closed and the iris opens again.
    void CloseTheCircle(float appearTime, bool finishTuT, Action action, engine::Ease ease);
    // Grows the iris back to its open width from its present width, then hides the wipe.
    void OpenTheCircle(float disappearTime, engine::Ease ease);

    float OpenWidth() const { return _ltTransitionWidth; }
    float CurrentWidth() const;

  protected:
    void Awake() override;
    void LateUpdate() override;

  private:
    engine::TweenHandle TweenWidth(float end, float seconds, engine::Ease ease);
    void SetWidth(float width);
    // Puts the cover's hole over the iris rectangle.
    void FitHole();

    float _ltTransitionWidth = 0;
    float _coverAlpha = 1;
    // Less motion: the cover fades instead of the iris closing (same times, same taps).
    bool _fading = false;
    engine::TweenHandle _currentTransitionTween;
};

// The wipe as a scene piece: a full-screen cover over `canvas` with a round hole the size of the
// screen's diagonal, hidden until Show. Make it last on the canvas so it covers everything.
LooneyToonsScript* MakeCircleWipe(engine::GameObject* canvas);
