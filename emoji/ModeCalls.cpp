#include "emoji/ModeCalls.h"

#include "analytics/AnalyticsManager.h"
#include "platform/engine/world.h"
#include "platform/services/device_services.h"
#include "platform/services/haptics.h"
#include "platform/services/save_store.h"
#include "shell/KeyES3Manager.h"
#include "shell/PlayerPrefParameter.h"

namespace Emoji::ModeCalls {

namespace {

bool StoredFlag(std::string_view key, bool fallback) {
    services::SaveStore* store = services::Devices().save_store;
    return store ? store->LoadBool(key, fallback) : fallback;
}

void Haptic(services::HapticPreset preset) {
    if (!IsVibrationOn()) return;
    if (services::Haptics* haptics = services::Devices().haptics) haptics->Play(preset);
}

}  // namespace

bool IsDoneTut() {
    return StoredFlag(KeyES3Manager::KeyTuT, false);
}

void PlaySound(SoundType /*sound*/) {}

void PlayMusic(SoundType /*music*/) {}

bool IsMusicOn() {
    return StoredFlag(PlayerPrefParameter::MUSIC, true);
}

bool IsSoundOn() {
    return StoredFlag(PlayerPrefParameter::SOUND, true);
}

void SetMusicOn(bool on) {
    if (services::SaveStore* store = services::Devices().save_store) store->SaveBool(PlayerPrefParameter::MUSIC, on);
}

void SetSoundOn(bool on) {
    if (services::SaveStore* store = services::Devices().save_store) store->SaveBool(PlayerPrefParameter::SOUND, on);
}

void SetVibrationOn(bool on) {
    if (services::SaveStore* store = services::Devices().save_store) {
        store->SaveBool(PlayerPrefParameter::VIBRATION, on);
    }
}

bool IsVibrationOn() {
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
    PlaySound(SoundType::Button_normal);
    HapticLight();
}

void PacedInterstitial() {
    ShowInterstitial([] {}, false);
}

void ShowInterstitial(std::function<void()> done, bool /*ignoreCapping*/) {
    if (done) done();
}

bool CanShowInterstitial() {
    return false;
}

void ShowRewarded(std::function<void()> /*reward*/) {}

void ShowMRec() {}
void HideMRec() {}
void ForceHideMrec() {}
bool IsMrecShow() {
    return false;
}
void ShowBanner() {}
void ReloadBanner() {}

void LogEvent(const std::string& name) {
    AnalyticsManager::LogEvent(name);
}

bool ShowRatingIfSatisfied(int /*level*/, bool /*isShowImmediate*/, std::function<void()> /*then*/) {
    return false;
}

bool IsRatingFinished() {
    return StoredFlag("IS_SHOW_RATE", false);
}

void QuitGame() {
    if (engine::World* world = engine::World::CurrentOrNull()) world->LoadSceneAsync(0);
}

}  // namespace Emoji::ModeCalls
