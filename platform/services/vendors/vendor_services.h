#pragma once

#include "platform/services/vendors/ad_mediation_service.h"
#include "platform/services/vendors/ad_network_service.h"
#include "platform/services/vendors/analytics_platform.h"
#include "platform/services/vendors/attribution_service.h"
#include "platform/services/vendors/consent_service.h"
#include "platform/services/vendors/social_sdk.h"
#include "platform/services/vendors/stand_in_ad_settings.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class MainThreadQueue;
}

namespace services {

class AnalyticsService;
class EventLog;
class HttpClient;
class RemoteConfigService;

// The services the game's service components reach through their default instance. The app
// fills it at start-up (StandInVendors::Install), a real SDK adapter would take a slot the same
// way, and tests fill it with what they need. An empty slot means "not available": callers log
// and carry on. Main thread only.
// The remote values are cached in the game's own save store, Devices().save_store.
struct VendorServices {
    AnalyticsPlatform* analytics_platform = nullptr;
    RemoteConfigService* remote_config = nullptr;
    AnalyticsService* analytics = nullptr;
    AttributionService* attribution = nullptr;
    SocialSdk* social = nullptr;
    AdMediationService* ad_mediation = nullptr;
    AdNetworkService* ad_network = nullptr;
    ConsentService* consent = nullptr;
    // Where the ad and consent stand-ins draw; the game puts its overlays here.
    AdSurface* ad_surface = nullptr;
    // The local sink behind the stand-ins; pumped once a frame so waiting rows get sent.
    EventLog* event_log = nullptr;
};

VendorServices& Vendors();

// Starts the uploads that are due; the frame calls it (see Bootstrapper3rd).
void PumpVendors();

struct StandInVendorSettings {
    std::filesystem::path data_dir;
    std::string config_url;   // mixmerge-server's /config; empty: nothing is fetched, the stored values stand
    std::string collect_url;  // mixmerge-server's /collect; empty keeps events local
    StandInAnalyticsPlatform::Settings platform;
    int max_fetches_per_window = 5;
    StandInAttributionService::Conversion conversion = StandInAttributionService::Conversion::Organic;
    bool social_init_fails = false;
    StandInAdSettings ads;
    // The wall clock of fetch throttling and event times; empty: the system clock.
    std::function<std::chrono::system_clock::time_point()> clock;

    // Addresses of a mixmerge-server at `root` ("http://127.0.0.1:8765").
    static StandInVendorSettings ForServer(std::string_view root, std::filesystem::path data_dir);
};

// Owns one of each stand-in, built from the settings, sharing one event log in the data dir.
class StandInVendors {
  public:
    StandInVendors(StandInVendorSettings settings, HttpClient& http);
    StandInVendors(StandInVendorSettings settings, HttpClient& http, engine::MainThreadQueue& main_thread);
    // Empties the slots of Vendors() that still point here.
    ~StandInVendors();
    StandInVendors(const StandInVendors&) = delete;
    StandInVendors& operator=(const StandInVendors&) = delete;

    // Puts these stand-ins into Vendors().
    void Install();

    StandInAnalyticsPlatform& Platform() { return *platform_; }
    RemoteConfigService& RemoteConfig() { return *remote_config_; }
    AnalyticsService& Analytics() { return *analytics_; }
    StandInAttributionService& Attribution() { return *attribution_; }
    StandInSocialSdk& Social() { return *social_; }
    StandInAdMediation& Mediation() { return *mediation_; }
    StandInAdNetwork& Network() { return *network_; }
    StandInConsentService& Consent() { return *consent_; }
    EventLog& Log() { return *event_log_; }

  private:
    std::unique_ptr<EventLog> event_log_;
    std::unique_ptr<StandInAnalyticsPlatform> platform_;
    std::unique_ptr<RemoteConfigService> remote_config_;
    std::unique_ptr<AnalyticsService> analytics_;
    std::unique_ptr<StandInAttributionService> attribution_;
    std::unique_ptr<StandInSocialSdk> social_;
    std::unique_ptr<StandInAdMediation> mediation_;
    std::unique_ptr<StandInAdNetwork> network_;
    std::unique_ptr<StandInConsentService> consent_;
};

// The event table's file inside a data dir (for `mixmerge --events`).
std::filesystem::path EventLogFile(const std::filesystem::path& data_dir);

// The command-line settings of the stand-ins, for the app's option table.
struct VendorOption {
    const char* name;        // "--config-url"
    const char* value_name;  // "URL"; empty for a switch without a value
    const char* help;
};
const std::vector<VendorOption>& VendorOptions();

// Applies one of VendorOptions(). True when `name` is one of them; `error` is set when its value
// is not valid.
bool ApplyVendorOption(std::string_view name, std::string_view value, StandInVendorSettings& settings,
                       std::string& error);

}  // namespace services
