/*
 * Implements four separate behaviours around the play screen: an idle timer that nudges the player
 * with a chat bubble, the settings popup, the wipe that empties the workspace, and the fitter that
 * spaces a menu page's grid. Engine callbacks drive them: OnEnable resets the timer, loads the
 * popup's switches or starts the wipe. The popup keeps its own copy of each switch, read from the
 * save store on opening; a tap flips the copy and passes the new state on through SetMusicOn,
 * SetSoundOn or SetVibrationOn.
 */
#include "alchemy/PlayWidgets.h"

#include <chrono>

#include "alchemy/GameController.h"
#include "alchemy/ModeCalls.h"
#include "alchemy/Popups.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/layout.h"
#include "platform/engine/ui/scroll_rect.h"
#include "platform/engine/ui/text.h"
#include "platform/services/device_services.h"
#include "platform/services/save_store.h"
#include "shell/PlayerPrefParameter.h"
#include "kit/Theme.h"
#include "kit/FillWipe.h"
#include "kit/IdleNudge.h"

namespace Little {

// --- CheckUserInteraction ------------------------------------------------------------------------

void CheckUserInteraction::Awake() {
    Singleton<CheckUserInteraction>::Awake();
    isCheckInteraction = false;
    if (engine::Button* bubble = chatBubble.Get()) kit::WireNudgeBubble(*bubble, balloonRed);
}

// Each enabling starts the idle count from zero with the bubble hidden, so earlier idle time does
// not carry over.
void CheckUserInteraction::OnEnable() {
    timeSinceLastInput = 0;
    isCheckInteraction = false;
    if (engine::Button* bubble = chatBubble.Get()) bubble->Owner().SetActive(false);
}

void CheckUserInteraction::HideUI() {
    kit::HideNudge(chatBubble.Get(), balloonRed.Get());
}

void CheckUserInteraction::Update() {
    // The guide has the player's attention, and the hint the bubble points to stays hidden until
    // the guide is done: no nudge, and no red balloon on a button that is not there.
    const bool mayNudge = IsDoneTut();
    if (kit::StepIdleClock(timeSinceLastInput, isCheckInteraction, maxIdleTime,
                           GetWorld().GetTime().DeltaTime(), mayNudge)) {
        PlayEffect(SoundType::Bubble_chat);
        engine::StartSequence(this, kit::ShowNudgeBubble(chatBubble, balloonRed, kBubbleSeconds));
    }
}

// --- PopupSetting --------------------------------------------------------------------------------

namespace {

// A switch counts as on when there is no save store; true is also the default passed for the key.
bool StoredSwitch(std::string_view key) {
    services::SaveStore* store = services::Devices().save_store;
    return store ? store->LoadBool(key, true) : true;
}

}  // namespace

void PopupSetting::Awake() {
    // The listeners hold a handle, so a tap after the popup is gone does nothing.
    engine::Handle<PopupSetting> self(this);
    auto bind = [self](const engine::Handle<engine::Button>& button, auto handler) {
        if (engine::Button* found = button.Get()) {
            found->OnClick().AddListener([self, handler] {
                if (PopupSetting* popup = self.Get()) handler(*popup);
            });
        }
    };
    bind(btnMussic, [](PopupSetting& popup) {
        popup.EventBtnMussic();
        TapFeedback();
        HapticLight();
    });
    bind(btnSound, [](PopupSetting& popup) {
        // A tap while the switch-off still waits its 0.3 s is ignored: the flag has not flipped yet.
        if (popup.soundSwitching_) return;
        // When sound is off, EventBtnSound plays the click itself after switching it on, so
        // feedback is given here only for switching off.
        if (popup.isSound) TapFeedback();
        engine::StartSequence(&popup, popup.EventBtnSound());
    });
    bind(btnHaptic, [](PopupSetting& popup) {
        TapFeedback();
        popup.EventBtnHaptic();
    });
    bind(btnClosed, [](PopupSetting& popup) {
        TapFeedback();
        popup.OnClickBtnClosed();
    });
}

void PopupSetting::OnEnable() {
    // Remembered so that OnDisable brings the MREC back only if it was showing when the popup
    // opened.
    _isMrecShow = IsMrecShow();
    if (_isMrecShow) HideMRec();
    ReloadBanner();
    PlayEffect(SoundType::Normal_popup);
    isSound = StoredSwitch(PlayerPrefParameter::SOUND);
    isMussic = StoredSwitch(PlayerPrefParameter::MUSIC);
    isHaptic = StoredSwitch(PlayerPrefParameter::VIBRATION);
    // Reset on each opening, because a flag left set would make the sound button ignore every tap.
    soundSwitching_ = false;
    ShowSwitch(btnMussic.Get(), isMussic);
    ShowSwitch(btnSound.Get(), isSound);
    ShowSwitch(btnHaptic.Get(), isHaptic);
}

void PopupSetting::OnDisable() {
    if (_isMrecShow) ShowMRec();
}

// Finds the label and the slash by their object names, State and Off, and skips whichever is
// missing. Only the image's alpha changes, so the button keeps its tint.
void PopupSetting::ShowSwitch(engine::Button* button, bool on) {
    if (!button) return;
    if (engine::GameObject* state = button->Owner().Find("State")) {
        if (auto* text = state->GetComponent<engine::Text>()) text->SetText(on ? "On" : "Off");
    }
    if (engine::GameObject* slash = button->Owner().Find("Off")) slash->SetActive(!on);
    if (auto* image = button->Owner().GetComponent<engine::Image>()) {
        engine::Color color = image->GetColor();
        color.a = on ? 1.0f : 0.55f;
        image->SetColor(color);
    }
}

void PopupSetting::EventBtnMussic() {
    isMussic = !isMussic;
    ShowSwitch(btnMussic.Get(), isMussic);
    SetMusicOn(isMussic);
}

// Shows the new state at once but flips isSound last. Switching off shows Off immediately, keeps
// soundSwitching_ set for 300 ms, then turns the sound off and makes isSound false. Switching on
// has no wait.
engine::Sequence PopupSetting::EventBtnSound() {
    ShowSwitch(btnSound.Get(), !isSound);
    if (isSound) {
        soundSwitching_ = true;
        co_await engine::Delay(std::chrono::milliseconds(300));
        soundSwitching_ = false;
        SetSoundOn(false);
    } else {
        // Sound goes on before the effect is played, or the click would still be muted.
        SetSoundOn(true);
        PlayEffect(SoundType::Button_normal);
    }
    isSound = !isSound;
}

void PopupSetting::EventBtnHaptic() {
    isHaptic = !isHaptic;
    ShowSwitch(btnHaptic.Get(), isHaptic);
    SetVibrationOn(isHaptic);
}

void PopupSetting::OnClickBtnClosed() {
    TapFeedback();
    ClosePopup(Owner());
}

void PopupSetting::EvenBtnSetting() {
    TapFeedback();
}

// --- UIBgClearWorkspace --------------------------------------------------------------------------

void UIBgClearWorkspace::OnEnable() {
    engine::Image* image = imgBgClear.Get();
    if (!image) return;
    kit::PlayFillWipe(
        *image,
        [] {
            // The controller is looked up when the wipe calls back, not captured when it starts.
            if (GameController* game = GameController::Instance) game->ClearAllElementClone();
        },
        Owner().Parent());
}

// --- SizeFitter ----------------------------------------------------------------------------------

void SizeFitter::Awake() {
    grid_ = GetComponent<engine::GridLayoutGroup>();
    scroll_ = Owner().GetComponentInParent<engine::ScrollRect>();
}

void SizeFitter::Start() {
    Fit();
}

// Reads _cellSize and _headroom as they are now, so changing them after Start takes another call
// to Fit.
void SizeFitter::Fit() {
    engine::GridLayoutGroup* grid = grid_.Get();
    engine::ScrollRect* scroll = scroll_.Get();
    engine::GameObject* viewport = scroll ? scroll->Viewport() : nullptr;
    if (!grid || !viewport) return;
    const engine::Vec2 view = viewport->Transform().Size();
    Owner().Transform().SetSizeDelta(view);
    // The gap is a column's or row's share of the view minus the cell. With a 1000 by 750 view,
    // cells of 216 and a headroom of 30, sx is 34 and sy is 24, so the paddings are 17 and 12.
    // Across, 4 * 216 + 3 * 34 + 2 * 17 makes 1000; down, 30 + 3 * 216 + 2 * 24 + 2 * 12 makes
    // 750.
    const float sx = view.x * 0.25f - _cellSize.x;
    const float sy = (view.y - _headroom) / 3.0f - _cellSize.y;
    // Half a gap on each outer side, so the four columns and three rows fill the view exactly; the
    // headroom goes over the first row.
    const float px = static_cast<float>(static_cast<int>(sx) / 2);
    const float py = static_cast<float>(static_cast<int>(sy) / 2);
    grid->SetPadding({px, px, _headroom + py, py});
    grid->SetCellSize(_cellSize);
    grid->SetSpacing({sx, sy});
}

}  // namespace Little
