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
#include <string_view>

namespace services {

class AdSurface;

enum class AdFormat { Interstitial, Rewarded, Banner, Mrec, AppOpen };

// The format's name in the ad information, as the mediation service spells it ("INTER", ...).
std::string_view AdFormatLabel(AdFormat format);

// What the mediation service tells about one ad, with every event.
struct MediatedAdInfo {
    std::string network_name;
    std::string ad_unit_identifier;
    std::string ad_format;
    std::string placement;
    double revenue = 0;  // US dollars; set on paid events
};

// Receives the mediation service's events on the main thread. Each is raised once per thing that
// happened.
class MediationListener {
  public:
    virtual ~MediationListener() = default;
    virtual void OnSdkInitialized() {}
    virtual void OnAdLoaded(AdFormat, const std::string& /*unit*/, const MediatedAdInfo&) {}
    virtual void OnAdLoadFailed(AdFormat, const std::string& /*unit*/, const std::string& /*error*/) {}
    virtual void OnAdDisplayed(AdFormat, const std::string& /*unit*/, const MediatedAdInfo&) {}
    virtual void OnAdDisplayFailed(AdFormat, const std::string& /*unit*/, const std::string& /*error*/,
                                   const MediatedAdInfo&) {}
    virtual void OnAdClicked(AdFormat, const std::string& /*unit*/, const MediatedAdInfo&) {}
    virtual void OnAdHidden(AdFormat, const std::string& /*unit*/, const MediatedAdInfo&) {}
    virtual void OnAdReceivedReward(AdFormat, const std::string& /*unit*/, const MediatedAdInfo&) {}
    virtual void OnAdRevenuePaid(AdFormat, const std::string& /*unit*/, const MediatedAdInfo&) {}
    virtual void OnAdExpanded(AdFormat, const std::string& /*unit*/, const MediatedAdInfo&) {}
    virtual void OnAdCollapsed(AdFormat, const std::string& /*unit*/, const MediatedAdInfo&) {}
};

// The ad-mediation service: interstitial, rewarded, banner and MREC (and an app-open format the
// game does not use), each addressed by its ad-unit id.
class AdMediationService {
  public:
    virtual ~AdMediationService() = default;

    // Held weakly: a listener that has gone away hears nothing.
    virtual void SetListener(std::weak_ptr<MediationListener> listener) = 0;
    virtual void SetSdkKey(std::string_view key) = 0;
    virtual void SetUserId(std::string_view id) = 0;
    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;

    virtual void LoadInterstitial(const std::string& unit) = 0;
    virtual bool IsInterstitialReady(const std::string& unit) const = 0;
    virtual void ShowInterstitial(const std::string& unit, const std::string& placement) = 0;

    virtual void LoadRewardedAd(const std::string& unit) = 0;
    virtual bool IsRewardedAdReady(const std::string& unit) const = 0;
    virtual void ShowRewardedAd(const std::string& unit, const std::string& placement) = 0;

    virtual void LoadAppOpenAd(const std::string& unit) = 0;
    virtual bool IsAppOpenAdReady(const std::string& unit) const = 0;
    virtual void ShowAppOpenAd(const std::string& unit) = 0;

    // Creating a banner starts loading it; it shows once both loaded and shown.
    virtual void CreateBanner(const std::string& unit, AdViewPosition position) = 0;
    virtual void SetBannerExtraParameter(const std::string& unit, const std::string& key,
                                         const std::string& value) = 0;
    virtual void SetBannerBackgroundColor(const std::string& unit, std::uint32_t rgba) = 0;
    virtual void SetBannerWidth(const std::string& unit, float pixels) = 0;
    virtual void UpdateBannerPosition(const std::string& unit, AdViewPosition position) = 0;
    virtual void ShowBanner(const std::string& unit) = 0;
    virtual void HideBanner(const std::string& unit) = 0;

    virtual void CreateMRec(const std::string& unit, AdViewPosition position) = 0;
    virtual void UpdateMRecPosition(const std::string& unit, AdViewPosition position) = 0;
    virtual void ShowMRec(const std::string& unit) = 0;
    virtual void HideMRec(const std::string& unit) = 0;
};

// Stand-in mediation service: answers after the configured latency on a later frame, fills a
// share of the loads, shows its ads on the AdSurface of Vendors() (when there is one) and pays a revenue for
// every impression. Without a surface a shown full-screen ad stays up until CloseShownAd.
class StandInAdMediation final : public AdMediationService {
  public:
    explicit StandInAdMediation(StandInAdSettings settings);
    ~StandInAdMediation() override;

    void SetListener(std::weak_ptr<MediationListener> listener) override { listener_ = std::move(listener); }
    void SetSdkKey(std::string_view key) override { sdk_key_ = std::string(key); }
    void SetUserId(std::string_view id) override { user_id_ = std::string(id); }
    void InitializeSdk() override;
    bool IsInitialized() const override { return initialized_; }

