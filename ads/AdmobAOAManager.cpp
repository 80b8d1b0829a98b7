#include "ads/AdmobAOAManager.h"

#include "platform/engine/log.h"

AdmobAOAManager* AdmobAOAManager::I = nullptr;

void AdmobAOAManager::Awake() {
    I = this;
}

void AdmobAOAManager::OnDestroy() {
    if (I == this) I = nullptr;
}

void AdmobAOAManager::LoadAd() {}

void AdmobAOAManager::ShowAd() {
    engine::Log::Error("App open ad is not ready yet.");
}

void AdmobAOAManager::DestroyAd() {}

void AdmobAOAManager::LogResponseInfo() {}
