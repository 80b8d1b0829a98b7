#include "platform/services/vendors/vendor_services.h"

#include "platform/engine/main_thread.h"
#include "platform/services/vendors/analytics_service.h"
#include "platform/services/vendors/event_log.h"
#include "platform/services/vendors/http_remote_config_service.h"

#include <charconv>
#include <cmath>

namespace services {

VendorServices& Vendors() {
    // Built on first use with every slot null, so code that runs before Install finds empty slots
    // and not an uninitialised table.
    static VendorServices vendors;
    return vendors;
}

void PumpVendors() {
    // The slot is read again on every call, so pumping stops by itself once the log is withdrawn.
    if (EventLog* log = Vendors().event_log) log->Pump();
}

StandInVendorSettings StandInVendorSettings::ForServer(std::string_view root,
                                                       std::filesystem::path data_dir) {
    // Trailing slashes go first so that the paths join with exactly one: a root ending in "//"
    // still gives a single slash before "config". Settings not assigned below keep their defaults.
    std::string base(root);
    while (!base.empty() && base.back() == '/') base.pop_back();
    StandInVendorSettings settings;
    settings.data_dir = std::move(data_dir);
    settings.config_url = base + "/config";
    settings.collect_url = base + "/collect";
    return settings;
}

// The one place that knows the file name, so the log and anything that reads the table agree on
// the path.
std::filesystem::path EventLogFile(const std::filesystem::path& data_dir) {
    return data_dir / "events.db";
}

StandInVendors::StandInVendors(StandInVendorSettings settings, HttpClient& http)
    : StandInVendors(std::move(settings), http, engine::MainThreadQueue::Default()) {}

// The services keep references to what they are given, such as the main-thread queue, so the queue
// and the HTTP client must outlive this object.
StandInVendors::StandInVendors(StandInVendorSettings settings, HttpClient& http,
                               engine::MainThreadQueue& main_thread) {
    EventLog::Settings log_settings;
    log_settings.file = EventLogFile(settings.data_dir);
    log_settings.collect_url = settings.collect_url;
    log_settings.clock = settings.clock;
    // Made first because three services below take a reference to it. It is also the first member
    // declared, so it is destroyed last, after those services.
    event_log_ = std::make_unique<EventLog>(std::move(log_settings), &http);

    platform_ = std::make_unique<StandInAnalyticsPlatform>(settings.platform, main_thread);

    HttpRemoteConfigService::Settings config;
    config.config_url = settings.config_url;
    config.max_fetches_per_window = settings.max_fetches_per_window;
    // Fetch limiting and event times use the same clock, so a test that replaces it moves both
    // together.
    config.clock = settings.clock;
    remote_config_ = std::make_unique<HttpRemoteConfigService>(std::move(config), http, main_thread);

    analytics_ = std::make_unique<StandInAnalyticsService>(*event_log_);

    StandInAttributionService::Settings attribution;
    attribution.data_dir = settings.data_dir;
    attribution.conversion = settings.conversion;
    attribution_ =
        std::make_unique<StandInAttributionService>(std::move(attribution), *event_log_, main_thread);

    social_ = std::make_unique<StandInSocialSdk>(StandInSocialSdk::Settings{settings.social_init_fails},
                                                 *event_log_, main_thread);

    mediation_ = std::make_unique<StandInAdMediation>(settings.ads);
    network_ = std::make_unique<StandInAdNetwork>(settings.ads);
    // Consent gets the ad settings as well, as they hold the region, the form answer and the
    // switch that turns ads off.
    consent_ = std::make_unique<StandInConsentService>(settings.ads, settings.data_dir);
}

// Each slot is compared before it is cleared: if a second set was installed over this one, its
// pointers stay. The body runs before the members are destroyed, so no slot is left pointing to a
// dead service of this set.
StandInVendors::~StandInVendors() {
    VendorServices& vendors = Vendors();
    if (vendors.analytics_platform == platform_.get()) vendors.analytics_platform = nullptr;
    if (vendors.remote_config == remote_config_.get()) vendors.remote_config = nullptr;
    if (vendors.analytics == analytics_.get()) vendors.analytics = nullptr;
    if (vendors.attribution == attribution_.get()) vendors.attribution = nullptr;
    if (vendors.social == social_.get()) vendors.social = nullptr;
    if (vendors.event_log == event_log_.get()) vendors.event_log = nullptr;
    if (vendors.ad_mediation == mediation_.get()) vendors.ad_mediation = nullptr;
    if (vendors.ad_network == network_.get()) vendors.ad_network = nullptr;
    if (vendors.consent == consent_.get()) vendors.consent = nullptr;
}

// Overwrites whatever the slots held, without taking ownership. ad_surface is left as it is, since
// the game supplies it.
void StandInVendors::Install() {
    VendorServices& vendors = Vendors();
    vendors.analytics_platform = platform_.get();
    vendors.remote_config = remote_config_.get();
    vendors.analytics = analytics_.get();
    vendors.attribution = attribution_.get();
    vendors.social = social_.get();
    vendors.event_log = event_log_.get();
    vendors.ad_mediation = mediation_.get();
    vendors.ad_network = network_.get();
    vendors.consent = consent_.get();
}

namespace {

// Up to an hour: "inf" or a huge delay would overflow the timer's conversion to ticks.
bool ParseSeconds(std::string_view text, double& out) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "1.5" passes, while "1.5s" stops at the s and fails. Empty
    // text, "nan" and "-1" fail too, and 3600 is the largest value accepted. The output is written
    // only on success.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < 0 ||
        value > 3600) {
        return false;
    }
    out = value;
    return true;
}

