/*
 * Gives the mode's screens one set of calls for flags, sound, haptics, ads, analytics and leaving
 * the game. The sound, tutorial and ad flags come from the live manager when it exists and
 * otherwise from the save store with a default, so a screen gets an answer without the manager
 * too. Sound calls and setters do nothing when there is no sound controller.
 */
#include "emoji/ModeCalls.h"

#include "analytics/AnalyticsManager.h"
#include "platform/engine/world.h"
#include "platform/services/device_services.h"
#include "platform/services/save_store.h"
#include "retention/PanelRating.h"
#include "shell/DataManager.h"
#include "shell/GameManager.h"
#include "shell/KeyES3Manager.h"
#include "shell/PlayerPrefParameter.h"
#include "shell/SoundController.h"

namespace Emoji::ModeCalls {

namespace {

// With no save store the fallback itself is the answer.
bool StoredFlag(std::string_view key, bool fallback) {
    services::SaveStore* store = services::Devices().save_store;
    return store ? store->LoadBool(key, fallback) : fallback;
}

// Tests the switch on every call, so the three haptic functions need no check of their own. It
// needs no controller instance: the switch then comes from the store.
void Haptic(services::HapticPreset preset) {
    if (IsVibrationOn()) SoundController::PlayHaptic(preset);
}

}  // namespace

bool IsDoneTut() {
    if (const DataManager* data = DataManager::Instance) return data->IsDoneTut();
    // Without a stored value the tutorial counts as not done.
    return StoredFlag(KeyES3Manager::KeyTuT, false);
}

void PlaySound(SoundType sound) {
    if (SoundController* controller = SoundController::I()) controller->PlayOneShot(sound, 1);
}

void PlayMusic(SoundType music) {
    if (SoundController* controller = SoundController::I()) controller->PlayMusic(music);
}

bool IsMusicOn() {
    if (const SoundController* controller = SoundController::I()) return controller->isMusicOn;
    return StoredFlag(PlayerPrefParameter::MUSIC, true);
}

bool IsSoundOn() {
    if (const SoundController* controller = SoundController::I()) return controller->isSoundOn;
    return StoredFlag(PlayerPrefParameter::SOUND, true);
}

void SetMusicOn(bool on) {
    if (SoundController* controller = SoundController::I()) controller->SetMusicOn(on);
}

void SetSoundOn(bool on) {
    if (SoundController* controller = SoundController::I()) controller->SetSoundOn(on);
}

void SetVibrationOn(bool on) {
    if (SoundController* controller = SoundController::I()) controller->SetVibrationOn(on);
}

bool IsVibrationOn() {
    if (const SoundController* controller = SoundController::I()) return controller->isVibrationOn;
    return StoredFlag(PlayerPrefParameter::VIBRATION, true);
}

void HapticLight() {
    Haptic(services::HapticPreset::LightImpact);
}

void HapticMedium() {
    Haptic(services::HapticPreset::MediumImpact);
}

void HapticHeavy() {
    Haptic(services::HapticPreset::HeavyImpact);
}

void TapFeedback() {
    if (SoundController* controller = SoundController::I()) controller->PlayTapFeedback();
}

void PacedInterstitial() {
    ShowInterstitial([] {}, false);
}

void ShowInterstitial(std::function<void()> done, bool ignoreCapping) {
    AdCalls::ShowInterstitial(std::move(done), GameType::Emoji, ignoreCapping);
}

bool IsShowAds() {
    if (const DataManager* data = DataManager::Instance) return data->IsShowAds();
    // Without a stored value the player counts as one who sees ads.
    return StoredFlag(KeyES3Manager::KeyShowAds, true);
}

void LogEvent(const std::string& name) {
    AnalyticsManager::LogEvent(name);
}

bool IsRatingFinished() {
    // Read straight from the store; no live object is asked first.
    return StoredFlag(PanelRating::kKeyIsShowRate, false);
}

void QuitGame() {
    // Without a manager, scene 0 is loaded directly. With neither a manager nor a world the call
    // does nothing.
    if (GameManager* game = GameManager::Instance) {
        game->QuitGame();
    } else if (engine::World* world = engine::World::CurrentOrNull()) {
        world->LoadSceneAsync(0);
    }
}

}  // namespace Emoji::ModeCalls
