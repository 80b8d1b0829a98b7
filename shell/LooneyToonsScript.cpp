#include "shell/LooneyToonsScript.h"

#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/hole_cover.h"
#include "kit/Theme.h"

void LooneyToonsScript::Awake() {
    _ltTransitionWidth = CurrentWidth();
    FitHole();
}

void LooneyToonsScript::LateUpdate() {
    FitHole();
}

void LooneyToonsScript::FitHole() {
    engine::HoleCover* hole = cover.Get();
    const engine::GameObject* iris = looneyToonsTransition.Get();
    if (!hole || !iris) return;
    // The iris rect's centre in the cover's own units; its width is the hole's diameter.
    const engine::Vec3 world = iris->Transform().Position();
    const engine::Vec2 local = hole->Transform().InverseTransformPoint({world.x, world.y});
    hole->SetCircle(local, iris->Transform().SizeDelta().x / 2);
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
    FitHole();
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

LooneyToonsScript* MakeCircleWipe(engine::GameObject* canvas) {
    engine::GameObject* wipe = engine::GameObject::Create("CircleWipe", canvas);
    // Hidden before the script is added, so it wakes (and takes the open width) on the first Show,
    // wired, even when the wipe is made during play.
    wipe->SetActive(false);
    wipe->Transform().Stretch();
    auto* hole = wipe->AddComponent<engine::HoleCover>();
    hole->SetColor(theme::kWipeCover);
    // Open, the hole is wider than the screen's diagonal, so nothing of the cover shows.
    engine::GameObject* iris = engine::GameObject::Create("Transition", wipe);
    iris->Transform().SetSizeDelta({theme::kWipeOpenWidth, theme::kWipeOpenWidth});
    auto* script = wipe->AddComponent<LooneyToonsScript>();
    script->looneyToonsTransition = iris;
    script->cover = hole;
    return script;
}
