#include "shell/LooneyToonsScript.h"

#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"

void LooneyToonsScript::Awake() {
    _ltTransitionWidth = CurrentWidth();
}

float LooneyToonsScript::CurrentWidth() const {
    const engine::GameObject* iris = looneyToonsTransition.Get();
    return iris ? iris->Transform().SizeDelta().x : 0;
}

void LooneyToonsScript::SetWidth(float width) {
    engine::GameObject* iris = looneyToonsTransition.Get();
    if (!iris) return;
    engine::RectTransform& rect = iris->Transform();
    rect.SetSizeDelta({width, rect.SizeDelta().y});
}

engine::TweenHandle LooneyToonsScript::TweenWidth(float end, float seconds, engine::Ease ease) {
    _currentTransitionTween.Kill();
    _currentTransitionTween =
        engine::TweenValue(CurrentWidth(), end, seconds, [this](float width) { SetWidth(width); }, this);
    _currentTransitionTween.SetEase(ease).SetUpdate(engine::TimeMode::Unscaled);
    return _currentTransitionTween;
}

void LooneyToonsScript::Show(Action action) {
    Owner().SetActive(true);
    CloseTheCircle(1, true, std::move(action), closeEase);
}

void LooneyToonsScript::CloseTheCircle(float appearTime, bool finishTuT, Action action, engine::Ease ease) {
    engine::TweenHandle tween = TweenWidth(0, appearTime, ease);
    if (!finishTuT) return;
    tween.OnComplete([this, action = std::move(action)] {
        if (action) action();
        OpenTheCircle(1, openEase);
    });
}

void LooneyToonsScript::OpenTheCircle(float disappearTime, engine::Ease ease) {
    TweenWidth(_ltTransitionWidth, disappearTime, ease).OnComplete([this] { Owner().SetActive(false); });
}
