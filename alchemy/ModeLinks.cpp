/*
 * Answers the mode's calls from the device services and the ad managers directly. The tutorial
 * flag, the level record and the three switches are read from and written to the save store under
 * shared keys, with no copy kept here, so a read sees what was last saved. Interstitials depend on
 * that stored tutorial flag, and haptics on the stored vibration switch.
 */
#include "alchemy/ModeLinks.h"

#include "ads/AdmobManager.h"
#include "ads/AdsManager.h"
#include "analytics/AnalyticsManager.h"
#include "platform/engine/log.h"
#include "platform/services/device_services.h"
#include "platform/services/haptics.h"
#include "platform/services/save_store.h"
#include "platform/services/save_store_records.h"
#include "shell/GameType.h"
#include "shell/KeyES3Manager.h"
#include "shell/PlayerPrefParameter.h"

namespace Little {
namespace {

// May be null, so callers check it before use; without a store, writes are dropped and reads fall
// back to a default.
services::SaveStore* Store() {
    return services::Devices().save_store;
}

void Haptic(services::HapticPreset preset) {
    // Two conditions must hold: the stored switch is on, and the device offers haptics.
    if (!IsVibrationOn()) return;
    if (services::Haptics* haptics = services::Devices().haptics) haptics->Play(preset);
}

}  // namespace

bool IsDoneTut() {
    services::SaveStore* store = Store();
    return store && store->LoadBool(KeyES3Manager::KeyTuT, false);
}

void SetDoneTut(bool done) {
    if (services::SaveStore* store = Store()) store->SaveBool(KeyES3Manager::KeyTuT, done);
}

ElementDataMergeSuccessfully LittleDataLevel() {
    services::SaveStore* store = Store();
    // Without a store the caller gets the same default record that LoadRecord is given as its
    // fallback.
    if (!store) return {};
    return services::LoadRecord<ElementDataMergeSuccessfully>(*store, KeyES3Manager::Little_KeyDataMergeSuccessfully,
                                                              ElementDataMergeSuccessfully());
}

void PlayEffect(std::string_view /*sound*/) {}

void PlayMusic(std::string_view /*music*/) {}

bool IsVibrationOn() {
    services::SaveStore* store = Store();
    // Vibration is on unless the player has turned it off: a missing store and a missing key both
    // give true.
    return !store || store->LoadBool(PlayerPrefParameter::VIBRATION, true);
}

void SetMusicOn(bool on) {
    if (services::SaveStore* store = Store()) store->SaveBool(PlayerPrefParameter::MUSIC, on);
}

void SetSoundOn(bool on) {
    if (services::SaveStore* store = Store()) store->SaveBool(PlayerPrefParameter::SOUND, on);
}

void SetVibrationOn(bool on) {
    // The saved value is what Haptic checks before each impact; the haptics service is told as
    // well, so that both agree at once.
    if (services::SaveStore* store = Store()) store->SaveBool(PlayerPrefParameter::VIBRATION, on);
    if (services::Haptics* haptics = services::Devices().haptics) haptics->SetEnabled(on);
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
    PlayEffect("Button_normal");
    HapticLight();
}

void PacedInterstitial(std::function<void()> done) {
    AdsManager* ads = AdsManager::Instance;
    // No interstitial before a tutorial is done; the flow goes on at once.
    if (!ads || !IsDoneTut()) {
        // With no ad to wait for, the callback runs here, before the function returns.
        if (done) done();
        return;
    }
    // An empty callback is replaced by one that does nothing, so the ad manager is handed
    // something it can call. The last argument, false, keeps the capping.
    ads->ShowInterstitial(done ? std::move(done) : [] {}, "", GameType::Little, false);
}

void UnpacedInterstitial(std::function<void()> done) {
    AdsManager* ads = AdsManager::Instance;
    // The same conditions as for the paced kind: ignoring the capping does not lift the tutorial
    // rule.
    if (!ads || !IsDoneTut()) {
        if (done) done();
        return;
    }
    ads->ShowInterstitial(done ? std::move(done) : [] {}, "", GameType::Little, true);
}

void ShowMRec() {
    if (AdsManager* ads = AdsManager::Instance) ads->ShowMRec();
}

void HideMRecThenBanner() {
    // The rectangle and the banner belong to different managers. Each is checked by itself, so a
    // missing one does not stop the other's call.
    if (AdsManager* ads = AdsManager::Instance) ads->HideMRec();
    if (AdmobManager* admob = AdmobManager::Instance) admob->ShowBanner();
}

bool IsMrecShow() {
    AdsManager* ads = AdsManager::Instance;
    // Without an ad manager no rectangle counts as shown.
    return ads && ads->IsMrecShow();
}

void HideMRec() {
    if (AdsManager* ads = AdsManager::Instance) ads->HideMRec();
}

void ReloadBanner() {
    if (AdmobManager* admob = AdmobManager::Instance) admob->ReloadBanner();
}

void LogEvent(const std::string& name) {
    AnalyticsManager::LogEvent(name);
}

void QuitGame() {}

}  // namespace Little
