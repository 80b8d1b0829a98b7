#include "ads/AdsServices.h"

#include "ads/AdmobAOAManager.h"
#include "ads/AdmobBannerLoader.h"
#include "ads/AdmobManager.h"
#include "ads/AdsManager.h"
#include "ads/GoogleMobileAdsConsentController.h"
#include "ads/GoogleMobileAdsController.h"
#include "analytics/ServicesTemplate.h"
#include "platform/engine/game_object.h"

namespace {

void BuildAdsPart(engine::GameObject& services) {
    services.AddComponent<AdsManager>();

    engine::GameObject* banner = engine::GameObject::Create("BannerCollapsible", &services);
    auto* loader = banner->AddComponent<AdmobBannerLoader>();
    loader->_isCollapsible = true;
    auto* admob = services.AddComponent<AdmobManager>();
    admob->_bannerCollapsible = loader;
    services.AddComponent<AdmobAOAManager>();

    auto* consent = services.AddComponent<Nuvo::GoogleMobileAds::GoogleMobileAdsConsentController>();
    auto* controller = services.AddComponent<Nuvo::GoogleMobileAds::GoogleMobileAdsController>();
    controller->_consentController = consent;
}

}  // namespace

void AddAdsServices() {
    ServicesTemplate::AddPart(BuildAdsPart);
}
