/*
 * Turns pointer events into tints, button clicks and toggle switches, and keeps grouped toggles
 * exclusive. Pointer handlers and setters change a flag or colour and then call ApplyTint, which
 * works the tint out afresh from the current state. A toggle click runs through SetIsOn into Set,
 * which may refuse to switch off, stores the state, and has the group switch the others off
 * through that same Set. Toggles join their group's list in OnEnable and leave it in OnDisable.
 */
#include "platform/engine/ui/button.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/ui/canvas.h"

namespace engine {

// Takes over the settings but not pressed_ and inside_, which start false, so a copy made during a
// press does not look held down.
Selectable::Selectable(const Selectable& other)
    : Component(other),
      target_graphic_(other.target_graphic_),
      normal_color_(other.normal_color_),
      pressed_color_(other.pressed_color_),
      disabled_color_(other.disabled_color_),
      interactable_(other.interactable_) {}

void Selectable::Awake() {
    // Fills only an empty handle, so a graphic chosen before Awake is kept.
    if (!target_graphic_) target_graphic_ = GetComponent<Graphic>();
}

// Forgets the press, so the object comes back with its unpressed look even if no up or exit event
// reaches it while it is disabled.
void Selectable::OnDisable() {
    pressed_ = false;
    inside_ = false;
    ApplyTint();
}

void Selectable::SetInteractable(bool value) {
    interactable_ = value;
    // Without this, switching interactable back on under a held finger would bring the pressed
    // tint back. inside_ stays, as the pointer may still be over the object.
    if (!value) pressed_ = false;
    ApplyTint();
}

bool Selectable::IsInteractable() const {
    return interactable_ && IsActiveAndEnabled() && GroupsAllowInteraction(Owner());
}

void Selectable::SetColors(Color normal, Color pressed, Color disabled) {
    normal_color_ = normal;
    pressed_color_ = pressed;
    disabled_color_ = disabled;
    ApplyTint();
}

void Selectable::ApplyTint() {
    Graphic* graphic = target_graphic_.Get();
    if (!graphic) return;
    // Tested before the press, so the disabled colour wins over the pressed one. An object that is
    // merely inactive does not get the disabled colour, unlike in IsInteractable.
    if (!interactable_ || !GroupsAllowInteraction(Owner())) {
        graphic->SetTint(disabled_color_);
    } else if (IsPressed()) {
        graphic->SetTint(pressed_color_);
    } else {
        graphic->SetTint(normal_color_);
    }
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    // Set here too, so IsPressed holds even if no enter event came before the press.
    inside_ = true;
    ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    ApplyTint();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    inside_ = true;
    ApplyTint();
}

// Leaves pressed_ set: sliding off a held button drops the pressed tint, and sliding back on
// restores it.
void Selectable::OnPointerExit(PointerEventData&) {
    inside_ = false;
    ApplyTint();
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::Press() {
    // Checked here rather than in OnPointerClick, so direct callers are bound by the same rule as
    // a click.
    if (!IsInteractable()) return;
    on_click_.Invoke();
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* group = group_.Get()) group->RegisterToggle(this);
    ShowCheck();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* group = group_.Get()) group->UnregisterToggle(this);
}

void Toggle::OnDestroy() {
    if (ToggleGroup* group = group_.Get()) group->UnregisterToggle(this);
}

void Toggle::SetGroup(ToggleGroup* group) {
    // Leaves the old group first, so the toggle is never listed in two. An inactive toggle only
    // stores the group here and registers in OnEnable.
    if (ToggleGroup* old = group_.Get()) old->UnregisterToggle(this);
    group_ = group;
    if (group && IsActiveAndEnabled()) {
        group->RegisterToggle(this);
        // Joining a group that already has a toggle on leaves at most one on.
        if (is_on_) group->NotifyToggleOn(this);
    }
}

void Toggle::SetCheckGraphic(Graphic* graphic) {
    graphic_ = graphic;
    ShowCheck();
}

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
    // Stops repeated values from notifying listeners again.
    if (is_on_ == on) return;
    ToggleGroup* group = group_.Get();
    // In a group that must keep one toggle on, the toggle that is on stays on until another
    // one is switched on.
    if (!on && group && IsActiveAndEnabled() && !group->AllowSwitchOff()) {
        // If A alone is on, ActiveToggles holds just A, so switching A off is refused. Once B is
        // on as well, the list holds A and B, and A may go off.
        bool another_on = false;
        for (Toggle* other : group->ActiveToggles()) another_on = another_on || other != this;
        if (!another_on) return;
    }
    // Stored before the group is told: the others may switch off only because they find this
    // toggle already on. Their listeners therefore run before this toggle's own.
    is_on_ = on;
    if (on && group && IsActiveAndEnabled()) group->NotifyToggleOn(this, notify);
    ShowCheck();
    if (notify) on_value_changed_.Invoke(is_on_);
}

void Toggle::ShowCheck() {
    // Hides the check through zero alpha; its object stays active.
    if (Graphic* check = graphic_.Get()) check->SetTint({1, 1, 1, is_on_ ? 1.f : 0.f});
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    SetIsOn(!is_on_);
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    // Drops handles whose toggle is gone. The loop below then keeps the list free of duplicates,
    // so registering twice is harmless.
    std::erase_if(toggles_, [](const Handle<Toggle>& handle) { return !handle; });
    for (const Handle<Toggle>& handle : toggles_) {
        if (handle.Get() == toggle) return;
    }
    toggles_.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    std::erase_if(toggles_,
                  [toggle](const Handle<Toggle>& handle) { return !handle || handle.Get() == toggle; });
}

// Returns a separate list, so a callback that registers or unregisters toggles does not disturb a
// loop over the result.
std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> found;
    for (const Handle<Toggle>& handle : toggles_) {
        if (Toggle* toggle = handle.Get()) found.push_back(toggle);
    }
    return found;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool send_callback) {
    for (Toggle* other : Toggles()) {
        if (other == toggle || !other->IsOn()) continue;
        // Bypass the keep-one-on rule: the new toggle is already on.
        if (send_callback) {
            other->SetIsOn(false);
        } else {
            other->SetIsOnWithoutNotify(false);
        }
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return !ActiveToggles().empty();
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (Toggle* toggle : Toggles()) {
        if (toggle->IsOn()) on.push_back(toggle);
    }
    return on;
}

void ToggleGroup::SetAllTogglesOff(bool send_callback) {
    bool previous = allow_switch_off_;
    // Lifts the keep-one-on rule for the loop, as the last toggle on would otherwise refuse to go
    // off. The old setting returns afterwards, but listeners called in between see true.
    allow_switch_off_ = true;
    for (Toggle* toggle : Toggles()) {
        if (send_callback) {
            toggle->SetIsOn(false);
        } else {
            toggle->SetIsOnWithoutNotify(false);
        }
    }
    allow_switch_off_ = previous;
}

}  // namespace engine
