#pragma once

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "kit/Theme.h"
#include "kit/LookKit.h"

#include <functional>
#include <vector>

namespace engine {
class Button;
}

namespace Nuvo::GoogleMobileAds {

// The button that opens the privacy-options form; it sits on the button's own object.
class ButtonPrivacyOption : public engine::Behaviour<ButtonPrivacyOption> {
  protected:
    void Awake() override;

  private:
    engine::Handle<engine::Button> _btn;
};

// Shows the privacy-options button exactly while the consent service says such options are
// required, and tells the scene through its two event lists.
class ButtonPrivacyOptionChecker : public engine::Behaviour<ButtonPrivacyOptionChecker> {
  public:
    engine::Handle<ButtonPrivacyOption> _buttonPrivacyOption;
    std::vector<std::function<void()>> _onButtonStatusOn;
    std::vector<std::function<void()>> _onButtonStatusOff;

    void UpdateStatusButton();

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

// A "Privacy options" button for a settings screen, with its checker: it shows only where the
// consent service says such options are required, and opens the form when tapped. `on_status`,
// when given, hears every change (true: the button is showing), so the screen can make room for
// the button only while it shows.
ButtonPrivacyOption* AddPrivacyOptionsButton(engine::GameObject* parent, kit::TopRect rect,
                                             const theme::Palette& palette,
                                             std::function<void(bool shown)> on_status = nullptr);

}  // namespace Nuvo::GoogleMobileAds
