#include <gtest/gtest.h>

#include "ads/AdmobManager.h"
#include "ads/AdsManager.h"
#include "analytics/RemoteConfigControl.h"
#include "platform/services/vendors/vendor_services.h"
#include "tests/ads/ads_test_support.h"

#include <chrono>

namespace {

using ads_test::AdsRun;
using ads_test::RunOptions;
using services::AdFormat;
using services::NetworkAdKind;

// Returns void because the ASSERT macros need that. It insists on an initialized network, so a
// test whose network never starts has to wait by itself.
void Started(AdsRun& run) {
    run.Wait(1.5);
    ASSERT_NE(AdmobManager::Instance, nullptr);
    ASSERT_TRUE(run.Vendors().Network().Initialized());
}

// With the switch off, the mediation banner needs no frame to appear. The 40 s run past the
// default refresh, which the failed-load test below sees within 31 s, so zero loads means the
// cycle never began.
TEST(CollapsibleBanner, SwitchedOffShowsOnlyTheMediationBanner) {
    AdsRun run;
    Started(run);
    RemoteConfigControl::Instance->collapsible_ad_on_off = false;
    AdmobManager::Instance->ShowBanner();
    EXPECT_TRUE(run.Vendors().Mediation().ViewVisible(AdFormat::Banner)) << "at once";
    run.Wait(40);
    EXPECT_EQ(run.Vendors().Network().BannerLoads(), 0);
    EXPECT_FALSE(AdmobManager::Instance->IsCollapsibleShow());
}

// Refresh every 30 s; a loaded collapsible banner stays 6 s, the mediation banner comes 1 s later.
TEST(CollapsibleBanner, TakesTurnsWithTheMediationBannerOnTheRemoteRhythm) {
    AdsRun run;
    Started(run);
    RemoteConfigControl::Instance->time_refresh_banner = 30;
    RemoteConfigControl::Instance->time_auto_close_collap_banner = 6;
    AdmobManager& admob = *AdmobManager::Instance;
    auto& network = run.Vendors().Network();
    auto& mediation = run.Vendors().Mediation();
    admob.ShowBanner();
    EXPECT_EQ(network.BannerLoads(), 1);

    // What must hold `at` seconds after ShowBanner; loads is the running total, not the loads
    // since the row before.
    struct Moment {
        double at;
        bool collapsible;
        bool mediation_banner;
        int loads;
    };
    // Rows sit on both sides of a switch: 5.8 and 6.3 around the close at 6 s, 29.8 and 30.3
    // around the refresh. Between close and takeover, at 6.3, neither banner is up. After the
    // second load the same steps fall at 30 + 6 = 36 s and 37 s.
    const Moment moments[] = {
        {0.2, true, false, 1},  {5.8, true, false, 1},  {6.3, false, false, 1},
        {7.3, false, true, 1},  {29.8, false, true, 1}, {30.3, true, false, 2},
        {36.3, false, false, 2}, {37.3, false, true, 2},
    };
    const double start = run.GameClock();
    for (const Moment& m : moments) {
        // Waits up to an offset from start, because Wait rounds up to whole frames and relative
        // waits would let that error grow from row to row.
        run.Wait(start + m.at - run.GameClock());
        EXPECT_EQ(admob.IsCollapsibleShow(), m.collapsible) << "at " << m.at;
        EXPECT_EQ(mediation.ViewVisible(AdFormat::Banner), m.mediation_banner) << "at " << m.at;
        EXPECT_EQ(network.BannerLoads(), m.loads) << "at " << m.at;
    }
}

// A failed request counts as a load too, hence 2 after the retry. The waits add up to 31 s, just
// past the default refresh, and the fill rate is restored before that pass.
TEST(CollapsibleBanner, AFailedLoadShowsTheMediationBannerAndTheNextPassTriesAgain) {
    AdsRun run;
    Started(run);
    auto& network = run.Vendors().Network();
    network.SetFillRate(0);
    AdmobManager::Instance->ShowBanner();
    run.Wait(1);
    EXPECT_FALSE(AdmobManager::Instance->IsCollapsibleShow());
    EXPECT_TRUE(run.Vendors().Mediation().ViewVisible(AdFormat::Banner));
    network.SetFillRate(1);
    run.Wait(30);
    EXPECT_EQ(network.BannerLoads(), 2);
    EXPECT_TRUE(AdmobManager::Instance->IsCollapsibleShow());
    EXPECT_FALSE(run.Vendors().Mediation().ViewVisible(AdFormat::Banner));
}

TEST(CollapsibleBanner, AnMrecPopupReplacesItAndShowBannerStartsTheCycleAgain) {
    AdsRun run;
    Started(run);
    AdmobManager& admob = *AdmobManager::Instance;
    AdsManager& ads = *AdsManager::Instance;
    auto& network = run.Vendors().Network();
    auto& mediation = run.Vendors().Mediation();
    admob.ShowBanner();
    run.Wait(1);
    ASSERT_TRUE(admob.IsCollapsibleShow());

    ads.ShowMRec();  // a popup opens
    EXPECT_FALSE(admob.IsBannerShowing());
    EXPECT_TRUE(mediation.ViewVisible(AdFormat::Banner));
    EXPECT_TRUE(mediation.ViewVisible(AdFormat::Mrec));
    run.Wait(40);
    EXPECT_EQ(network.BannerLoads(), 1) << "the cycle stopped with the MREC";

    ads.HideMRec();  // the popup closes
    admob.ShowBanner();
    EXPECT_EQ(network.BannerLoads(), 2);
    run.Wait(0.5);
    EXPECT_TRUE(admob.IsCollapsibleShow());
    EXPECT_FALSE(mediation.ViewVisible(AdFormat::Banner));
}

// HideBanner ends the cycle, and ReloadBanner must not revive it: the total stays at 1 for 35 s,
// longer than a refresh. ShowBanner then loads without waiting for a frame.
TEST(CollapsibleBanner, ReloadAfterHideDoesNothingUntilShowBanner) {
    AdsRun run;
    Started(run);
    AdmobManager& admob = *AdmobManager::Instance;
    auto& network = run.Vendors().Network();
    admob.ShowBanner();
    run.Wait(1);
    admob.HideBanner();
    EXPECT_FALSE(run.Vendors().Mediation().ViewVisible(AdFormat::Banner));
    admob.ReloadBanner();
    run.Wait(35);
    EXPECT_EQ(network.BannerLoads(), 1);
    EXPECT_FALSE(run.Vendors().Mediation().ViewVisible(AdFormat::Banner));
    admob.ShowBanner();
    EXPECT_EQ(network.BannerLoads(), 2);
}

// Unlike a failed load or the off switch, a network that never initializes gives no fallback: the
// mediation banner stays hidden as well.
TEST(CollapsibleBanner, ANetworkThatNeverStartsShowsNoBannerAndLoadsNoAppOpenAd) {
    RunOptions options;
    options.ads.network_init = services::StandInAdSettings::NetworkInit::Never;
    AdsRun run(options);
    run.Wait(1.5);
    AdmobManager::Instance->ShowBanner();
    run.Wait(40);
    EXPECT_EQ(run.Vendors().Network().BannerLoads(), 0);
    EXPECT_FALSE(run.Vendors().Mediation().ViewVisible(AdFormat::Banner));
    EXPECT_EQ(run.Vendors().Network().Loads(NetworkAdKind::AppOpen), 0);
}

struct AgeCase {
    std::chrono::seconds age;
    bool shown;
};

class AppOpenAge : public ::testing::TestWithParam<AgeCase> {};

// Moving only the wall clock ages the loaded ad without running frames. The log is cleared first,
// so the error can only come from this ShowAOA call.
TEST_P(AppOpenAge, AnAdFourHoursOldIsNotShown) {
    AdsRun run;
    Started(run);
    run.AdvanceWallClock(GetParam().age);
    run.log.Clear();
    AdsManager::Instance->ShowAOA(true);
    EXPECT_EQ(run.Vendors().Network().ShowingFullScreen(), GetParam().shown);
    EXPECT_EQ(run.log.ContainsError("App open ad is not ready yet."), !GetParam().shown);
}

// The ad loaded during the 1.5 s of start-up, which adds to its age. The 5 s margin keeps the
// middle case below four hours: at most 3:59:56.5.
INSTANTIATE_TEST_SUITE_P(Ages, AppOpenAge,
                         ::testing::Values(AgeCase{std::chrono::minutes(1), true},
                                           AgeCase{std::chrono::hours(4) - std::chrono::seconds(5), true},
                                           AgeCase{std::chrono::hours(4) + std::chrono::seconds(1), false}));

TEST(AppOpen, AFailedLoadIsNotRetried) {
    RunOptions options;
    options.ads.fill_rate = 0;
    AdsRun run(options);
    run.Wait(1.5);
    EXPECT_EQ(run.Vendors().Network().Loads(NetworkAdKind::AppOpen), 1);
    EXPECT_TRUE(run.log.ContainsError("App open ad failed to load an ad with error : No fill"));
    run.Wait(60);
    EXPECT_EQ(run.Vendors().Network().Loads(NetworkAdKind::AppOpen), 1);
}

// The first call finds no ad, logs the error and starts the load; the second call shows it.
TEST(SpareFormats, TheNetworksOwnInterstitialLoadsOnDemandAndCallsBackOnClose) {
    AdsRun run;
    Started(run);
    AdmobManager& admob = *AdmobManager::Instance;
    int closed = 0;
    admob.ShowInterstitial([&closed] { ++closed; });
    EXPECT_TRUE(run.log.ContainsError("Interstitial ad is not ready yet."));
    run.Wait(0.2);
    ASSERT_TRUE(admob.IsCanShowInterstitial());
    admob.ShowInterstitial([&closed] { ++closed; });
    ASSERT_TRUE(run.Vendors().Network().ShowingFullScreen());
    run.Vendors().Network().CloseShownAd();
    run.Wait(0.2);
    // Both calls passed a callback to the same counter, so 1 means the refused first request never
    // ran its own.
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(admob.IsCanShowInterstitial()) << "not reloaded after closing";
}

}  // namespace
