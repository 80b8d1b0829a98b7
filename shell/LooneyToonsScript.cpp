#include "shell/LooneyToonsScript.h"

#include <algorithm>
#include <optional>

#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/hole_cover.h"
#include "kit/Accessibility.h"
#include "kit/Theme.h"

void LooneyToonsScript::Awake() {
    _ltTransitionWidth = CurrentWidth();
    if (const engine::HoleCover* hole = cover.Get()) _coverAlpha = hole->GetColor().a;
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
    const float radius = iris->Transform().SizeDelta().x / 2;
    if (!_fading) {
        hole->SetCircle(local, radius);
        hole->SetPassRect(std::nullopt);
        hole->SetAlpha(_coverAlpha);
        return;
    }
    // With less motion the iris's width still runs as it would, but the cover shows it as a fade
    // of the whole screen (clear when open, full when closed); taps pass where the iris would be
    // open, so the screen takes the same taps at the same moments.
    hole->SetCircle(local, 0);
    hole->SetPassRect(engine::Rect{local.x - radius, local.y - radius, radius * 2, radius * 2});
    const float open = _ltTransitionWidth > 0 ? std::clamp(CurrentWidth() / _ltTransitionWidth, 0.f, 1.f) : 0;
    hole->SetAlpha(_coverAlpha * (1 - open));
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
    // Chosen as the wipe starts and kept until it ends, so it never changes look half-way.
    _fading = kit::LessMotion();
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
