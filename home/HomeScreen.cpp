/*
 * Runs the home screen: shows each mode's stored level, hides modes that the remote configuration
 * turns off, and turns taps into a mode choice or the settings panel. The scene builder fills in
 * the button, text and panel handles before the screen is first shown, and each handle is checked
 * before use. Levels are read from the save store whenever the screen is enabled, while button
 * listeners are added once at start. A mode tap locks both mode buttons before handing the choice
 * to the game manager.
 */
#include "home/HomeScreen.h"

#include <string>

#include "ads/AdmobManager.h"
#include "alchemy/ElementDataMergeSuccessfully.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/RemoteConfigControl.h"
#include "emoji/ElementDataMergeSuccessfully.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"
#include "platform/services/device_services.h"
#include "platform/services/save_store_records.h"
#include "shell/DataManager.h"
#include "shell/GameManager.h"
#include "shell/KeyES3Manager.h"
#include "shell/SoundController.h"

namespace {

std::string LevelLine(int level) {
    return "Your level: " + std::to_string(level);
}

// The home buttons play their haptic without asking the vibration switch: the haptics
// service's own enable, which follows the switch, decides.
void HomeTapFeedback() {
    if (SoundController* sound = SoundController::I()) sound->PlayOneShot(SoundType::Button_normal, 1);
    SoundController::PlayHaptic(services::HapticPreset::LightImpact);
}

// A mode's stored level, or 1 when nothing is stored (or no store is open).
template <class Record>
int StoredLevel(std::string_view key) {
    services::SaveStore* store = services::Devices().save_store;
    // A default-made record is the fallback on both paths, so a missing store and a missing entry
    // give the same level.
    return store ? services::LoadRecord<Record>(*store, key, Record{}).Level : Record{}.Level;
}

}  // namespace

// Listeners belong here and not in OnEnable, which would add another set each time it ran, so that
// one tap would call its handler several times.
void HomeScreen::Start() {
    const RemoteConfigControl* remote = RemoteConfigControl::Instance;
    // With no remote configuration object, both modes stay available.
    const bool emoji_on = remote ? remote->emoji_mode_on_off : true;
    const bool little_on = remote ? remote->little_mode_on_off : true;
    if (engine::Button* emoji = _emojiButton.Get()) {
        emoji->Owner().SetActive(emoji_on);
        emoji->OnClick().AddListener([this] { OnClickEmoji(); });
    }
    if (engine::Button* little = _littleButton.Get()) {
        little->Owner().SetActive(little_on);
        little->OnClick().AddListener([this] { OnClickLittle(); });
    }
    if (engine::Button* setting = _settingButton.Get()) setting->OnClick().AddListener([this] { OnClickSetting(); });
    if (AdmobManager* admob = AdmobManager::Instance) admob->ReloadBanner();
}

void HomeScreen::OnEnable() {
    if (SoundController* sound = SoundController::I()) sound->PlayMusic(SoundType::BGHome1);
    // Without a data manager the store is not read at all and both lines show level 1.
    const bool kept = DataManager::Instance != nullptr;
    if (engine::Text* emoji = _emojiLevelText.Get())
        emoji->SetText(LevelLine(
            kept ? StoredLevel<Emoji::ElementDataMergeSuccessfully>(KeyES3Manager::Emoiji_KeyDataMergeSuccessfully) : 1));
    if (engine::Text* little = _littleLevelText.Get())
        little->SetText(LevelLine(
            kept ? StoredLevel<Little::ElementDataMergeSuccessfully>(KeyES3Manager::Little_KeyDataMergeSuccessfully) : 1));
}

void HomeScreen::DisableModeButtons() {
    // The scene loads over a few frames; a second tap must not start another load.
    if (engine::Button* emoji = _emojiButton.Get()) emoji->SetInteractable(false);
    if (engine::Button* little = _littleButton.Get()) little->SetInteractable(false);
}

void HomeScreen::OnClickEmoji() {
    HomeTapFeedback();
    DisableModeButtons();
    if (GameManager* game = GameManager::Instance) game->SelectMode(GameType::Emoji);
    AnalyticsManager::LogEvent("click_mode_emoji");
}

void HomeScreen::OnClickLittle() {
    HomeTapFeedback();
    DisableModeButtons();
    if (GameManager* game = GameManager::Instance) game->SelectMode(GameType::Little);
    AnalyticsManager::LogEvent("click_mode_alchemy");
}

void HomeScreen::OnClickSetting() {
    HomeTapFeedback();
    // This only makes the panel active; the scene builder also gives the gear button to the
    // panel's own controller, which holds the sliding animator.
    if (engine::GameObject* popup = _settingPopup.Get()) popup->SetActive(true);
}