bool ParseRate(std::string_view text, double& out) {
    double value = 0;
    // Parsed into a local first, so a number that is valid but too large, such as 2, does not
    // reach the caller's setting. Both 0 and 1 are allowed.
    if (!ParseSeconds(text, value) || value > 1) return false;
    out = value;
    return true;
}

bool ParseCount(std::string_view text, int& out) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Signs, trailing characters and overflow are covered: "-1" fails the range test, "12x" stops
    // early, and a number too big for int comes back as an error.
    if (error != std::errc() || end != text.data() + text.size() || value < 0) return false;
    out = value;
    return true;
}

}  // namespace

// The result says only whether the name is known; a bad value is reported through the error text.
// "--ad-fill" with "2" returns true, sets the error and leaves the fill rate as it was, so callers
// must check both.
bool ApplyVendorOption(std::string_view name, std::string_view value, StandInVendorSettings& settings,
                       std::string& error) {
    error.clear();
    if (name == "--config-url") {
        // Addresses are stored as given, and an empty one is valid: it means no fetching here, or
        // local events for the collector.
        settings.config_url = std::string(value);
    } else if (name == "--collect-url") {
        settings.collect_url = std::string(value);
    } else if (name == "--analytics-platform") {
        if (!ParsePlatformAnswer(value, settings.platform.answer))
            error = "expected available, fail or never";
    } else if (name == "--analytics-platform-failures") {
        if (!ParseCount(value, settings.platform.failures_before_available)) error = "expected a count";
    } else if (name == "--remote-config-fetch-limit") {
        if (!ParseCount(value, settings.max_fetches_per_window)) error = "expected a count";
    } else if (name == "--attribution-conversion") {
        if (value == "organic") {
            settings.conversion = StandInAttributionService::Conversion::Organic;
        } else if (value == "fail") {
            settings.conversion = StandInAttributionService::Conversion::Fail;
        } else {
            error = "expected organic or fail";
        }
    } else if (name == "--social-init") {
        if (value == "ok") {
            settings.social_init_fails = false;
        } else if (value == "fail") {
            settings.social_init_fails = true;
        } else {
            error = "expected ok or fail";
        }
    } else if (name == "--no-ads") {
        // A plain switch, so the value is not looked at.
        settings.ads.enabled = false;
    } else if (name == "--ad-latency") {
        if (!ParseSeconds(value, settings.ads.load_latency)) error = "expected seconds";
    } else if (name == "--ad-fill") {
        if (!ParseRate(value, settings.ads.fill_rate)) error = "expected a share from 0 to 1";
    } else if (name == "--ad-display-failure") {
        if (!ParseRate(value, settings.ads.display_failure_rate)) error = "expected a share from 0 to 1";
    } else if (name == "--ad-revenue") {
        if (!ParseRevenueRange(value, settings.ads.revenue_min, settings.ads.revenue_max))
            error = "expected MIN-MAX in US dollars";
    } else if (name == "--ad-close-delay") {
        if (!ParseSeconds(value, settings.ads.close_delay)) error = "expected seconds";
    } else if (name == "--ad-seed") {
        int seed = 0;
        if (!ParseCount(value, seed)) error = "expected a count";
        // The cast cannot wrap, because ParseCount accepts no negative number.
        settings.ads.seed = static_cast<std::uint32_t>(seed);
    } else if (name == "--ad-network-init") {
        if (!ParseNetworkInit(value, settings.ads.network_init)) error = "expected ok, fail or never";
    } else if (name == "--consent-region") {
        if (!ParseRegion(value, settings.ads.region)) error = "expected eea or other";
    } else if (name == "--consent-form") {
        // "never" reaches further than the form: the consent service's Update then gives no answer
        // either.
        if (!ParseFormAnswer(value, settings.ads.form_answer)) error = "expected player, accept, decline or never";
    } else if (name == "--consent-form-delay") {
        if (!ParseSeconds(value, settings.ads.form_delay)) error = "expected seconds";
    } else {
        return false;
    }
    return true;
}

