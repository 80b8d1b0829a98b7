/*
 * Shows three switches for music, sound and vibration and passes their changes on through
 * ModeCalls. The flags are read afresh whenever the popup is enabled, then a tap flips a flag, its
 * look and the setting together. Sound is the exception: it goes through a sequence, because
 * switching it off waits for the tap sound to end. The popup also clears the ad space when it
 * appears and may bring the MREC back when it goes.
 */
#include "emoji/PopupSetting.h"

#include <chrono>

#include "emoji/ModeCalls.h"
#include "emoji/PopupMotion.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rect_tweens.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "kit/Theme.h"

namespace Emoji {

namespace {

// How far the knob sits from the track's centre.
constexpr float kKnobTravel = 36;

// The handler is a plain function pointer, so the lambdas passed in cannot capture; they get the
// popup as their argument. A missing button is skipped, and a tap after the owner's destruction
// does nothing.
template <class Owner>
void Bind(Owner* owner, engine::Button* button, void (*handler)(Owner&)) {
    if (!button) return;
    engine::Handle<Owner> self(owner);
    button->OnClick().AddListener([self, handler] {
        if (Owner* target = self.Get()) handler(*target);
    });
}

}  // namespace

void SwitchLook::Show(bool on) const {
    if (engine::Image* image = track.Get()) image->SetColor(on ? theme::kEmoji.primary : theme::kEmoji.secondary);
    // The knob moves along the track alone: x is 36 for on and -36 for off.
    if (engine::GameObject* dot = knob.Get()) dot->Transform().SetAnchoredPosition({on ? kKnobTravel : -kKnobTravel, 0});
    if (engine::Text* text = state.Get()) text->SetText(on ? "On" : "Off");
}

void PopupSetting::Awake() {
    if (wired_) return;
    wired_ = true;
    Bind<PopupSetting>(this, btnMussic.Get(), [](PopupSetting& popup) {
        popup.EventBtnMussic();
        ModeCalls::TapFeedback();
        ModeCalls::HapticLight();
    });
    Bind<PopupSetting>(this, btnSound.Get(), [](PopupSetting& popup) {
        // The feedback comes before the switch and just while sound is on. When sound is being
        // switched on, SwitchSound plays the button sound itself once it can be heard.
        if (popup.isSound) ModeCalls::TapFeedback();
        popup.EventBtnSound();
    });
    Bind<PopupSetting>(this, btnHaptic.Get(), [](PopupSetting& popup) {
        ModeCalls::TapFeedback();
        popup.EventBtnHaptic();
    });
    Bind<PopupSetting>(this, btnClosed.Get(), [](PopupSetting& popup) {
        ModeCalls::TapFeedback();
        popup.OnClickBtnClosed();
    });
}

void PopupSetting::OnEnable() {
    ModeCalls::ForceHideMrec();
    ModeCalls::ReloadBanner();
    ModeCalls::PlaySound(SoundType::Normal_popup);
    // The flags are loaded before the looks are drawn from them, so the switches match the
    // settings even if these changed while the popup was hidden.
    isSound = ModeCalls::IsSoundOn();
    isMussic = ModeCalls::IsMusicOn();
    isHaptic = ModeCalls::IsVibrationOn();
    UIMussic.Show(isMussic);
    UISound.Show(isSound);
    UIHaptic.Show(isHaptic);
    PopupMotion::Open(Owner(), card.Get());
}

void PopupSetting::OnDisable() {
    if (ModeCalls::IsMrecShow()) ModeCalls::ShowMRec();
}

void PopupSetting::EventBtnMussic() {
    isMussic = !isMussic;
    UIMussic.Show(isMussic);
    ModeCalls::SetMusicOn(isMussic);
}

void PopupSetting::EventBtnSound() {
    // A tap while the switch-off still waits its 0.3 s is ignored: the flag is about to change.
    if (soundSwitching_) return;
    // The sequence lives until the popup is destroyed, not just hidden: closing it within the 0.3
    // s must still switch the sound off and clear soundSwitching_.
    engine::StartSequence(this, SwitchSound(), engine::SequenceLife::UntilDestroyed);
}

engine::Sequence PopupSetting::SwitchSound() {
    soundSwitching_ = true;
    const bool wasOn = isSound;
    // The look changes at once while isSound waits for the end. After a tap on "On" the caption
    // reads "Off" immediately, and the flag follows 0.3 s later.
    UISound.Show(!wasOn);
    if (wasOn) {
        // The tap sound plays out before the effects fall silent.
        co_await engine::Delay(std::chrono::milliseconds(300));
        ModeCalls::SetSoundOn(false);
    } else {
        // Sound is switched on before the button sound is asked for, since it would be silent the
        // other way round.
        ModeCalls::SetSoundOn(true);
        ModeCalls::PlaySound(SoundType::Button_normal);
    }
    isSound = !wasOn;
    // Cleared last, when flag and setting agree again, so the next tap starts from a settled
    // state.
    soundSwitching_ = false;
}

void PopupSetting::EventBtnHaptic() {
    isHaptic = !isHaptic;
    UIHaptic.Show(isHaptic);
    ModeCalls::SetVibrationOn(isHaptic);
}

void PopupSetting::OnClickBtnClosed() {
    ModeCalls::TapFeedback();
    PopupMotion::Close(Owner(), card.Get());
}

void PopupSetting::EvenBtnSetting() {
    ModeCalls::TapFeedback();
}

}  // namespace Emoji
