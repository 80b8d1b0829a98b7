#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "ads/AdsManager.h"
#include "analytics/RemoteConfigControl.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/services/vendors/event_log.h"
#include "platform/services/vendors/vendor_services.h"
#include "tests/ads/ads_test_support.h"
#include "tests/support/temp_dir.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using ads_test::AdsRun;
using ads_test::RunOptions;
using services::AdFormat;

// Start-up on the quick stand-ins: consent, both networks and every format loaded.
void Started(AdsRun& run) {
    run.Wait(1.5);
    ASSERT_NE(AdsManager::Instance, nullptr);
    ASSERT_TRUE(AdsManager::Instance->IsReadyInterstitail());
    ASSERT_TRUE(AdsManager::Instance->IsMrecLoaded());
}

// The entries added after a count taken earlier: with five events and a count of 3, the last two.
// The count is clamped to the size, so a list that has become shorter gives an empty result, not
// an iterator past the end.
std::vector<std::string> Since(const std::vector<std::string>& all, std::size_t from) {
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end()};
}

// One row of the pacing table. The fields up to ignore_capping set the scene, and those from shown
// on are what the request must lead to.
struct InterstitialCase {
    const char* name;
    bool tutorial_done;
    bool inter_on;
    // Seconds of game time since an earlier interstitial closed; negative: the run's first request.
    double since_close;
    // Applied only after an earlier interstitial, by cutting the fill. A row with a negative
    // since_close must say true, because start-up has already loaded an ad.
    bool ready;
    bool ignore_capping;
    bool shown;
    std::vector<std::string> events;
    bool load_requested;
    bool not_ready_logged;
    bool fake_opened;
};

class InterstitialPacing : public ::testing::TestWithParam<InterstitialCase> {};

// Brings the run to the state the row describes, makes one request, and compares its effects with
// counts taken just before it. If an ad shows, it is then closed to see the callback run and the
// capping clock restart.
TEST_P(InterstitialPacing, GateEventsLoadsAndTheFakeInterstitial) {
    const InterstitialCase& c = GetParam();
    RunOptions options;
    options.tutorial_done = c.tutorial_done;
    AdsRun run(options);
    Started(run);
    AdsManager& ads = *AdsManager::Instance;
    auto& mediation = run.Vendors().Mediation();
    RemoteConfigControl::Instance->inter_ad_capping_time = 15;

    if (c.since_close >= 0) {
        // An earlier interstitial, closed; with no ad ready afterwards when the case says so.
        ads.ShowInterstitial([] {}, "", GameType::Little, true);
        ASSERT_TRUE(mediation.ShowingFullScreen());
        // The fill is cut before the close because closing an ad leads to a new load. Cut
        // afterwards, that load could still succeed and leave an ad ready.
        if (!c.ready) mediation.SetFillRate(0);
        mediation.CloseShownAd();
        // Game time, measured against the 15 s capping set above: 10 leaves the request inside the
        // window, 20 puts it outside.
        run.Wait(c.since_close);
    }
    ASSERT_EQ(ads.IsReadyInterstitail(), c.ready);
    // Set only now, so that the earlier interstitial above does not depend on the switch under
    // test.
    RemoteConfigControl::Instance->inter_ad_on_off = c.inter_on;

    // Start-up and the earlier interstitial have already sent events and asked for loads, so only
    // the growth from here on belongs to the request.
    const std::size_t events_before = run.AnalyticsEvents().size();
    const int loads_before = mediation.LoadRequests(AdFormat::Interstitial);
    run.log.Clear();
    int done = 0;
    ads.ShowInterstitial([&done] { ++done; }, "", GameType::Emoji, c.ignore_capping);

    EXPECT_EQ(Since(run.AnalyticsEvents(), events_before), c.events);
    EXPECT_EQ(mediation.ShowingFullScreen(), c.shown);
    EXPECT_EQ(done, c.shown ? 0 : 1) << "actionDone runs at once exactly when no ad shows";
    EXPECT_EQ(mediation.LoadRequests(AdFormat::Interstitial) > loads_before, c.load_requested);
    EXPECT_EQ(run.log.Contains("ad not ready"), c.not_ready_logged);
    engine::GameObject* panel = ads._panelIntersFake.Get();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->ActiveSelf(), c.fake_opened);
    // The fake panel freezes the game by setting the time scale to 0. In the other rows, a real ad
    // included, it has to stay at 1.
    EXPECT_EQ(run.World().GetTime().TimeScale(), c.fake_opened ? 0.0f : 1.0f);
    if (!c.shown && !c.fake_opened) {
        EXPECT_TRUE(ads.IsCanShowAOA()) << "app-open ads stay allowed";
    }

    if (c.shown) {
        mediation.CloseShownAd();
        run.Step();
        EXPECT_EQ(done, 1) << "actionDone runs when the ad closes";
        run.Wait(1);
        EXPECT_EQ(done, 1) << "and only once";
        // The close came about one second of waiting ago, so the stored close time should be the
        // present game clock less 1, with 0.1 s allowed for the frame steps.
        EXPECT_NEAR(ads.TimeCloseIntersAds(), run.GameClock() - 1, 0.1) << "the capping clock restarts at the close";
    }
}