// Names here must match the ones ApplyVendorOption compares, so a new option needs an entry in
// both. The defaults in the help are plain text: the (5) for the fetch limit repeats
// max_fetches_per_window and has to be changed along with it.
const std::vector<VendorOption>& VendorOptions() {
    static const std::vector<VendorOption> options = {
        {"--config-url", "URL",
         "remote configuration document, e.g. the server's /config (none: the stored values stay)"},
        {"--collect-url", "URL",
         "analytics collector, e.g. the server's /collect (none: events stay in the data dir)"},
        {"--analytics-platform", "MODE",
         "available | fail | never: how the analytics readiness check answers"},
        {"--analytics-platform-failures", "N", "failed readiness checks before the platform is available"},
        {"--remote-config-fetch-limit", "N", "fetches per hour before remote configuration throttles (5)"},
        {"--attribution-conversion", "MODE", "organic | fail: the attribution service's conversion answer"},
        {"--social-init", "MODE", "ok | fail: how the social SDK's initialisation ends"},
        {"--no-ads", "", "no ads: both ad networks answer every load with no fill, no consent is asked"},
        {"--ad-latency", "S", "real seconds before an ad load or network answer arrives (1.5)"},
        {"--ad-fill", "RATE", "share of ad loads that fill, 0 to 1 (0.85)"},
        {"--ad-display-failure", "RATE", "share of ad shows that fail to display, 0 to 1 (0)"},
        {"--ad-revenue", "MIN-MAX", "revenue of a full-screen impression in US dollars (0.002-0.03)"},
        {"--ad-close-delay", "S", "seconds before an interstitial's close button shows (5)"},
        {"--ad-seed", "N", "seed of the stand-in ad networks' dice (0: new each run)"},
        {"--ad-network-init", "MODE", "ok | fail | never: how the second ad network's initialisation ends"},
        {"--consent-region", "REGION", "eea | other: whether consent is required (eea)"},
        {"--consent-form", "MODE", "player | accept | decline | never: who answers the consent form (player)"},
        {"--consent-form-delay", "S", "seconds before the stand-in answers the form itself (2)"},
    };
    return options;
}

}  // namespace services
