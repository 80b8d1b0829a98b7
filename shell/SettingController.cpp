#include "shell/SettingController.h"

#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/animator.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/services/device_services.h"
#include "platform/services/save_store.h"
#include "shell/PlayerPrefParameter.h"
#include "shell/SoundController.h"
#include "kit/Accessibility.h"
#include "kit/Theme.h"

namespace Emoji {
namespace {

// Gap between the knob and the end of the track it rests against, in the rect's units.
constexpr float kKnobInset = 8;

// A switch counts as on when its key has never been saved, and also when there is no save store.
bool StoredSwitch(std::string_view key) {
    services::SaveStore* store = services::Devices().save_store;
    return store ? store->LoadBool(key, true) : true;
}

}  // namespace

void SettingController::Awake() {
    if (engine::Button* gear = btnSetting.Get()) gear->OnClick().AddListener([this] { OnClickSetting(); });
    if (engine::Button* beside = btnDismiss.Get()) beside->OnClick().AddListener([this] { SetShown(false); });
    if (engine::Button* music = btnMussic.button.Get()) music->OnClick().AddListener([this] { OnClickMusic(); });
    if (engine::Button* sound = btnSound.button.Get()) sound->OnClick().AddListener([this] { OnClickSound(); });
    if (engine::Button* haptic = btnHaptic.button.Get())
        haptic->OnClick().AddListener([this] { OnClickHaptic(); });
}

// Rereads the store each time the panel's object is enabled, so the pictures don't rely on flags
// left from before. It also folds the panel, so it starts closed.
void SettingController::OnEnable() {
    isSound = StoredSwitch(PlayerPrefParameter::SOUND);
    isMussic = StoredSwitch(PlayerPrefParameter::MUSIC);
    isHaptic = StoredSwitch(PlayerPrefParameter::VIBRATION);
    SetShown(false);
    SetPicture(btnMussic, isMussic);
    SetPicture(btnSound, isSound);
    SetPicture(btnHaptic, isHaptic);
}

// The animator's bool is the only record of whether the panel is out. Without an animator this is
// false, so the gear then asks to show.
bool SettingController::IsShown() const {
    const engine::Animator* slide = animator.Get();
    return slide && slide->GetBool(kShowParameter);
}

void SettingController::OnClickSetting() {
    SetShown(!IsShown());
}

void SettingController::SetShown(bool shown) {
    if (engine::Animator* slide = animator.Get()) {
        // With less motion the panel fades in where it stands instead of sliding.
        slide->SetStill(kit::LessMotion(), static_cast<float>(kit::kMotionFadeSeconds));
        slide->SetBool(kShowParameter, shown);
    }
    if (engine::Button* beside = btnDismiss.Get()) beside->Owner().SetActive(shown);
}

// The panel's switches click and buzz whatever the switches say: the haptics service's enable,
// which follows the vibration switch, has the last word.
void SettingController::SwitchFeedback() {
    if (SoundController* sound = SoundController::I()) sound->PlayOneShot(SoundType::Click, 1);
    SoundController::PlayHaptic(services::HapticPreset::LightImpact);
}

void SettingController::OnClickMusic() {
    // Feedback comes before the flip, so the click is requested while the old setting is still in
    // force. The other two switches keep the same order.
    SwitchFeedback();
    isMussic = !isMussic;
    SetPicture(btnMussic, isMussic);
    if (SoundController* sound = SoundController::I()) sound->SetMusicOn(isMussic);
}

void SettingController::OnClickSound() {
    SwitchFeedback();
    // The picture is drawn from the negated flag before the flag itself changes: from on, it draws
    // off and then stores false, the same result as in the other handlers.
    SetPicture(btnSound, !isSound);
    isSound = !isSound;
    if (SoundController* sound = SoundController::I()) sound->SetSoundOn(isSound);
}

void SettingController::OnClickHaptic() {
    SwitchFeedback();
    isHaptic = !isHaptic;
    SetPicture(btnHaptic, isHaptic);
    if (SoundController* sound = SoundController::I()) sound->SetVibrationOn(isHaptic);
}

// Draws one switch from `on` alone and keeps no state, so OnEnable and the tap handlers can share
// it. Parts that aren't wired are skipped.
void SettingController::SetPicture(const SettingSwitch& view, bool on) {
    const theme::Palette& palette = theme::kEmoji;
    if (engine::Image* track = view.track.Get()) track->SetColor(on ? palette.primary : palette.secondary);
    if (engine::GameObject* knob = view.knob.Get()) {
        // The knob rides at the right end when on, the left end when off.
        knob->Transform().SetAnchors({on ? 1.0f : 0.0f, 0.5f}, {on ? 1.0f : 0.0f, 0.5f});
        // The pivot moves to the same end as the anchors, so the inset is measured from the knob's
        // own edge. On gives pivot 1 and x = -8, off gives pivot 0 and x = 8: the same gap at
        // either end, whatever the knob's width.
        knob->Transform().SetPivot({on ? 1.0f : 0.0f, 0.5f});
        knob->Transform().SetAnchoredPosition({on ? -kKnobInset : kKnobInset, 0});
    }
    if (engine::Text* state = view.state.Get()) {
        state->SetText(on ? "On" : "Off");
        // The small caption has no outline, so on the orange track it is set in the panel's dark
        // ink (white on orange alone reads at about 2.3:1).
        state->SetColor(on ? palette.panel_text : palette.secondary_text);
        // The caption is aligned to the end opposite the knob, which keeps the two apart.
        state->SetAlignment(on ? engine::TextAnchor::MiddleLeft : engine::TextAnchor::MiddleRight);
    }
}

}  // namespace Emoji
