#include "ads/AdmobManager.h"

AdmobManager* AdmobManager::Instance = nullptr;

const char* const AdmobManager::RewardedAdUnitId = "mixmerge-u-0000000000000000/0000000002";

void AdmobManager::Awake() {
    Instance = this;
}

void AdmobManager::OnEnable() {}

void AdmobManager::OnDisable() {}

void AdmobManager::Start() {}

void AdmobManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void AdmobManager::Init() {
    _isInitialized = true;
}

void AdmobManager::ShowBanner() {
    _isBannerShowing = true;
}

void AdmobManager::ReloadBanner() {}

void AdmobManager::HideBanner() {
    _isBannerShowing = false;
}

bool AdmobManager::IsCanShowInterstitial() const {
    return false;
}

void AdmobManager::ShowInterstitial(Action /*callBackClose*/) {}

void AdmobManager::DestroyInterstitial() {}

void AdmobManager::ShowRewarded(Action /*callBack*/) {}

void AdmobManager::DestroyRewarded() {}
