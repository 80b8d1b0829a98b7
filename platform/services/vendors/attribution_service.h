#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class MainThreadQueue;
}

namespace services {

class EventLog;

// Receives the attribution service's answers about how the app was installed and opened.
// Called on the main thread.
class ConversionListener {
  public:
    virtual ~ConversionListener() = default;
    virtual void OnConversionDataSuccess(const std::string& conversion_data) = 0;
    virtual void OnConversionDataFail(const std::string& error) = 0;
    virtual void OnAppOpenAttribution(const std::string& attribution_data) = 0;
    virtual void OnAppOpenAttributionFailure(const std::string& error) = 0;
};

using AttributionValues = std::vector<std::pair<std::string, std::string>>;

struct AdRevenueRecord {
    std::string monetization_network;
    std::string mediation_network;
    double revenue = 0;
    std::string currency;
    AttributionValues additional_parameters;
};

class AttributionService {
  public:
    virtual ~AttributionService() = default;

    // The listener is held weakly: a listener that has gone away simply hears nothing.
    virtual void InitSdk(std::string_view dev_key, std::string_view app_id,
                         std::weak_ptr<ConversionListener> listener) = 0;
    virtual void StartSdk() = 0;
    virtual void SendEvent(std::string_view name, const AttributionValues& values) = 0;
    // This install's id, the same on every run.
    virtual std::string GetAttributionId() = 0;
    virtual void StartAdRevenue() = 0;
    virtual void LogAdRevenue(const AdRevenueRecord& record) = 0;
    // A line in the service's own log, under a tag.
    virtual void Log(std::string_view tag, std::string_view message) = 0;
    // A callback payload (a JSON object) as key-value pairs; values that are not text come as
    // their JSON text. Anything else gives no pairs, with an error line.
    virtual AttributionValues ParsePayload(std::string_view payload) = 0;
};

// Stand-in attribution service: events and revenue go to the shared event log; the device id is
// a random id kept in the data dir; after start it answers the conversion-data request like the
// real service does for an organic install, or fails when told to.
class StandInAttributionService final : public AttributionService {
  public:
    enum class Conversion { Organic, Fail };

    struct Settings {
        std::filesystem::path data_dir;  // the device id lives here
        Conversion conversion = Conversion::Organic;
        std::string conversion_error = "the attribution server did not answer";
    };

    StandInAttributionService(Settings settings, EventLog& log);
    StandInAttributionService(Settings settings, EventLog& log, engine::MainThreadQueue& main_thread);
    ~StandInAttributionService() override;

    void InitSdk(std::string_view dev_key, std::string_view app_id,
                 std::weak_ptr<ConversionListener> listener) override;
    void StartSdk() override;
    void SendEvent(std::string_view name, const AttributionValues& values) override;
    std::string GetAttributionId() override { return device_id_; }
    void StartAdRevenue() override { ad_revenue_started_ = true; }
    void LogAdRevenue(const AdRevenueRecord& record) override;
    void Log(std::string_view tag, std::string_view message) override;
    AttributionValues ParsePayload(std::string_view payload) override;

    // The game was opened from an attribution link carrying `link_data` (a JSON object);
    // an empty text means the link could not be resolved.
    void OpenFromLink(std::string link_data);

    bool Initialized() const { return initialized_; }
    bool Started() const { return started_; }
    bool FirstLaunch() const { return first_launch_; }

  private:
    void Deliver(std::function<void(ConversionListener&)> call);

    Settings settings_;
    EventLog& log_;
    engine::MainThreadQueue& main_thread_;
    std::string device_id_;
    bool first_launch_ = false;
    bool initialized_ = false;
    bool started_ = false;
    bool ad_revenue_started_ = false;
    bool dev_key_missing_ = false;
    std::string app_id_;
    std::weak_ptr<ConversionListener> listener_;
    std::shared_ptr<bool> alive_;
};

// Reads the id kept in `data_dir`, or makes and keeps a new one ("1706810400000-" and 19 random
// digits). `created` says which happened.
std::string LoadOrCreateDeviceId(const std::filesystem::path& data_dir, bool& created);

}  // namespace services
