#include "ads/AdmobBannerLoader.h"

AdmobBannerLoader::AdmobBannerLoader() = default;

void AdmobBannerLoader::SetID(const std::string& id) {
    _bannerAdUnitId = id;
}

void AdmobBannerLoader::CreateBannerView() {}

void AdmobBannerLoader::LoadBanner() {}

void AdmobBannerLoader::ShowBanner() {}

void AdmobBannerLoader::HideBanner() {}

void AdmobBannerLoader::DestroyBanner() {}

bool AdmobBannerLoader::HasBannerView() const {
    return false;
}
