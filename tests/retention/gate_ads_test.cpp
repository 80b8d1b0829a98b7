// The gate and the ads: what goes while the game waits offline and what comes back with the
// connection, on the real ads manager and the stand-in ad networks.

#include "ads/AdmobManager.h"
#include "ads/AdsManager.h"
#include "platform/services/device_services.h"
#include "platform/services/reachability.h"
#include "platform/services/vendors/ad_mediation_service.h"
#include "platform/services/vendors/vendor_services.h"
#include "shell/SceneIndex.h"
#include "tests/support/game_harness.h"

#include <gtest/gtest.h>

namespace {

using services::AdFormat;
using services::NetworkReachability;

TEST(GateAndAds, OfflineHidesTheMrecAndOnlineRequestsAdsAgainAndBringsTheMrecAndBannerBack) {
    test_support::GameHarnessOptions options;
    options.offline_gate = true;
    options.configure = [](ServiceOptions& service_options) {
        service_options.network = NetworkReachability::ReachableViaLocalAreaNetwork;
        service_options.vendors.ads.fill_rate = 1;
    };
    test_support::GameHarness game(options);
    game.GetWorld().LoadSceneAsync(kAlchemySceneIndex);
    ASSERT_TRUE(game.WaitForScene(kAlchemySceneIndex));
    ASSERT_NE(AdsManager::Instance, nullptr);
    services::StandInAdMediation& mediation = game.Vendors().Mediation();
    AdsManager::Instance->ShowMRec();
    ASSERT_TRUE(game.RunUntil([&] { return mediation.ViewVisible(AdFormat::Mrec); }, 5));

    // SetOverride is called through the concrete class, so the test stops here if the device table
    // holds another implementation.
    auto* reachability = dynamic_cast<services::InterfaceReachability*>(services::Devices().reachability);
    ASSERT_NE(reachability, nullptr);
    reachability->SetOverride(NetworkReachability::NotReachable);
    game.Wait(0.2);
    EXPECT_FALSE(mediation.ViewVisible(AdFormat::Mrec)) << "nothing of the ads shows over the gate";
    EXPECT_TRUE(AdsManager::Instance->IsMrecShow()) << "but it is still meant to come back";

    // A ready interstitial is kept; the rewarded ad is asked for again.
    const int rewarded_loads = mediation.LoadRequests(AdFormat::Rewarded);
    // The load count was read while still offline, so the strict comparison below counts only
    // requests made after the connection returned.
    reachability->SetOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    game.Step();
    EXPECT_GT(mediation.LoadRequests(AdFormat::Rewarded), rewarded_loads);
    ASSERT_TRUE(game.RunUntil([&] { return mediation.ViewVisible(AdFormat::Mrec); }, 5));
    // Without an AdmobManager this is false, and the mediation banner must then become visible.
    // The value is read once, before the polling starts.
    const bool collapsible = AdmobManager::Instance && AdmobManager::Instance->IsCollapsibleShow();
    EXPECT_TRUE(game.RunUntil([&] { return mediation.ViewVisible(AdFormat::Banner) != collapsible; }, 5))
        << "the mediation banner shows unless the collapsible one does";
}

}  // namespace
