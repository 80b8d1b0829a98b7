#include <gtest/gtest.h>

#include "platform/services/vendors/ad_mediation_service.h"
#include "platform/services/vendors/ad_network_service.h"
#include "platform/services/vendors/consent_service.h"
#include "tests/support/harness.h"
#include "tests/support/temp_dir.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using services::AdFormat;

// Turns each callback into a word, so that a test can compare a whole sequence and its order at
// once. Format and ad unit are dropped, which suits tests that use one ad at a time.
struct Heard final : services::MediationListener {
    std::vector<std::string> events;
    void OnSdkInitialized() override { events.push_back("init"); }
    void OnAdLoaded(AdFormat, const std::string&, const services::MediatedAdInfo&) override { events.push_back("loaded"); }
    void OnAdLoadFailed(AdFormat, const std::string&, const std::string&) override { events.push_back("failed"); }
    void OnAdDisplayed(AdFormat, const std::string&, const services::MediatedAdInfo&) override {
        events.push_back("displayed");
    }
    void OnAdDisplayFailed(AdFormat, const std::string&, const std::string&, const services::MediatedAdInfo&) override {
        events.push_back("display_failed");
    }
    void OnAdHidden(AdFormat, const std::string&, const services::MediatedAdInfo&) override { events.push_back("hidden"); }
    void OnAdRevenuePaid(AdFormat, const std::string&, const services::MediatedAdInfo& info) override {
        // Splitting on the amount lets a test that expects "paid" check the revenue as well as the
        // callback.
        events.push_back(info.revenue > 0 ? "paid" : "paid_nothing");
    }
};

// `fill` is the share of loads that succeed, and 1 fills them all. The fixed seed makes the dice
// fall the same way in every run.
services::StandInAdSettings Settings(double fill) {
    services::StandInAdSettings settings;
    settings.load_latency = 0.5;
    settings.fill_rate = fill;
    settings.seed = 3;
    return settings;
}

// Listens to `mediation` and asks it to start with `key` (none set when empty).
std::shared_ptr<Heard> Listen(services::StandInAdMediation& mediation, const std::string& key) {
    auto heard = std::make_shared<Heard>();
    // The listener goes in before the start is requested, so that "init" cannot be missed.
    mediation.SetListener(heard);
    if (!key.empty()) mediation.SetSdkKey(key);
    mediation.InitializeSdk();
    return heard;
}

TEST(StandInMediation, AnswersLaterOnceForEachLoadAndOnlyForTheLatestBanner) {
    engine::Harness harness;
    services::StandInAdMediation mediation(Settings(1));
    auto heard = Listen(mediation, "key");
    EXPECT_TRUE(heard->events.empty()) << "never inside the call";
    harness.Wait(0.6);
    ASSERT_EQ(heard->events, std::vector<std::string>{"init"});

    mediation.CreateBanner("b", services::AdViewPosition::BottomCenter);
    harness.Wait(0.2);
    // The first request is due at 0.5 s and this one, made at 0.2 s, at 0.7 s. The next wait ends
    // at 0.9 s, past both, yet a single "loaded" arrives: the newer request replaces the older.
    mediation.CreateBanner("b", services::AdViewPosition::BottomCenter);  // a retry while the first loads
    harness.Wait(0.7);
    EXPECT_EQ(heard->events, (std::vector<std::string>{"init", "loaded"}));
    mediation.ShowBanner("b");
    harness.Step();
    EXPECT_EQ(heard->events.back(), "paid") << "an impression pays once it is on screen";
    // Hiding and showing again brings back the same content. Without the once-per-content rule
    // this would count a second payment.
    mediation.HideBanner("b");
    mediation.ShowBanner("b");
    harness.Step();
    EXPECT_EQ(std::count(heard->events.begin(), heard->events.end(), "paid"), 1) << "the same content pays once";
}

TEST(StandInMediation, AShownAdIsUsedUpAndASecondShowFails) {
    engine::Harness harness;
    services::StandInAdMediation mediation(Settings(1));
    auto heard = Listen(mediation, "key");
    harness.Wait(0.6);
    mediation.LoadInterstitial("i");
    harness.Wait(0.6);
    ASSERT_TRUE(mediation.IsInterstitialReady("i"));
    // Drops "init" and "loaded", so that the comparison below holds just what the two shows
    // caused.
    heard->events.clear();
    mediation.ShowInterstitial("i", "");
    // The ad is spent inside the call, before any frame. That is why the second show in the same
    // frame finds nothing and ends in "display_failed".
    EXPECT_FALSE(mediation.IsInterstitialReady("i"));
    mediation.ShowInterstitial("i", "");
    harness.Step();
    EXPECT_EQ(heard->events, (std::vector<std::string>{"displayed", "paid", "display_failed"}));
    // The ad stays up until it is closed here. The "hidden" report follows on the next frame.
    mediation.CloseShownAd();
    harness.Step();
    EXPECT_EQ(heard->events.back(), "hidden");
}

