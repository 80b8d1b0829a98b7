/*
 * Holds at most one app-open ad of the second network, guards its age and logs its events. LoadAd
 * drops the ad held, requests another and, when it arrives, stores it, stamps its expiry and hooks
 * its events, in that order. ShowAd displays the stored ad while it is fresh and otherwise only
 * logs. When the ad closes, the next load starts and AdsManager gets the time from which it spaces
 * app-open ads.
 */
#include "ads/AdmobAOAManager.h"

#include "ads/AdsConfig.h"
#include "ads/AdsManager.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/services/vendors/ad_network_service.h"
#include "platform/services/vendors/vendor_services.h"

AdmobAOAManager* AdmobAOAManager::I = nullptr;

void AdmobAOAManager::Awake() {
    I = this;
}

void AdmobAOAManager::OnDestroy() {
    if (I == this) I = nullptr;
    _appOpenAd.reset();
}

std::chrono::system_clock::time_point AdmobAOAManager::LocalNow() const {
    // The local calendar time read as if it were UTC: comparisons by the player's wall clock, so a
    // time-zone change moves the expiry as it would on the device.
    const engine::LocalDateTime local = GetWorld().GetTime().LocalNow();
    // sys_days counts whole days, so the time of day is added on top; fractions of a second are
    // dropped.
    const std::chrono::sys_days day =
        std::chrono::year{local.year} / std::chrono::month{static_cast<unsigned>(local.month)} /
        std::chrono::day{static_cast<unsigned>(local.day)};
    return day + std::chrono::hours(local.hour) + std::chrono::minutes(local.minute) +
           std::chrono::seconds(local.second);
}

void AdmobAOAManager::LoadAd() {
    // The old ad goes before the request is made, so HasAd is false while loading and stays false
    // if the load fails.
    DestroyAd();
    engine::Log::Info("Loading app open ad.");
    services::AdNetworkService* network = services::Vendors().ad_network;
    if (!network) {
        engine::Log::Error("App open ad failed to load an ad with error : no ad network");
        return;
    }
    const std::string unit = ReadRemoteConfig([](const RemoteConfigControl& config) { return config.OPEN_AD_UNIT_ID; });
    // The answer may come after this component is gone; the handle then gives null and the ad is
    // dropped.
    engine::Handle<AdmobAOAManager> self(this);
    network->LoadAd(services::NetworkAdKind::AppOpen, unit, {},
                    [self](std::shared_ptr<services::NetworkFullScreenAd> ad, std::optional<std::string> error) {
                        AdmobAOAManager* manager = self.Get();
                        if (!manager) return;
                        if (error) {
                            engine::Log::Diagnostic("App open ad failed to load an ad with error : " + *error);
                            return;
                        }
                        if (!ad) {
                            engine::Log::Diagnostic(
                                "Unexpected error: App open ad load event fired with  null ad and null error.");
                            return;
                        }
                        engine::Log::Info("App open ad loaded with response : " + ad->ResponseInfo());
                        manager->_appOpenAd = std::move(ad);
                        // An ad loaded at 10:00:00 local time may be shown up to 13:59:59; at
                        // 14:00:00 the strict comparison in ShowAd refuses it.
                        manager->_expireTime = manager->LocalNow() + TIMEOUT;
                        // Must follow the store above, because it hooks the events through
                        // _appOpenAd.
                        manager->RegisterEventHandlers();
                    });
}

void AdmobAOAManager::ShowAd() {
    if (_appOpenAd && _appOpenAd->CanShowAd() && LocalNow() < _expireTime) {
        engine::Log::Info("Showing app open ad.");
        _appOpenAd->Show();
        return;
    }
    engine::Log::Diagnostic("App open ad is not ready yet.");
}

void AdmobAOAManager::DestroyAd() {
    if (!_appOpenAd) return;
    engine::Log::Info("Destroying app open ad.");
    _appOpenAd->Destroy();
    _appOpenAd.reset();
}

void AdmobAOAManager::LogResponseInfo() {
    if (_appOpenAd) engine::Log::Info(_appOpenAd->ResponseInfo());
}

void AdmobAOAManager::RegisterEventHandlers() {
    engine::Handle<AdmobAOAManager> self(this);
    _appOpenAd->OnAdPaid = [](std::int64_t value, const std::string& currency) {
        engine::Log::Info("App open ad paid " + std::to_string(value) + " " + currency + ".");
    };
    _appOpenAd->OnAdImpressionRecorded = [] { engine::Log::Info("App open ad recorded an impression."); };
    _appOpenAd->OnAdClicked = [] { engine::Log::Info("App open ad was clicked."); };
    _appOpenAd->OnAdFullScreenContentOpened = [] { engine::Log::Info("App open ad full screen content opened."); };
    _appOpenAd->OnAdFullScreenContentClosed = [self] {
        engine::Log::Info("App open ad full screen content closed.");
        AdmobAOAManager* manager = self.Get();
        if (!manager) return;
        // LoadAd destroys the ad that has just closed, so no separate DestroyAd call is needed
        // here.
        manager->LoadAd();
        // AdsManager::ShowAOA measures open_ad_capping_time from this moment, in UTC, while the
        // expiry above uses local time.
        if (AdsManager::Instance) AdsManager::Instance->TimeCloseAOA = manager->GetWorld().GetTime().UtcNow();
    };
    _appOpenAd->OnAdFullScreenContentFailed = [](const std::string& error) {
        engine::Log::Diagnostic("App open ad failed to open full screen content with error : " + error);
    };
}
