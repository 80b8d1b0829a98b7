#pragma once

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

// The connectivity gate: while the device is offline (and the remote switch asks for it) a
// blocking panel covers the game and holds the game clock at 0; its button opens the network
// settings. Coming back online lifts it, lets the clock run and brings the ads back.
//
// The component sits on an always-active root; only `_content` is shown and hidden.
class PanelNoInternet : public engine::Behaviour<PanelNoInternet> {
  public:
    // Above every screen and popup of a scene.
    static constexpr int kSortOrder = 900;
    // The toast when the button could open no settings screen (a desktop without a network
    // settings program, or a device that refused).
    static constexpr const char* kOpenSettingsYourself = "Open your network settings to connect";

    // Scene settings.
    engine::Handle<engine::GameObject> _content;
    engine::Handle<engine::Button> btnOk;

    bool isShow = false;

    void OnShow();
    void OnHide();
    void OnBtnOkClicked();

  protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void HoldClock(bool hold);

    int _holdCallback = 0;
};
