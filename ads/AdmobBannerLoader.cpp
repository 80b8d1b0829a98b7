/*
 * Owns one banner view of the second network and passes its load results on through OnLoadSuccess
 * and OnLoadFail. LoadBanner creates the view when there is none, requests an ad and leaves the
 * view hidden; ShowBanner and HideBanner then only switch a view that exists. After DestroyBanner
 * the next LoadBanner starts with a new view.
 */
#include "ads/AdmobBannerLoader.h"

#include "ads/AdUnitIds.h"
#include "platform/engine/log.h"
#include "platform/services/vendors/ad_network_service.h"
#include "platform/services/vendors/vendor_services.h"


AdmobBannerLoader::AdmobBannerLoader() : _bannerAdUnitId(AdUnitIds::NetworkBannerAdUnitId) {}

void AdmobBannerLoader::SetID(const std::string& id) {
    // Takes effect when the next view is created; a view that already exists keeps the id it was
    // made with.
    _bannerAdUnitId = id;
}

void AdmobBannerLoader::OnDestroy() {
    if (_bannerView) _bannerView->Destroy();
    _bannerView.reset();
}

void AdmobBannerLoader::CreateBannerView() {
    engine::Log::Info("Creating banner view : " + _bannerAdUnitId);
    if (_bannerView) DestroyBanner();
    services::AdNetworkService* network = services::Vendors().ad_network;
    if (!network) {
        engine::Log::Error("AdmobBannerLoader: no ad network");
        return;
    }
    _bannerView = network->CreateBannerView(_bannerAdUnitId, services::AdViewPosition::BottomCenter);
    // The handlers are attached before any ad is requested, so the first load result cannot be
    // missed.
    ListenToAdEvents();
    engine::Log::Info("Banner view created.");
}

void AdmobBannerLoader::LoadBanner() {
    if (!_bannerView) CreateBannerView();
    // Still null when there is no ad network; then nothing is requested and neither load callback
    // runs.
    if (!_bannerView) return;
    services::NetworkAdRequest request;
    // The value names the edge the banner folds towards, so it has to agree with the BottomCenter
    // position given in CreateBannerView.
    if (_isCollapsible) request.extras.emplace_back("collapsible", "bottom");
    engine::Log::Info("Loading banner ad.");
    _bannerView->LoadAd(request);
    // Shown only when the manager says so.
    _bannerView->Hide();
}

void AdmobBannerLoader::ShowBanner() {
    if (!_bannerView) return;
    engine::Log::Info("Showing banner view.");
    _bannerView->Show();
}

void AdmobBannerLoader::HideBanner() {
    if (!_bannerView) return;
    engine::Log::Info("Hiding banner view.");
    _bannerView->Hide();
}

void AdmobBannerLoader::DestroyBanner() {
    if (!_bannerView) return;
    engine::Log::Info("Destroying banner view.");
    _bannerView->Destroy();
    _bannerView.reset();
}

void AdmobBannerLoader::ListenToAdEvents() {
    // The view may outlive this component by a frame; the handle turns null when it is gone.
    engine::Handle<AdmobBannerLoader> self(this);
    // The view owns these handlers, so a shared pointer captured here would make the view keep
    // itself alive; the weak one avoids that cycle.
    std::weak_ptr<services::NetworkBannerView> view = _bannerView;
    _bannerView->OnBannerAdLoaded = [self, view] {
        AdmobBannerLoader* loader = self.Get();
        auto banner = view.lock();
        if (!loader || !banner) return;
        engine::Log::Info("Banner view loaded an ad with response : " + banner->ResponseInfo());
        // The callbacks are empty until AdmobManager::Init sets them, and calling an empty
        // std::function throws.
        if (loader->OnLoadSuccess) loader->OnLoadSuccess();
    };
    _bannerView->OnBannerAdLoadFailed = [self](const std::string& error) {
        AdmobBannerLoader* loader = self.Get();
        if (!loader) return;
        engine::Log::Diagnostic("Banner view failed to load an ad with error : " + error);
        if (loader->OnLoadFail) loader->OnLoadFail();
    };
    _bannerView->OnAdPaid = [](std::int64_t value, const std::string& currency) {
        engine::Log::Info("Banner view paid " + std::to_string(value) + " " + currency + ".");
    };
    _bannerView->OnAdImpressionRecorded = [] { engine::Log::Info("Banner view recorded an impression."); };
    _bannerView->OnAdClicked = [] { engine::Log::Info("Banner view was clicked."); };
    _bannerView->OnAdFullScreenContentOpened = [] { engine::Log::Info("Banner view full screen content opened."); };
    _bannerView->OnAdFullScreenContentClosed = [] { engine::Log::Info("Banner view full screen content closed."); };
}
