#include "ads/AdsManager.h"

#include "platform/engine/log.h"
#include "platform/services/device_services.h"
#include "platform/services/reachability.h"
#include "platform/services/save_store.h"

AdsManager* AdsManager::Instance = nullptr;
engine::StaticEvent AdsManager::OnShowMREC;

void AdsManager::Awake() {
    Instance = this;
}

void AdsManager::Start() {
    _timeCloseIntersAds = -999;
    _isCanShowAOAWhenBackToGame = true;
}

void AdsManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void AdsManager::OnApplicationPause(bool /*paused*/) {}

int AdsManager::CountOpenGame() const {
    return 0;
}

void AdsManager::CountOpenGame(int /*value*/) {}

void AdsManager::ShowInterstitial(Action actionDone, const std::string& /*placement*/, GameType /*gameType*/,
                                  bool /*ignoreCapping*/) {
    if (actionDone) actionDone();
}

void AdsManager::ShowRewarded(Action /*callBack*/, const std::string& /*placement*/) {}

bool AdsManager::IsReadyInterstitail() const {
    return false;
}

bool AdsManager::CanShowInterstitail() const {
    return false;
}

bool AdsManager::IsCanShowAOA() const {
    return false;
}

void AdsManager::ShowAOA(bool /*isFirstTime*/) {}

void AdsManager::ShowBanner() {}

void AdsManager::ShowBanner(services::AdViewPosition /*position*/) {}

void AdsManager::HideBanner() {}

void AdsManager::ShowMRec() {}

void AdsManager::ShowMRec(services::AdViewPosition /*position*/) {}

void AdsManager::HideMRec() {
    isMrecShow_ = false;
}

void AdsManager::ForceHideMrec() {}

void AdsManager::TryInitAndRequestAd() {}

void AdsManager::Init() {
    _isCallInit = true;
}

bool AdsManager::IsRemoveAds() const {
    return false;
}

void AdsManager::RemoveAds() {}

void AdsManager::ResetRemoveAds() {}

void AdsManager::LoadInterstitial() {}

void AdsManager::InitializeMRecAds() {}

void AdsManager::LoadMREC() {}

void AdsManager::ShowIntersFake() {}

void AdsManager::CloseIntersFake_OnClick() {}

void AdsManager::ShowMessage(const std::string& msg) {
    engine::Log::Info(msg);
}

bool AdsManager::CheckInternet() const {
    return true;
}
