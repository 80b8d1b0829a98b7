/*
 * Connects the ad components to the services object. AddAdsServices sets the drawing surface at
 * once and registers BuildAdsPart, which adds the components and fills in the pointers between
 * them.
 */
#include "ads/AdsServices.h"

#include "ads/AdOverlays.h"
#include "ads/AdmobAOAManager.h"
#include "ads/AdmobBannerLoader.h"
#include "ads/AdmobManager.h"
#include "ads/AdsManager.h"
#include "ads/GoogleMobileAdsConsentController.h"
#include "ads/GoogleMobileAdsController.h"
#include "ads/IntersFakePanel.h"
#include "analytics/ServicesTemplate.h"
#include "platform/engine/game_object.h"
#include "platform/services/vendors/vendor_services.h"

void BuildAdsPart(engine::GameObject& services) {
    auto* ads = services.AddComponent<AdsManager>();
    ads->_isShowBannerOnLoad = false;
    ads->_isShowMRECWhenIntersFailed = true;
    BuildIntersFakePanel(services, *ads);

    // The loader sits on a child object, while the components around it go straight onto
    // `services`.
    engine::GameObject* banner = engine::GameObject::Create("BannerCollapsible", &services);
    auto* loader = banner->AddComponent<AdmobBannerLoader>();
    loader->_isCollapsible = true;
    auto* admob = services.AddComponent<AdmobManager>();
    admob->_bannerCollapsible = loader;
    services.AddComponent<AdmobAOAManager>();

    // Added before the controller so that the pointer exists when it is assigned below.
    auto* consent = services.AddComponent<Nuvo::GoogleMobileAds::GoogleMobileAdsConsentController>();
    auto* controller = services.AddComponent<Nuvo::GoogleMobileAds::GoogleMobileAdsController>();
    controller->_consentController = consent;
}

void AddAdsServices() {
    services::Vendors().ad_surface = &AdOverlays::Default();
    ServicesTemplate::AddPart(BuildAdsPart);
}
