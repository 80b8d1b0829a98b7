#include "kit/PressFeedback.h"

#include <cmath>
#include <utility>

#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/rect_tweens.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/world.h"
#include "kit/Theme.h"
#include "kit/TapAnswer.h"

namespace kit {
namespace {

std::function<void()>& PressHook() {
    static std::function<void()> hook;
    return hook;
}

}  // namespace

void PressFeedback::SetPressHook(std::function<void()> hook) {
    PressHook() = std::move(hook);
}

void PressFeedback::RunPressHook() {
    if (PressHook()) PressHook()();
}

void PressFeedback::OnPointerDown(engine::PointerEventData&) {
    auto* button = GetComponent<engine::Button>();
    if (button && !button->IsInteractable()) return;
    pressed_ = true;
    ScaleTo(theme::kButtonPressedScale);
}

void PressFeedback::OnPointerUp(engine::PointerEventData&) {
    if (!pressed_) return;
    pressed_ = false;
    ScaleTo(1);
    // Let go over the button (a finger that slid off is no longer pressing): its click runs
    // next, and the tap is answered by it or by the kit.
    auto* button = GetComponent<engine::Button>();
    if (button && button->IsInteractable()) TapAnswer::Ensure().Watch();
}

void PressFeedback::OnPointerExit(engine::PointerEventData&) {
    // A finger that slides off lets the button go (the click will not happen either).
    if (!pressed_) return;
    pressed_ = false;
    ScaleTo(1);
}

void PressFeedback::OnEnable() {
    shown_interactable_ = -1;
    ShowInteractable();
}

void PressFeedback::OnDisable() {
    // A button hidden mid-press must come back at its size.
    tween_.Kill();
    pressed_ = false;
    Transform().SetLocalScale(1);
}

void PressFeedback::LateUpdate() {
    ShowInteractable();
}

void PressFeedback::ScaleTo(float scale) {
    tween_.Kill();
    tween_ = engine::TweenScale(Owner(), scale, theme::kButtonPressSeconds)
                 .SetEase(engine::Ease::OutQuad)
                 .SetUpdate(engine::TimeMode::Unscaled);
}

void PressFeedback::ShowInteractable() {
    auto* group = GetComponent<engine::CanvasGroup>();
    auto* button = GetComponent<engine::Button>();
    if (!group || !button) return;
    int interactable = button->Interactable() ? 1 : 0;
    if (interactable == shown_interactable_) return;
    shown_interactable_ = interactable;
    group->SetAlpha(interactable ? 1 : theme::kDisabledAlpha);
}

void Spinner::Update() {
    float turn = GetWorld().GetTime().UnscaledDeltaTime() / seconds_per_turn_ * 360.f;
    Transform().SetLocalRotationZ(std::fmod(Transform().LocalRotationZ() - turn, 360.f));
}

}  // namespace kit
