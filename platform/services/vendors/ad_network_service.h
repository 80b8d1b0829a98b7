#pragma once

#include "platform/services/vendors/ad_view_position.h"
#include "platform/services/vendors/stand_in_ad_settings.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace services {

class AdSurface;

// A request for one ad of the second network, with the extras some formats understand
// ("collapsible" = "bottom").
struct NetworkAdRequest {
    std::vector<std::pair<std::string, std::string>> extras;
};

// A banner view of the second network. Its events are plain callbacks, set by the owner; they run
// on the main thread, never inside the call that caused them.
class NetworkBannerView {
  public:
    virtual ~NetworkBannerView() = default;

    std::function<void()> OnBannerAdLoaded;
    std::function<void(const std::string& error)> OnBannerAdLoadFailed;
    std::function<void(std::int64_t value_micros, const std::string& currency)> OnAdPaid;
    std::function<void()> OnAdImpressionRecorded;
    std::function<void()> OnAdClicked;
    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;

    virtual void LoadAd(const NetworkAdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
    virtual std::string ResponseInfo() const = 0;
};

// An app-open, interstitial or rewarded ad of the second network, once loaded.
class NetworkFullScreenAd {
  public:
    virtual ~NetworkFullScreenAd() = default;

    std::function<void(std::int64_t value_micros, const std::string& currency)> OnAdPaid;
    std::function<void()> OnAdImpressionRecorded;
    std::function<void()> OnAdClicked;
    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void(const std::string& error)> OnAdFullScreenContentFailed;

    virtual bool CanShowAd() const = 0;
    virtual void Show() = 0;
    // Rewarded ads: `reward` runs with the amount and type once the player has earned it.
    virtual void Show(std::function<void(double amount, const std::string& type)> reward) = 0;
    virtual void Destroy() = 0;
    virtual std::string ResponseInfo() const = 0;
};

enum class NetworkAdKind { AppOpen, Interstitial, Rewarded };

using AdapterStates = std::vector<std::pair<std::string, std::string>>;

// The second ad network as the game uses it.
class AdNetworkService {
  public:
    virtual ~AdNetworkService() = default;

    virtual void SetPauseAppOnBackground(bool pause) = 0;
    virtual void SetRaiseAdEventsOnMainThread(bool on_main_thread) = 0;
    virtual void SetRequestConfiguration(const std::vector<std::string>& test_device_ids) = 0;
    // Completion with the state of every adapter, or with nothing when initialisation failed.
    virtual void Initialize(std::function<void(std::optional<AdapterStates> states)> completion) = 0;
    virtual void OpenAdInspector(std::function<void(std::optional<std::string> error)> completion) = 0;

    // An anchored adaptive banner at full screen width.
    virtual std::shared_ptr<NetworkBannerView> CreateBannerView(const std::string& unit,
                                                                AdViewPosition position) = 0;
    // Completion with the ad, or with an error; in theory with neither.
    using LoadCompletion =
        std::function<void(std::shared_ptr<NetworkFullScreenAd> ad, std::optional<std::string> error)>;
    virtual void LoadAd(NetworkAdKind kind, const std::string& unit, const NetworkAdRequest& request,
                        LoadCompletion completion) = 0;
};

// Stand-in second network: the same latency, fill and revenue settings as the mediation stand-in,
// its ads drawn on the AdSurface.
class StandInAdNetwork final : public AdNetworkService {
  public:
    explicit StandInAdNetwork(StandInAdSettings settings);
    ~StandInAdNetwork() override;

    void SetPauseAppOnBackground(bool pause) override { pause_on_background_ = pause; }
    void SetRaiseAdEventsOnMainThread(bool on_main_thread) override { events_on_main_thread_ = on_main_thread; }
    void SetRequestConfiguration(const std::vector<std::string>& test_device_ids) override {
        test_device_ids_ = test_device_ids;
    }
    void Initialize(std::function<void(std::optional<AdapterStates> states)> completion) override;
    void OpenAdInspector(std::function<void(std::optional<std::string> error)> completion) override;
    std::shared_ptr<NetworkBannerView> CreateBannerView(const std::string& unit, AdViewPosition position) override;
    void LoadAd(NetworkAdKind kind, const std::string& unit, const NetworkAdRequest& request,
                LoadCompletion completion) override;

    bool PauseAppOnBackground() const { return pause_on_background_; }
    bool EventsOnMainThread() const { return events_on_main_thread_; }
    const std::vector<std::string>& TestDeviceIds() const { return test_device_ids_; }
    bool Initialized() const { return initialized_; }
    int InitializeCalls() const { return initialize_calls_; }
    int Loads(NetworkAdKind kind) const;
    int BannerLoads() const;
    void SetFillRate(double rate);
    // The full-screen ad on screen, for runs without a surface.
    void CloseShownAd();
    bool ShowingFullScreen() const;

    // Used by the ads and views this network hands out.
    struct Core;

  private:
    std::shared_ptr<Core> core_;
    bool pause_on_background_ = false;
    bool events_on_main_thread_ = false;
    bool initialized_ = false;
    int initialize_calls_ = 0;
    std::vector<std::string> test_device_ids_;
};

}  // namespace services