// How far a request gets, as events in order. A missing ad stops it at the first event when
// capping applies, even 20 s after a close with a 15 s window. With capping ignored it reaches the
// second, asks for a load and opens the fake panel.
const std::vector<std::string> kCallOnly = {"inters_call_show"};
const std::vector<std::string> kShown = {"inters_call_show", "inters_passed_capping_time", "inters_available"};
const std::vector<std::string> kPassedNoAd = {"inters_call_show", "inters_passed_capping_time"};

// The row names become part of the test names, so they must be unique and hold only letters and
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, InterstitialPacing,
    ::testing::Values(
        InterstitialCase{"FirstOfTheRunShowsAtOnce", true, true, -1, true, false, true, kShown, false, false, false},
        InterstitialCase{"InsideTheCappingWindowIsRefused", true, true, 10, true, false, false, kCallOnly, false,
                         false, false},
        InterstitialCase{"InsideTheWindowWithIgnoreCappingShows", true, true, 10, true, true, true, kShown, false,
                         false, false},
        InterstitialCase{"NoAdReadyIsRefusedWithoutALoad", true, true, 20, false, false, false, kCallOnly, false,
                         false, false},
        InterstitialCase{"NoAdReadyWithIgnoreCappingLoadsAndOpensTheFake", true, true, 20, false, true, false,
                         kPassedNoAd, true, true, true},
        InterstitialCase{"TutorialNotDoneIsRefused", false, true, -1, true, true, false, kCallOnly, false, false,
                         false},
        InterstitialCase{"SwitchedOffSendsNothing", true, false, -1, true, true, false, {}, false, false, false}),
    [](const ::testing::TestParamInfo<InterstitialCase>& param) { return std::string(param.param.name); });

TEST(Interstitial, ADisplayFailureRunsTheCallbackOnceAndKeepsTheCappingClock) {
    AdsRun run;
    Started(run);
    AdsManager& ads = *AdsManager::Instance;
    auto& mediation = run.Vendors().Mediation();
    // Set after start-up, so an ad is loaded and ready and the failure comes from showing it, not
    // from loading it.
    mediation.SetDisplayFailureRate(1);
    const double capping_before = ads.TimeCloseIntersAds();
    int done = 0;
    ads.ShowInterstitial([&done] { ++done; }, "", GameType::Little, false);
    EXPECT_EQ(done, 0) << "the failure is reported on a later frame";
    run.Step();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(ads.TimeCloseIntersAds(), capping_before);
    EXPECT_TRUE(ads.IsCanShowAOA());
    // Counted after the failure has been delivered, so the growth seen 0.6 s later is the delayed
    // reload.
    const int loads = mediation.LoadRequests(AdFormat::Interstitial);
    run.Wait(0.6);
    EXPECT_GT(mediation.LoadRequests(AdFormat::Interstitial), loads) << "reloaded after 0.5 s";
    EXPECT_EQ(done, 1);
}

