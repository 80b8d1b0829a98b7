#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/services/device_services.h"
#include "platform/services/device_settings.h"
#include "platform/services/haptics.h"
#include "platform/services/save_store.h"
#include "platform/services/toast.h"
#include "shell/KeyES3Manager.h"
#include "kit/ToastView.h"
#include "tests/support/game_harness.h"

namespace {

using services::HapticPreset;
using test_support::GameHarness;
using test_support::GameHarnessOptions;

GameHarnessOptions ReturningPlayer() {
    GameHarnessOptions options;
    options.before_start = [](services::SaveStore& store) { store.SaveBool(KeyES3Manager::KeyTuT, true); };
    return options;
}

TEST(KitInGame, AToastGivenStraightToTheDeviceServiceShowsFromTheFirstFrame) {
    // The ad manager and the connectivity code talk to the device's toast service, not the kit.
    GameHarness game(ReturningPlayer());
    services::Devices().toast->Show("Ad not ready yet");
    game.Step();
    engine::GameObject* pill = game.Find("KitLayer/Toast");
    ASSERT_NE(pill, nullptr);
    EXPECT_TRUE(pill->ActiveInHierarchy());
    EXPECT_EQ(game.TextOf("KitLayer/Toast/Label"), "Ad not ready yet");
}

TEST(KitInGame, AKitButtonWhoseScreenPlaysNothingStillBuzzesOnce) {
    // The offline gate's button gives no feedback of its own, so the kit answers its tap with the
    // game's tap (the home buttons, which answer their own, are counted in the home screen's tests).
    GameHarnessOptions options = ReturningPlayer();
    options.offline_gate = true;
    GameHarness game(options);
    services::DesktopDeviceSettings settings;  // no settings program here: the request is logged
    services::DeviceSettings* installed = services::Devices().device_settings;
    services::Devices().device_settings = &settings;
    ASSERT_TRUE(game.WaitForObject("PanelNoInternet/Content/Card/BtnOk", 10));

    ASSERT_TRUE(game.Tap("PanelNoInternet/Content/Card/BtnOk"));
    game.Step();
    EXPECT_EQ(game.Haptics().Played(), std::vector<HapticPreset>{HapticPreset::LightImpact});
    services::Devices().device_settings = installed;
}

}  // namespace
