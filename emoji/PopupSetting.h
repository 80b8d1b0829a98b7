#pragma once

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/sequence.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace Emoji {

// A switch button's two looks: the knob's place and colour, the caption "On"/"Off".
struct SwitchLook {
    engine::Handle<engine::Image> track;
    engine::Handle<engine::GameObject> knob;
    engine::Handle<engine::Text> state;
    void Show(bool on) const;
};

// The settings popup of the Emoji scene: music, sound effects and vibration, stored at once.
class PopupSetting final : public engine::Behaviour<PopupSetting> {
  public:
    // Scene settings.
    engine::Handle<engine::GameObject> card;
    engine::Handle<engine::Button> btnMussic;
    engine::Handle<engine::Button> btnSound;
    engine::Handle<engine::Button> btnHaptic;
    engine::Handle<engine::Button> btnClosed;
    SwitchLook UIMussic;
    SwitchLook UISound;
    SwitchLook UIHaptic;

    bool isMussic = true;
    bool isSound = true;
    bool isHaptic = true;

    void EventBtnMussic();
    void EventBtnSound();
    void EventBtnHaptic();
    void OnClickBtnClosed();
    void EvenBtnSetting();
    void SetUpMussic(bool _isMussic) { isMussic = _isMussic; }
    void Show(bool /*isState*/) {}

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Sequence SwitchSound();
    bool wired_ = false;
    bool soundSwitching_ = false;
};

}  // namespace Emoji
