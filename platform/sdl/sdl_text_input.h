#pragma once

#include <optional>

#include "platform/engine/math.h"
#include "platform/engine/ui/clipboard.h"

union SDL_Event;

namespace engine {

class UiSystem;

// Typing in a window: SDL's text input is on only while a text field has the focus (so an
// on-screen keyboard shows then and letters are plain keys otherwise), its rect tells the input
// method where the field is, and committed and composed text reach the field. The desktop's
// clipboard serves cut, copy and paste while the window lives.
class SdlTextInput final : public Clipboard {
  public:
    SdlTextInput();
    ~SdlTextInput() override;
    SdlTextInput(const SdlTextInput&) = delete;
    SdlTextInput& operator=(const SdlTextInput&) = delete;

    // Text events to the UI; false for any other event.
    bool Translate(const SDL_Event& event, UiSystem& ui);
    // Starts or stops text input as the focus changed, and moves it with the field.
    void Sync(UiSystem& ui);

    std::string GetText() override;
    void SetText(const std::string& text) override;

  private:
    Clipboard* previous_ = nullptr;
    bool active_ = false;
    std::optional<Rect> rect_;
};

}  // namespace engine
