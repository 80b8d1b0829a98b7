/*
 * Ties the mediation banner to this component's enabled state, through AdsManager::Instance.
 */
#include "ads/BannerAdsLoader.h"

#include "ads/AdsManager.h"

void BannerAdsLoader::OnEnable() {
    if (AdsManager::Instance) AdsManager::Instance->ShowBanner();
}

void BannerAdsLoader::OnDisable() {
    if (AdsManager::Instance) AdsManager::Instance->HideBanner();
}
