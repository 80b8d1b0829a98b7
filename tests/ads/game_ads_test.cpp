// The ads as a player meets them in the real game: consent at the first start, the app-open ad,
// the banner the start-up asks for, and the revenue they leave in the event table.
#include <gtest/gtest.h>

#include "ads/AdOverlays.h"
#include "ads/AdmobManager.h"
#include "ads/AdsManager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/services/save_store.h"
#include "platform/services/vendors/event_log.h"
#include "platform/services/vendors/vendor_services.h"
#include "shell/KeyES3Manager.h"
#include "tests/support/game_harness.h"

#include <string>

namespace {

using test_support::GameHarness;
using test_support::GameHarnessOptions;

TEST(GameAds, ConsentThenTheAppOpenAdThenTheBannerAndTheirRevenue) {
    GameHarnessOptions options;
    options.before_start = [](services::SaveStore& store) { store.SaveBool(KeyES3Manager::KeyTuT, true); };
    options.configure = [](ServiceOptions& service) {
        service.vendors.ads.load_latency = 0.2;
        service.vendors.ads.fill_rate = 1;
        service.vendors.ads.region = services::StandInAdSettings::Region::Eea;
        service.vendors.ads.form_answer = services::StandInAdSettings::FormAnswer::Player;
    };
    GameHarness game(options);
    ASSERT_TRUE(game.RunUntil([] { return AdOverlays::Default().ConsentFormShowing(); }, 2));
    game.Wait(3);
    EXPECT_EQ(game.GetWorld().GetTime().TimeScale(), 0.0f) << "the game waits for the player's answer";

    ASSERT_TRUE(game.Tap("AdOverlays/ConsentForm/Sheet/Consent"));
    game.Step();
    EXPECT_FALSE(AdOverlays::Default().ConsentFormShowing());
    EXPECT_EQ(game.GetWorld().GetTime().TimeScale(), 1.0f);

    // The loading bar ends with the app-open ad, which the player closes.
    ASSERT_TRUE(game.RunUntil([] { return AdOverlays::Default().FullScreenShowing(); }, 10));
    game.Wait(2.2);
    ASSERT_TRUE(game.Tap("AdOverlays/FullScreenAd/Close"));
    game.Step();
    EXPECT_FALSE(AdOverlays::Default().FullScreenShowing());

    // The start-up's banner: the collapsible one first, the mediation banner after it folds away.
    ASSERT_TRUE(game.RunUntil([] { return AdmobManager::Instance && AdmobManager::Instance->IsCollapsibleShow(); }, 10));
    ASSERT_TRUE(game.RunUntil([&game] { return game.Vendors().Mediation().ViewVisible(services::AdFormat::Banner); },
                              10));
    game.Step();
    game.Vendors().Log().Pump();
    int impressions = 0;
    for (const services::LoggedEvent& event : game.Vendors().Log().Recent(500)) {
        if (event.source == "analytics" && event.name == "ad_impression") ++impressions;
    }
    EXPECT_GE(impressions, 1);
}

}  // namespace