TEST(Interstitial, FakePanelClosesAfterItsRealTimeDelayAndGivesTheGameBack) {
    AdsRun run;
    Started(run);
    AdsManager& ads = *AdsManager::Instance;
    auto& mediation = run.Vendors().Mediation();
    // Reaches the state the fake panel needs: one real ad is used up, and with no fill its
    // replacement never arrives. Ignoring the capping lets both requests through, although they
    // are only about a second apart.
    ads.ShowInterstitial([] {}, "", GameType::Little, true);
    mediation.SetFillRate(0);
    mediation.CloseShownAd();
    run.Wait(1);
    ASSERT_FALSE(ads.IsReadyInterstitail());

    ads.ShowInterstitial(nullptr, "", GameType::Little, true);
    engine::GameObject* close = ads._btnCloseMrecFake.Get();
    ASSERT_NE(close, nullptr);
    // Nothing here asked for an MREC, so it was the fake panel that put it up. That is why closing
    // the panel must also take the wish back.
    EXPECT_TRUE(ads.IsMrecShow());
    EXPECT_TRUE(mediation.ViewVisible(AdFormat::Mrec));
    // The waits add up to 4.8 and then 5.2 s, one on each side of the 5 s delay. A delay counted
    // in scaled game time would never end here, as the time scale is 0.
    run.Wait(4.8);
    EXPECT_FALSE(close->ActiveSelf()) << "the close button waits 5 s of real time while the game is frozen";
    run.Wait(0.4);
    EXPECT_TRUE(close->ActiveSelf());
    ads.CloseIntersFake_OnClick();
    EXPECT_EQ(run.World().GetTime().TimeScale(), 1.0f);
    EXPECT_FALSE(ads._panelIntersFake.Get()->ActiveSelf());
    EXPECT_FALSE(ads.IsMrecShow()) << "an MREC the fake put up goes with it";
}

TEST(Rewarded, ClosedEarlyNeverRewardsAndRestartsTheCapping) {
    AdsRun run;
    Started(run);
    AdsManager& ads = *AdsManager::Instance;
    auto& mediation = run.Vendors().Mediation();
    RemoteConfigControl::Instance->inter_ad_capping_time = 15;
    run.Wait(20);
    ASSERT_TRUE(ads.CanShowInterstitail());

    int rewards = 0;
    ads.ShowRewarded([&rewards] { ++rewards; }, "");
    ASSERT_TRUE(mediation.ShowingFullScreen());
    EXPECT_FALSE(ads.IsCanShowAOA()) << "no app-open ad while a full-screen ad is up";
    // Closed after 2 s with no reward earned. The waits that follow reach about 14 s and then 15.2
    // s after the close, on either side of the 15 s capping.
    run.Wait(2);
    mediation.CloseShownAd();
    run.Step();
    EXPECT_EQ(rewards, 0);
    EXPECT_TRUE(ads.IsCanShowAOA());
    EXPECT_FALSE(ads.CanShowInterstitail()) << "the capping restarts when a rewarded ad closes";
    run.Wait(14);
    EXPECT_FALSE(ads.CanShowInterstitail());
    run.Wait(1.2);
    EXPECT_TRUE(ads.CanShowInterstitail());

    ads.ShowRewarded([&rewards] { ++rewards; }, "");
    // The reward has to be earned while the ad is still up. The callback count is read one step
    // after the close, and the early close before it must have added nothing.
    mediation.EarnShownReward();
    mediation.CloseShownAd();
    run.Step();
    EXPECT_EQ(rewards, 1);
    const auto events = run.AnalyticsEvents();
    EXPECT_NE(std::find(events.begin(), events.end(), "rewarded_ad_completed"), events.end());
}

TEST(Rewarded, NoAdReadyDoesNothingAndKeepsAppOpenAdsAway) {
    RunOptions options;
    options.ads.fill_rate = 0;
    AdsRun run(options);
    run.Wait(1.5);
    AdsManager& ads = *AdsManager::Instance;
    int rewards = 0;
    const int loads = run.Vendors().Mediation().LoadRequests(AdFormat::Rewarded);
    ads.ShowRewarded([&rewards] { ++rewards; }, "");
    run.Step();
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(run.Vendors().Mediation().LoadRequests(AdFormat::Rewarded), loads);
    // A refused rewarded request leaves app-open ads off, unlike a refused interstitial, which
    // leaves them allowed.
    EXPECT_FALSE(ads.IsCanShowAOA());
}

