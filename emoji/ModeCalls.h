#pragma once

#include <functional>
#include <string>

#include "ads/AdCalls.h"
#include "content/SoundType.h"

// The calls the Emoji mode makes into the rest of the game (the shell's flags and sound, the ad
// manager, analytics), in one place, so every screen of the mode says "tap feedback" or "a paced
// interstitial" the same way.
namespace Emoji::ModeCalls {

// A tutorial of either mode was completed ("KeyTuT"). It gates interstitials, the saving of
// progress and the tutorial itself.
bool IsDoneTut();

// Effects and music through the sound controller, at volume scale 1.
void PlaySound(SoundType sound);
void PlayMusic(SoundType music);
// The three player switches, stored at once ("music", "sound", "vibration"; default on).
bool IsMusicOn();
bool IsSoundOn();
void SetMusicOn(bool on);
void SetSoundOn(bool on);
void SetVibrationOn(bool on);
// Whether the vibration switch is on.
bool IsVibrationOn();
// The haptic presets, each only when the vibration switch is on.
void HapticLight();
void HapticMedium();
void HapticHeavy();

// `Button_normal` and, with vibration on, the light impact: what every ordinary button does.
void TapFeedback();

// An interstitial that respects the capping time and whose completion does nothing: the caller
// goes on at once.
void PacedInterstitial();
// An interstitial request whose completion continues the flow; it runs when the ad closes or at
// once when none is shown.
void ShowInterstitial(std::function<void()> done, bool ignoreCapping);
// Ads are on for this player ("KeyShowAds").
bool IsShowAds();
// The rest of the ad calls are the game's shared ones.
using AdCalls::CanShowInterstitial;
using AdCalls::ForceHideMrec;
using AdCalls::HideBanner;
using AdCalls::HideMRec;
using AdCalls::IsMrecShow;
using AdCalls::IsReadyInterstitial;
using AdCalls::ReloadBanner;
using AdCalls::ShowBanner;
using AdCalls::ShowMRec;
using AdCalls::ShowRewarded;

void LogEvent(const std::string& name);

// The rating prompt is finished for good ("IS_SHOW_RATE").
bool IsRatingFinished();

// Back to the home scene.
void QuitGame();

}  // namespace Emoji::ModeCalls