    void LoadInterstitial(const std::string& unit) override { Load(AdFormat::Interstitial, unit); }
    bool IsInterstitialReady(const std::string& unit) const override {
        return IsReady(AdFormat::Interstitial, unit);
    }
    void ShowInterstitial(const std::string& unit, const std::string& placement) override {
        ShowFullScreen(AdFormat::Interstitial, unit, placement);
    }
    void LoadRewardedAd(const std::string& unit) override { Load(AdFormat::Rewarded, unit); }
    bool IsRewardedAdReady(const std::string& unit) const override { return IsReady(AdFormat::Rewarded, unit); }
    void ShowRewardedAd(const std::string& unit, const std::string& placement) override {
        ShowFullScreen(AdFormat::Rewarded, unit, placement);
    }
    void LoadAppOpenAd(const std::string& unit) override { Load(AdFormat::AppOpen, unit); }
    bool IsAppOpenAdReady(const std::string& unit) const override { return IsReady(AdFormat::AppOpen, unit); }
    void ShowAppOpenAd(const std::string& unit) override { ShowFullScreen(AdFormat::AppOpen, unit, ""); }

    void CreateBanner(const std::string& unit, AdViewPosition position) override;
    void SetBannerExtraParameter(const std::string& unit, const std::string& key,
                                 const std::string& value) override;
    void SetBannerBackgroundColor(const std::string& unit, std::uint32_t rgba) override;
    void SetBannerWidth(const std::string& unit, float pixels) override;
    void UpdateBannerPosition(const std::string& unit, AdViewPosition position) override;
    void ShowBanner(const std::string& unit) override { SetViewWanted(AdFormat::Banner, unit, true); }
    void HideBanner(const std::string& unit) override { SetViewWanted(AdFormat::Banner, unit, false); }

    void CreateMRec(const std::string& unit, AdViewPosition position) override;
    void UpdateMRecPosition(const std::string& unit, AdViewPosition position) override;
    void ShowMRec(const std::string& unit) override { SetViewWanted(AdFormat::Mrec, unit, true); }
    void HideMRec(const std::string& unit) override { SetViewWanted(AdFormat::Mrec, unit, false); }

    // What tests and the developer look at.
    const std::string& SdkKey() const { return sdk_key_; }
    const std::string& UserId() const { return user_id_; }
    int LoadRequests(AdFormat format) const;
    bool ShowingFullScreen() const { return showing_.has_value(); }
    bool ViewVisible(AdFormat format) const;
    std::string BannerExtraParameter(const std::string& key) const;
    // The player's hands, for runs without a surface.
    void ClickShownAd();
    void EarnShownReward();
    void CloseShownAd();
    // Changes the share of loads that fill from now on.
    void SetFillRate(double rate) { settings_.fill_rate = rate; }
    void SetDisplayFailureRate(double rate) { settings_.display_failure_rate = rate; }

  private:
    struct View {
        std::string unit;
        AdViewPosition position = AdViewPosition::BottomCenter;
        bool created = false;
        bool loaded = false;
        bool wanted = false;
        bool paid_since_load = false;
        int attempt = 0;  // only the latest creation's load answers
        std::map<std::string, std::string> extras;
    };
    struct Showing {
        AdFormat format;
        std::string unit;
        MediatedAdInfo info;
        bool rewarded = false;
    };

    void Load(AdFormat format, const std::string& unit);
    bool IsReady(AdFormat format, const std::string& unit) const;
    void ShowFullScreen(AdFormat format, const std::string& unit, const std::string& placement);
    void SetViewWanted(AdFormat format, const std::string& unit, bool wanted);
    void LoadView(AdFormat format);
    void RefreshView(AdFormat format);
    View& ViewOf(AdFormat format);
    const View* FindView(AdFormat format) const;
    MediatedAdInfo InfoFor(AdFormat format, const std::string& unit, const std::string& placement);
    double Revenue(AdFormat format);
    bool Roll(double rate);
    // Runs `event` on the listener `seconds` of real time later, on the main thread.
    void Later(double seconds, std::function<void(MediationListener&)> event);
    void Then(double seconds, std::function<void()> step);

    StandInAdSettings settings_;
    std::weak_ptr<MediationListener> listener_;
    std::shared_ptr<bool> alive_;
    std::mt19937 random_;
    std::string sdk_key_;
    std::string user_id_;
    bool initializing_ = false;
    bool initialized_ = false;
    std::map<std::pair<AdFormat, std::string>, bool> ready_;
    std::map<std::pair<AdFormat, std::string>, bool> loading_;
    std::map<AdFormat, int> load_requests_;
    std::map<AdFormat, View> views_;
    std::optional<Showing> showing_;
};

}  // namespace services
