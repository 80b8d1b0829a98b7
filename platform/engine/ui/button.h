#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/pointer_events.h"
#include "platform/engine/ui/signal.h"

namespace engine {

// Something the player presses: interactable flag, and a tint on its target graphic while it is
// pressed or not interactable.
class Selectable : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler {
  public:
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool value);
    // Interactable, active, and allowed by the canvas groups above.
    bool IsInteractable() const;
    bool IsPressed() const { return pressed_ && inside_; }

    Graphic* TargetGraphic() const { return target_graphic_.Get(); }
    void SetTargetGraphic(Graphic* graphic) { target_graphic_ = graphic; }
    Color NormalColor() const { return normal_color_; }
    Color PressedColor() const { return pressed_color_; }
    Color DisabledColor() const { return disabled_color_; }
    void SetColors(Color normal, Color pressed, Color disabled);

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;

  protected:
    Selectable() = default;
    Selectable(const Selectable& other);
    void Awake() override;
    void OnEnable() override { ApplyTint(); }
    void OnDisable() override;
    void ApplyTint();

  private:
    Handle<Graphic> target_graphic_;
    Color normal_color_ = Color::White();
    Color pressed_color_{0.78f, 0.78f, 0.78f, 1};
    Color disabled_color_{0.78f, 0.78f, 0.78f, 0.5f};
    bool interactable_ = true;
    bool pressed_ = false;
    bool inside_ = false;
};

class Button : public Behaviour<Button, Selectable>, public PointerClickHandler {
  public:
    Signal<>& OnClick() { return on_click_; }
    void OnPointerClick(PointerEventData& data) override;
    // What a click does, for automation that presses a button without a pointer.
    void Press();

  private:
    Signal<> on_click_;
};

class ToggleGroup;

// A switch; in a group, turning one on turns the others off.
class Toggle : public Behaviour<Toggle, Selectable>, public PointerClickHandler {
  public:
    bool IsOn() const { return is_on_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    ToggleGroup* Group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* group);
    // Shown while on (a check mark, a selected dot).
    Graphic* CheckGraphic() const { return graphic_.Get(); }
    void SetCheckGraphic(Graphic* graphic);
    Signal<bool>& OnValueChanged() { return on_value_changed_; }

    void OnPointerClick(PointerEventData& data) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void Set(bool on, bool notify);
    void ShowCheck();

    bool is_on_ = false;
    Handle<ToggleGroup> group_;
    Handle<Graphic> graphic_;
    Signal<bool> on_value_changed_;
};

class ToggleGroup final : public Behaviour<ToggleGroup> {
  public:
    bool AllowSwitchOff() const { return allow_switch_off_; }
    void SetAllowSwitchOff(bool value) { allow_switch_off_ = value; }
    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    // Turns every other registered toggle off.
    void NotifyToggleOn(Toggle* toggle, bool send_callback = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    std::vector<Toggle*> Toggles() const;
    void SetAllTogglesOff(bool send_callback = true);

  private:
    std::vector<Handle<Toggle>> toggles_;
    bool allow_switch_off_ = false;
};

}  // namespace engine