// Each failure schedules one retry; the waits double up to 64 s and stay there.
TEST(Loads, FailuresBackOffTwoFourUpToSixtyFourSeconds) {
    RunOptions options;
    options.ads.fill_rate = 0;
    AdsRun run(options);
    run.Wait(0.3);
    auto& mediation = run.Vendors().Mediation();
    // The seven gaps checked add up to 2 + 4 + 8 + 16 + 32 + 64 + 64 = 190 s, which fits in the
    // 260 s watched. Seven gaps need eight recorded times.
    const std::vector<double> banner = ads_test::TimesOfChange(run, 260, [&] { return mediation.LoadRequests(AdFormat::Banner); });
    ASSERT_GE(banner.size(), 8u);
    const double expected[] = {2, 4, 8, 16, 32, 64, 64};
    for (std::size_t i = 0; i < 7; ++i) EXPECT_NEAR(banner[i + 1] - banner[i], expected[i], 0.15) << "gap " << i;
    EXPECT_EQ(AdsManager::Instance->BannerRetryAttempt(), static_cast<int>(banner.size()));
}

TEST(Loads, RetryDelaysFollowTheDoublingAndTheCap) {
    // Pairs of failed attempts and seconds. Five attempts give 2 to the fifth, 32; seven would
    // give 128 and are held at 64. The row with 40 checks that a long run of failures still gives
    // the cap.
    const std::pair<int, double> table[] = {{1, 2}, {2, 4}, {3, 8}, {5, 32}, {6, 64}, {7, 64}, {40, 64}};
    for (const auto& [attempts, seconds] : table) EXPECT_EQ(AdsManager::RetryDelay(attempts), seconds) << attempts;
}

struct ReturnCase {
    double away_seconds;
    bool full_screen_up;
    bool app_open_shown;
};

class ReturnFromBackground : public ::testing::TestWithParam<ReturnCase> {};

