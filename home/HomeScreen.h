#pragma once

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

// The mode choice: one card per mode (each shown only while its remote switch is on) with the
// player's level in it, and the settings gear.
class HomeScreen : public engine::Behaviour<HomeScreen> {
  public:
    // Scene settings.
    engine::Handle<engine::Button> _emojiButton;
    engine::Handle<engine::Button> _littleButton;
    engine::Handle<engine::Button> _settingButton;
    engine::Handle<engine::Text> _emojiLevelText;
    engine::Handle<engine::Text> _littleLevelText;
    engine::Handle<engine::GameObject> _settingPopup;

  protected:
    void Start() override;
    void OnEnable() override;

  private:
    void OnClickEmoji();
    void OnClickLittle();
    void OnClickSetting();
    void DisableModeButtons();
};
