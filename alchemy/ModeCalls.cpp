/*
 * Passes the mode's requests on to the shell's managers, the ad calls and analytics. Managers are
 * looked up afresh on each call, and where one is missing a setter does nothing and a question
 * gets a fallback answer. The tutorial flag also steers the ads, as both kinds of interstitial go
 * through one helper that asks IsDoneTut first.
 */
#include "alchemy/ModeCalls.h"

#include "analytics/AnalyticsManager.h"
#include "platform/engine/log.h"
#include "platform/services/device_services.h"
#include "platform/services/save_store.h"
#include "platform/services/save_store_records.h"
#include "shell/DataManager.h"
#include "shell/GameManager.h"
#include "shell/GameType.h"
#include "shell/KeyES3Manager.h"
#include "shell/SoundController.h"

namespace Little {
namespace {

// All three impact strengths come through here, so the vibration switch is checked in one place.
void Haptic(services::HapticPreset preset) {
    if (IsVibrationOn()) SoundController::PlayHaptic(preset);
}

}  // namespace

bool IsDoneTut() {
    if (const DataManager* data = DataManager::Instance) return data->IsDoneTut();
    // When the game closes, the data manager may go before the scene's last save asks; the flag
    // is read where it lives.
    services::SaveStore* store = services::Devices().save_store;
    // False when there is no store or no saved flag, so the tutorial counts as not done.
    return store && store->LoadBool(KeyES3Manager::KeyTuT, false);
}

void SetDoneTut(bool done) {
    // Without a data manager the new value is dropped; the store is not written from here.
    if (DataManager* data = DataManager::Instance) data->IsDoneTut(done);
}

ElementDataMergeSuccessfully LittleDataLevel() {
    services::SaveStore* store = services::Devices().save_store;
    // The record is read from the store, yet a data manager must exist as well; otherwise the
    // caller gets a fresh record.
    if (!DataManager::Instance || !store) return ElementDataMergeSuccessfully();
    return services::LoadRecord(*store, KeyES3Manager::Little_KeyDataMergeSuccessfully, ElementDataMergeSuccessfully{});
}

void PlayEffect(SoundType sound) {
    if (SoundController* controller = SoundController::I()) controller->PlayOneShot(sound, 1);
}

void PlayMusic(SoundType music) {
    if (SoundController* controller = SoundController::I()) controller->PlayMusic(music);
}

bool IsVibrationOn() {
    const SoundController* controller = SoundController::I();
    // No controller reads as off, which keeps Haptic silent too.
    return controller && controller->IsVibrationOn();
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
    // The sound does not depend on the vibration switch; only the impact does.
    PlayEffect(SoundType::Button_normal);
    HapticLight();
}

namespace {

void Interstitial(std::function<void()> done, bool ignoreCapping) {
    // No interstitial before a tutorial is done; the flow goes on at once.
    if (!IsDoneTut()) {
        // The callback runs before this function returns, so callers must be ready for that. An
        // empty std::function would throw when called, hence the check.
        if (done) done();
        return;
    }
    AdCalls::ShowInterstitial(std::move(done), GameType::Little, ignoreCapping);
}

}  // namespace

void PacedInterstitial(std::function<void()> done) {
    Interstitial(std::move(done), false);
}

void UnpacedInterstitial(std::function<void()> done) {
    Interstitial(std::move(done), true);
}

bool IsShowAds() {
    const DataManager* data = DataManager::Instance;
    // Without a data manager the answer is false.
    return data && data->IsShowAds();
}

void HideMRecThenBanner() {
    // The rectangle goes first, so the banner is asked for only after its hide call.
    AdCalls::HideMRec();
    AdCalls::ShowBanner();
}

void LogEvent(const std::string& name) {
    AnalyticsManager::LogEvent(name);
}

void QuitGame() {
    if (GameManager* game = GameManager::Instance) {
        game->QuitGame();
    } else {
        engine::Log::Error("Alchemy: no game manager to go home with");
    }
}

}  // namespace Little