TEST(StandInMediation, WithoutAKeyTheServiceNeverStarts) {
    engine::Harness harness;
    services::StandInAdMediation mediation(Settings(1));
    auto heard = Listen(mediation, "");
    // Twice the latency, so an answer would have come by now if one were on its way.
    harness.Wait(1);
    EXPECT_FALSE(mediation.IsInitialized());
    EXPECT_TRUE(heard->events.empty());
}

TEST(StandInNetwork, AnAppOpenAdShowsOnceAndNotOverAnotherAd) {
    engine::Harness harness;
    services::StandInAdNetwork network(Settings(1));
    network.Initialize(nullptr);
    harness.Wait(0.6);
    std::vector<std::shared_ptr<services::NetworkFullScreenAd>> ads;
    for (int i = 0; i < 2; ++i) {
        // Two ads are loaded for the same unit, and each load hands over an object of its own.
        network.LoadAd(services::NetworkAdKind::AppOpen, "u", {},
                       [&ads](std::shared_ptr<services::NetworkFullScreenAd> ad, std::optional<std::string>) {
                           ads.push_back(std::move(ad));
                       });
    }
    harness.Wait(0.6);
    ASSERT_EQ(ads.size(), 2u);
    std::vector<std::string> failures;
    int closed = 0;
    // Handlers go on both ads before either is shown, so no report is lost.
    for (auto& ad : ads) {
        ad->OnAdFullScreenContentFailed = [&failures](const std::string& error) { failures.push_back(error); };
        ad->OnAdFullScreenContentClosed = [&closed] { ++closed; };
    }
    ads[0]->Show();
    EXPECT_FALSE(ads[0]->CanShowAd());
    // Shown while the first is still up, so it gets a failure and does not open. The single close
    // counted below therefore belongs to the first ad.
    ads[1]->Show();
    harness.Step();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0], "Another ad is on screen.");
    network.CloseShownAd();
    harness.Step();
    EXPECT_EQ(closed, 1);
    // An ad that has been destroyed can no longer be shown, whether or not it was on screen
    // before.
    ads[1]->Destroy();
    EXPECT_FALSE(ads[1]->CanShowAd());
}

// Each service built on the folder plays one launch of the game, and the inner blocks end one
// launch before the next begins.
TEST(StandInConsent, TheRegionDecidesAndTheAnswerIsKeptForTheNextRun) {
    engine::Harness harness;
    test_support::TempDir dir("stand-in-consent");
    services::StandInAdSettings settings = Settings(1);
    {
        services::StandInConsentService consent(settings, dir.path());
        EXPECT_FALSE(consent.CanRequestAds());
        bool updated = false;
        // Becomes true only if the callback came and carried no error, so one flag checks both.
        consent.Update({}, [&updated](std::optional<std::string> error) { updated = !error; });
        harness.Wait(0.6);
        ASSERT_TRUE(updated);
        EXPECT_EQ(consent.Status(), services::ConsentStatus::Required);
        EXPECT_EQ(consent.PrivacyOptionsRequirement(), services::PrivacyOptionsRequirementStatus::Required);
        bool answered = false;
        consent.LoadAndShowConsentFormIfRequired([&answered](std::optional<std::string>) { answered = true; });
        // The answer is given at once, but the callback is checked after a frame has run.
        consent.AnswerForm(services::ConsentChoice::Accept);
        harness.Step();
        EXPECT_TRUE(answered);
        EXPECT_TRUE(consent.CanRequestAds());
    }
    {
        services::StandInConsentService consent(settings, dir.path());
        EXPECT_TRUE(consent.CanRequestAds()) << "the last run's answer holds from the start";
        consent.Reset();
        EXPECT_FALSE(consent.CanRequestAds());
    }
    // A new service on the same folder shows that the reset removed the stored answer too, and not
    // just the one in memory.
    services::StandInConsentService after_reset(settings, dir.path());
    EXPECT_FALSE(after_reset.CanRequestAds());

    settings.region = services::StandInAdSettings::Region::Other;
    services::StandInConsentService elsewhere(settings, dir.path());
    elsewhere.Update({}, nullptr);
    harness.Wait(0.6);
    EXPECT_EQ(elsewhere.Status(), services::ConsentStatus::NotRequired);
    // No form was answered here. Outside the region the update alone is enough to allow ads.
    EXPECT_TRUE(elsewhere.CanRequestAds());
}

}  // namespace
