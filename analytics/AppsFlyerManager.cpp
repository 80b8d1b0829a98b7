/*
 * Starts the attribution SDK and handles what it reports back. Init creates a Listener, registers
 * it with the service and then starts the SDK. Callbacks travel from the service through the
 * Listener to the component, which writes them to the service's log and, on success, hands the
 * payload back to the service for parsing.
 */
#include "analytics/AppsFlyerManager.h"

#include "analytics/ApplicationIdentity.h"
#include "platform/engine/log.h"
#include "platform/services/vendors/attribution_service.h"
#include "platform/services/vendors/vendor_services.h"

AppsFlyerManager* AppsFlyerManager::Instance = nullptr;

// The service holds its listener weakly; this one forwards to the component while it lives.
class AppsFlyerManager::Listener final : public services::ConversionListener {
  public:
    explicit Listener(AppsFlyerManager* owner) : owner_(owner) {}

    void OnConversionDataSuccess(const std::string& conversion_data) override {
        if (AppsFlyerManager* owner = owner_.Get()) owner->onConversionDataSuccess(conversion_data);
    }
    void OnConversionDataFail(const std::string& error) override {
        if (AppsFlyerManager* owner = owner_.Get()) owner->onConversionDataFail(error);
    }
    void OnAppOpenAttribution(const std::string& attribution_data) override {
        if (AppsFlyerManager* owner = owner_.Get()) owner->onAppOpenAttribution(attribution_data);
    }
    void OnAppOpenAttributionFailure(const std::string& error) override {
        if (AppsFlyerManager* owner = owner_.Get()) owner->onAppOpenAttributionFailure(error);
    }

  private:
    // A handle rather than a raw pointer, because a callback may still hold the listener after the
    // component is gone; Get is therefore checked in each forwarder.
    engine::Handle<AppsFlyerManager> owner_;
};

void AppsFlyerManager::Awake() {
    Instance = this;
}

void AppsFlyerManager::OnDestroy() {
    // Cleared only by its current holder, so a newer instance stays reachable.
    if (Instance == this) Instance = nullptr;
    // Drops the component's owning reference; the service's weak one does not keep the listener
    // alive.
    listener_.reset();
}

void AppsFlyerManager::Init() {
    services::AttributionService* service = services::Vendors().attribution;
    if (!service) {
        engine::Log::Error("AppsFlyerManager: no attribution service");
        return;
    }
    // Kept in a member because a local pointer would expire when Init returns, leaving the service
    // with no listener. A second Init replaces the earlier listener.
    listener_ = std::make_shared<Listener>(this);
    // The key, app id and listener must be in place before the start, so that the first callbacks
    // have somewhere to go.
    service->InitSdk(devKey, ApplicationIdentity::PackageId(), listener_);
    service->StartSdk();
}

void AppsFlyerManager::onConversionDataSuccess(const std::string& conversionData) {
    services::AttributionService* service = services::Vendors().attribution;
    if (!service) return;
    // Logged before parsing, so the raw text is recorded whatever the parser makes of it.
    service->Log("onConversionDataSuccess", conversionData);
    service->ParsePayload(conversionData);
}

// A failure carries only an error text, so there is nothing to parse.
void AppsFlyerManager::onConversionDataFail(const std::string& error) {
    if (services::AttributionService* service = services::Vendors().attribution) {
        service->Log("onConversionDataFail", error);
    }
}

// Takes the same route as conversion data: log first, then parse.
void AppsFlyerManager::onAppOpenAttribution(const std::string& attributionData) {
    services::AttributionService* service = services::Vendors().attribution;
    if (!service) return;
    service->Log("onAppOpenAttribution", attributionData);
    service->ParsePayload(attributionData);
}

void AppsFlyerManager::onAppOpenAttributionFailure(const std::string& error) {
    if (services::AttributionService* service = services::Vendors().attribution) {
        service->Log("onAppOpenAttributionFailure", error);
    }
}
