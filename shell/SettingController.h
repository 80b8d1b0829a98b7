#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace Emoji {

// One switch of the panel as the player sees it: a pill whose knob sits right and lit when on,
// left and grey when off, with "On" / "Off" beside the knob.
struct SettingSwitch {
    engine::Handle<engine::Button> button;
    engine::Handle<engine::Image> track;
    engine::Handle<engine::GameObject> knob;
    engine::Handle<engine::Text> state;
};

// The home screen's settings panel: it slides out from under the gear (the animator's "isShow")
// with the music, sound and vibration switches, which take effect and are stored at once.
class SettingController : public engine::Behaviour<SettingController> {
  public:
    static constexpr const char* kShowParameter = "isShow";

    // Scene settings.
    engine::Handle<engine::Animator> animator;
    engine::Handle<engine::Button> btnSetting;
    // A clear layer over the rest of the screen, up while the panel is out: a tap beside the panel
    // folds it away instead of reaching the card under it.
    engine::Handle<engine::Button> btnDismiss;
    SettingSwitch btnMussic;
    SettingSwitch btnSound;
    SettingSwitch btnHaptic;

    // The switch states shown (a display copy of the stored switches, read each time it is shown).
    bool isMussic = true;
    bool isSound = true;
    bool isHaptic = true;

    bool IsShown() const;

  protected:
    void Awake() override;
    void OnEnable() override;

  private:
    void OnClickSetting();
    void SetShown(bool shown);
    void OnClickMusic();
    void OnClickSound();
    void OnClickHaptic();
    static void SetPicture(const SettingSwitch& view, bool on);
    static void SwitchFeedback();
};

}  // namespace Emoji
