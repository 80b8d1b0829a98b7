#pragma once

#include <memory>

#include "platform/engine/component.h"

namespace kit {

// A tap on a kit button is answered once. Most screens answer their own buttons from the click
// handler, each in its own way (a settings switch clicks, a favourite chimes, an ordinary button
// taps, a sound switch turned off taps before it falls silent); overlays such as the offline gate
// or the rating prompt leave it to the kit. So from the moment a kit button is let go over itself
// until the end of that frame, the kit watches the effects reaching the audio device and the
// haptics asked of the haptics service. If the click brought neither, it runs the press hook
// (kit::SetPressHook: the shell's tap sound and haptic).
class TapAnswer final : public engine::Behaviour<TapAnswer> {
  public:
    TapAnswer();
    // A copy starts with no watch of its own.
    TapAnswer(const TapAnswer& other);
    ~TapAnswer() override;

    // The watch of this run, on the kit's layer (made on first use).
    static TapAnswer& Ensure();

    // A kit button's click is about to run: watch until the end of the frame.
    void Watch();

  protected:
    void LateUpdate() override;
    void OnDisable() override;

  private:
    void Stop();

    struct Watchers;
    std::unique_ptr<Watchers> watchers_;
};

}  // namespace kit
