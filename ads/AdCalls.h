#pragma once

#include <functional>

#include "shell/GameType.h"

// The ad calls a screen makes, each safe to make when the ad managers are not there: in tests, in
// the widget gallery, and in the frames around start-up and quitting when "Services" is not yet
// made or already gone. A call with nobody to take it does nothing, a question answers no, and a
// completion runs at once so the flow behind it goes on.
namespace AdCalls {

// An interstitial is loaded and could show now.
bool IsReadyInterstitial();
// The capping time has passed and an interstitial is ready.
bool CanShowInterstitial();
// An interstitial for `gameType`; `done` runs when the ad closes, or at once when none is shown.
void ShowInterstitial(std::function<void()> done, GameType gameType, bool ignoreCapping);
// `reward` runs only when the player earned the reward.
void ShowRewarded(std::function<void()> reward);

// The medium rectangle that modal popups show while open.
void ShowMRec();
void HideMRec();
// Hides the rectangle but remembers it was meant to show (see `AdsManager::ForceHideMrec`).
void ForceHideMrec();
bool IsMrecShow();

// The collapsible banner of the second network.
void ShowBanner();
void ReloadBanner();
void HideBanner();

// The app-open ad, asked for as a loading cover lifts.
void ShowAppOpenAd();

}  // namespace AdCalls
