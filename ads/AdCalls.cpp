/*
 * Forwards each ad call to the manager that handles it: banner calls go to `AdmobManager`, the
 * others to `AdsManager`. The static instance pointer is read afresh on each call and nothing is
 * kept here, so a manager that appears or goes between two calls is noticed by the next one.
 */
#include "ads/AdCalls.h"

#include <utility>

#include "ads/AdmobManager.h"
#include "ads/AdsManager.h"

namespace AdCalls {

bool IsReadyInterstitial() {
    const AdsManager* ads = AdsManager::Instance;
    return ads && ads->IsReadyInterstitail();
}

bool CanShowInterstitial() {
    const AdsManager* ads = AdsManager::Instance;
    return ads && ads->CanShowInterstitail();
}

void ShowInterstitial(std::function<void()> done, GameType gameType, bool ignoreCapping) {
    AdsManager* ads = AdsManager::Instance;
    if (!ads) {
        if (done) done();
        return;
    }
    // The ads manager starts the capping time when it runs the completion of a closed ad, so an
    // empty completion still goes in as one that does nothing.
    if (!done) done = [] {};
    ads->ShowInterstitial(std::move(done), "", gameType, ignoreCapping);
}

void ShowRewarded(std::function<void()> reward) {
    // With no manager the reward is dropped, not run at once as `ShowInterstitial` runs its
    // completion: no ad was watched, so nothing was earned. A caller must not wait on this
    // callback to go on.
    if (AdsManager* ads = AdsManager::Instance) ads->ShowRewarded(std::move(reward), "");
}

void ShowMRec() {
    if (AdsManager* ads = AdsManager::Instance) ads->ShowMRec();
}

void HideMRec() {
    if (AdsManager* ads = AdsManager::Instance) ads->HideMRec();
}

void ForceHideMrec() {
    if (AdsManager* ads = AdsManager::Instance) ads->ForceHideMrec();
}

bool IsMrecShow() {
    const AdsManager* ads = AdsManager::Instance;
    return ads && ads->IsMrecShow();
}

void ShowBanner() {
    if (AdmobManager* admob = AdmobManager::Instance) admob->ShowBanner();
}

void ReloadBanner() {
    if (AdmobManager* admob = AdmobManager::Instance) admob->ReloadBanner();
}

void HideBanner() {
    if (AdmobManager* admob = AdmobManager::Instance) admob->HideBanner();
}

void ShowAppOpenAd() {
    if (AdsManager* ads = AdsManager::Instance) ads->ShowAOA(true);
}

}  // namespace AdCalls
