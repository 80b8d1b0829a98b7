#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace kit {

class CardImage;

// Draws the toast: a dark pill at three quarters of the screen's height with the latest message,
// on the kit's layer over every scene, popup and ad overlay (so a toast shows whatever opened or
// closed since it was asked for). Messages come from the device's toast service when it is the
// in-game one (so a toast any code asks the service for shows here), or, with no service at all,
// from ShowToast directly for 2 s (3.5 s long) of real time. A device with its own toasts (a phone)
// draws them itself; this draws nothing. A message too wide for one line wraps onto a second.
class ToastView final : public engine::Behaviour<ToastView> {
  public:
    // The view of this run, on the kit's layer over every scene (made on first use).
    static ToastView& Ensure();

    void Wire(CardImage* pill, engine::Text* label, engine::Text* icon);
    // A message when there is no toast service to keep it.
    void ShowOwn(std::string text, bool long_duration = false);
    // The emoji drawn before `text` whenever that text is on show (empty: none).
    void SetIcon(const std::string& text, std::string icon);
    // What is on show now ("" when nothing is).
    const std::string& Shown() const { return shown_; }

  protected:
    void LateUpdate() override;

  private:
    void Present(const std::string& text);

    engine::Handle<CardImage> pill_;
    engine::Handle<engine::Text> label_;
    engine::Handle<engine::Text> icon_;
    std::string icon_text_;
    std::string icon_glyph_;
    std::string own_;
    double own_until_ = 0;
    std::string shown_;
};

}  // namespace kit
