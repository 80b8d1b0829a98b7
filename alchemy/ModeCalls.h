#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "ads/AdCalls.h"
#include "alchemy/ElementDataMergeSuccessfully.h"
#include "content/SoundType.h"

// The calls the Alchemy mode makes into the rest of the game (the shell's data and sound managers,
// the ad managers, analytics, the rating prompt), gathered in one place so each screen says what it
// wants in one line: "tap feedback", "a paced interstitial".
namespace Little {

// The shared tutorial flag ("KeyTuT"): a tutorial of either mode has been completed.
bool IsDoneTut();
void SetDoneTut(bool done);
// The stored Alchemy level record (a fresh one when none is stored).
ElementDataMergeSuccessfully LittleDataLevel();

// Sound effects (at volume scale 1) and music.
void PlayEffect(SoundType sound);
void PlayMusic(SoundType music);
bool IsVibrationOn();
// The three player switches (stored at once).
void SetMusicOn(bool on);
void SetSoundOn(bool on);
void SetVibrationOn(bool on);
// The three impact presets, each only when the vibration switch is on.
void HapticLight();
void HapticMedium();
void HapticHeavy();
// Every ordinary button: "Button_normal" and a light impact.
void TapFeedback();

// A paced interstitial (capping respected); `done` runs when the ad closes, or at once without one.
void PacedInterstitial(std::function<void()> done = {});
// An unpaced one (capping ignored), used by the hint buttons.
void UnpacedInterstitial(std::function<void()> done);
// The show-ads flag ("KeyShowAds").
bool IsShowAds();
// Modal popups show the medium rectangle while open; hiding it brings the banner back.
void HideMRecThenBanner();
// The rest of the ad calls are the game's shared ones.
using AdCalls::HideMRec;
using AdCalls::IsMrecShow;
using AdCalls::IsReadyInterstitial;
using AdCalls::ReloadBanner;
using AdCalls::ShowAppOpenAd;
using AdCalls::ShowMRec;

void LogEvent(const std::string& name);
// Back to the home scene.
void QuitGame();

}  // namespace Little