// The time away is measured on the wall clock between the two pause calls, so the clock moves
// between them. The outcome is read without a step, so the ad must start within the resume call
// itself. Exactly 15 s away is enough, 14 s is not, and 60 s under an open interstitial shows
// nothing.
TEST_P(ReturnFromBackground, ShowsTheAppOpenAdOnlyAfterTheWaitAndNeverOverAnotherAd) {
    const ReturnCase& c = GetParam();
    AdsRun run;
    Started(run);
    RemoteConfigControl::Instance->time_pause_to_show_AOA = 15;
    if (c.full_screen_up) AdsManager::Instance->ShowInterstitial(nullptr, "", GameType::Little, false);
    run.log.Clear();
    run.World().SendApplicationPause(true);
    run.AdvanceWallClock(std::chrono::seconds(static_cast<int>(c.away_seconds)));
    run.World().SendApplicationPause(false);
    EXPECT_EQ(run.log.Contains("Showing app open ad."), c.app_open_shown);
    EXPECT_EQ(run.Vendors().Network().ShowingFullScreen(), c.app_open_shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReturnFromBackground,
                         ::testing::Values(ReturnCase{14, false, false}, ReturnCase{15, false, true},
                                           ReturnCase{60, true, false}));

TEST(AppOpen, CappingCountsFromTheLastCloseOnTheWallClock) {
    AdsRun run;
    Started(run);
    AdsManager& ads = *AdsManager::Instance;
    RemoteConfigControl::Instance->open_ad_capping_time = 30;
    ads.ShowAOA(true);
    ASSERT_TRUE(run.Vendors().Network().ShowingFullScreen());
    // Taken just before the close to give a lower bound. The upper bound of 100 ms shows the time
    // is stored when the close arrives, not when the next ad has loaded within the half second
    // waited.
    const auto closed_at = run.Now();
    run.Vendors().Network().CloseShownAd();
    run.Wait(0.5);  // closed event, then a new ad loads
    EXPECT_GE(ads.TimeCloseAOA, closed_at);
    EXPECT_LE(ads.TimeCloseAOA, closed_at + std::chrono::milliseconds(100)) << "set when the close arrives";
    // With the 0.5 s already waited this makes about 20.5 s since the close, still under the 30 s
    // capping.
    run.AdvanceWallClock(std::chrono::seconds(20));
    ads.ShowAOA(false);
    EXPECT_FALSE(run.Vendors().Network().ShowingFullScreen()) << "20 s after the close: capped";
    ads.ShowAOA(true);
    EXPECT_TRUE(run.Vendors().Network().ShowingFullScreen()) << "the first-time request ignores the capping";
}

// Two states are kept apart: whether the view is visible, and whether the game wants it, which
// IsMrecShow reports. ForceHideMrec changes only the first, so the view can be brought back;
// HideMRec clears both.
TEST(Mrec, ForceHideKeepsTheWishWhileHideForgetsIt) {
    AdsRun run;
    Started(run);
    AdsManager& ads = *AdsManager::Instance;
    auto& mediation = run.Vendors().Mediation();
    // What the connectivity gate does when it closes.
    const auto bring_back = [&ads] {
        if (ads.IsMrecShow()) ads.ShowMRec();
    };
    ads.ShowMRec();
    ASSERT_TRUE(mediation.ViewVisible(AdFormat::Mrec));
    ads.ForceHideMrec();
    EXPECT_FALSE(mediation.ViewVisible(AdFormat::Mrec));
    EXPECT_TRUE(ads.IsMrecShow());
    bring_back();
    EXPECT_TRUE(mediation.ViewVisible(AdFormat::Mrec));

    ads.HideMRec();
    EXPECT_FALSE(ads.IsMrecShow());
    bring_back();
    EXPECT_FALSE(mediation.ViewVisible(AdFormat::Mrec));
}

TEST(Revenue, EveryImpressionReachesAnalyticsAndAttributionWithItsAdInformation) {
    AdsRun run;
    Started(run);
    AdsManager::Instance->ShowInterstitial(nullptr, "", GameType::Little, false);
    run.Step();
    const auto impressions = run.EventParams("analytics", "event", "ad_impression");
    ASSERT_FALSE(impressions.empty());
    const std::string& last = impressions.back();
    // Position 1 is right after the opening brace, so the platform must be the first parameter.
    EXPECT_EQ(last.find("\"ad_platform\":\"AppLovin\""), 1u) << last;
    for (const char* key : {"\"ad_source\"", "\"ad_unit_name\":\"000000000000001e\"", "\"ad_format\":\"INTER\"",
                            "\"placement\"", "\"value\"", "\"currency\":\"USD\""})
        EXPECT_NE(last.find(key), std::string::npos) << key << " in " << last;
    EXPECT_LT(last.find("\"ad_format\""), last.find("\"value\"")) << "parameters keep their order";

    std::size_t with_inter = 0;
    for (const auto& row : run.Vendors().Log().Recent(1000)) {
        if (row.source == "attribution" && row.kind == "ad_revenue" &&
            row.params.find("\"ad_format\":\"INTER\"") != std::string::npos) {
            ++with_inter;
            EXPECT_NE(row.params.find("\"mediation_network\":\"AppLovin\""), std::string::npos) << row.params;
            EXPECT_NE(row.params.find("\"currency\":\"USD\""), std::string::npos);
        }
    }
    // One interstitial was shown, so exactly one revenue row may carry its format. A second would
    // count the same income twice.
    EXPECT_EQ(with_inter, 1u);
}

TEST(Counters, EveryStartCountsOneOpening) {
    // Declared outside the loop so both runs share one data folder. The first run is destroyed at
    // the end of its pass, before the second opens the same store and finds a count of 1.
    test_support::TempDir dir("ads-count");
    for (int run_number = 1; run_number <= 2; ++run_number) {
        RunOptions options;
        options.data_dir = dir.path();
        AdsRun run(options);
        run.Step();
        EXPECT_EQ(AdsManager::Instance->CountOpenGame(), run_number);
    }
}

// A count at the largest int stays there: it used to wrap to the smallest on the next start.
TEST(Counters, AnOpeningCountAtTheLimitStaysThere) {
    test_support::TempDir dir("ads-count-limit");
    RunOptions options;
    options.data_dir = dir.path();
    for (const std::int32_t stored : {std::numeric_limits<std::int32_t>::max() - 1, std::numeric_limits<std::int32_t>::max()}) {
        {
            // The inner scope ends this run, so the next one starts from the count it stored.
            // Stored as the maximum less 1, the count rises by one to the maximum; stored as the
            // maximum, it must not move.
            AdsRun run(options);
            run.Step();
            AdsManager::Instance->CountOpenGame(stored);
        }
        AdsRun run(options);
        run.Step();
        EXPECT_EQ(AdsManager::Instance->CountOpenGame(), std::numeric_limits<std::int32_t>::max()) << stored;
    }
}

}  // namespace
