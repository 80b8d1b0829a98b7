// The connectivity gate: when it comes up, what it holds still, and how it lifts.

#include "retention/PanelNoInternet.h"
#include "retention/PanelNoInternetView.h"

#include "analytics/RemoteConfigControl.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/world.h"
#include "platform/services/device_services.h"
#include "platform/services/device_settings.h"
#include "platform/services/reachability.h"
#include "platform/services/toast.h"
#include "kit/Theme.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using services::NetworkReachability;

// Another part of the game that sets the clock going every frame (as a tween or a popup might).
class ClockStarter : public engine::Behaviour<ClockStarter> {
  protected:
    // Setting the scale in both phases puts a write late in the frame too, so a gate that zeroed
    // the clock only once, on coming up, would lose to it.
    void Update() override { GetWorld().GetTime().SetTimeScale(1); }
    void LateUpdate() override { GetWorld().GetTime().SetTimeScale(1); }
};

// Each test starts online with the gate down and one frame already run. Going offline is then a
// change the gate has to notice, not the state it was created in.
class PanelNoInternetTest : public testing::Test {
  protected:
    PanelNoInternetTest() {
        // The device services are shared by the whole process, so they are emptied first and then
        // pointed at this fixture's own members, before the gate exists and runs its first frame.
        services::Devices() = {};
        services::Devices().reachability = &reachability;
        services::Devices().device_settings = &device_settings;
        // The override keeps the outcome independent of the network of the machine running the
        // tests.
        reachability.SetOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
        remote = engine::GameObject::Create("Remote")->AddComponent<RemoteConfigControl>();
        gate = AddPanelNoInternet(theme::kAlchemy);
        harness.Step();
    }
    // The destructor body runs before the members are destroyed, so the shared pointers are
    // cleared while what they point at still exists. The harness is declared first and therefore
    // goes last, after both services.
    ~PanelNoInternetTest() override { services::Devices() = {}; }

    // The flag and the visible content must agree: either one alone does not count as up.
    bool Up() const { return gate->isShow && gate->_content.Get()->ActiveSelf(); }
    engine::Time& Clock() { return harness.GetWorld().GetTime(); }
    // Game seconds that pass over `frames` frames of 0.1 s.
    double GameSecondsOver(int frames) {
        // Measured as a difference, so frames already stepped do not matter: five frames at scale
        // 1 give 0.5, and at scale 0 they give 0.
        const double before = Clock().GameTime();
        for (int i = 0; i < frames; ++i) harness.Step(0.1);
        return Clock().GameTime() - before;
    }

    engine::Harness harness;
    services::InterfaceReachability reachability;
    // The command `true` exits at once with success, so it stands for a settings screen that
    // opened.
    services::DesktopDeviceSettings device_settings{{"true"}, {}};
    RemoteConfigControl* remote = nullptr;
    PanelNoInternet* gate = nullptr;
};

TEST_F(PanelNoInternetTest, WithTheRemoteSwitchOffGoingOfflineShowsNothing) {
    remote->offline_play_on_off = false;
    reachability.SetOverride(NetworkReachability::NotReachable);
    EXPECT_NEAR(GameSecondsOver(5), 0.5, 1e-9);
    EXPECT_FALSE(Up());
    // Up() is already false when just one of its two conditions fails, so the content is checked
    // by itself.
    EXPECT_FALSE(gate->_content.Get()->ActiveSelf());
}

TEST_F(PanelNoInternetTest, OfflineTheGateHoldsTheClockEvenAgainstOtherCodeAndItsButtonOpensTheSettings) {
    // The competing component sits on the remote config's object, apart from the gate's own.
    harness.GetWorld().FindObjectOfType<RemoteConfigControl>()->Owner().AddComponent<ClockStarter>();
    reachability.SetOverride(NetworkReachability::NotReachable);
    harness.Step(0.1);
    ASSERT_TRUE(Up());
    EXPECT_EQ(Clock().TimeScale(), 0);
    EXPECT_EQ(GameSecondsOver(10), 0) << "the game clock stands still while the gate is up";

    ASSERT_TRUE(harness.Tap("PanelNoInternet/Content/Card/BtnOk"));
    EXPECT_EQ(device_settings.WifiOpened(), 1);
    EXPECT_TRUE(Up()) << "the gate stays until the connection is back";
}

TEST_F(PanelNoInternetTest, WhenNoSettingsScreenOpensAToastSaysWhereToGo) {
    services::InGameToast toast;
    services::Devices().toast = &toast;
    // A program that cannot be started stands for a desktop without one, or a device that refused.
    services::DesktopDeviceSettings missing{{"/nonexistent/mixmerge-network-settings"}, {}};
    services::Devices().device_settings = &missing;
    reachability.SetOverride(NetworkReachability::NotReachable);
    harness.Step(0.1);
    ASSERT_TRUE(Up());
    ASSERT_TRUE(harness.Tap("PanelNoInternet/Content/Card/BtnOk"));
    // The attempt is counted even though the program could not be started.
    EXPECT_EQ(missing.WifiOpened(), 1);
    EXPECT_EQ(toast.Visible(), std::vector<std::string>{PanelNoInternet::kOpenSettingsYourself});

    // A settings screen that opens needs no toast.
    services::InGameToast quiet;
    // A fresh toast keeps the message from the first press out of this check.
    services::Devices().toast = &quiet;
    services::Devices().device_settings = &device_settings;
    ASSERT_TRUE(harness.Tap("PanelNoInternet/Content/Card/BtnOk"));
    EXPECT_TRUE(quiet.Visible().empty());
    EXPECT_TRUE(Up());
}

TEST_F(PanelNoInternetTest, BackOnlineLiftsTheGateWithinAFrameAndTheClockRunsAtNormalSpeed) {
    for (NetworkReachability back : {NetworkReachability::ReachableViaCarrierDataNetwork,
                                     NetworkReachability::ReachableViaLocalAreaNetwork}) {
        // A gate that restored the scale it found would come back to 0 here; the test expects 1.
        Clock().SetTimeScale(0);  // paused for something else before the connection dropped
        reachability.SetOverride(NetworkReachability::NotReachable);
        harness.Step(0.1);
        ASSERT_TRUE(Up());
        reachability.SetOverride(back);
        harness.Step(0.1);
        EXPECT_FALSE(Up());
        EXPECT_EQ(Clock().TimeScale(), 1);
        EXPECT_NEAR(GameSecondsOver(3), 0.3, 1e-9);
    }
}

TEST_F(PanelNoInternetTest, AGateLeftWhileUpDoesNotFreezeWhatComesNext) {
    reachability.SetOverride(NetworkReachability::NotReachable);
    harness.Step(0.1);
    ASSERT_TRUE(Up());
    // The connection is still down, so the clock can only restart because the gate went away. The
    // gate pointer must not be used after this.
    engine::Destroy(&gate->Owner());
    harness.Step(0.1);
    EXPECT_EQ(Clock().TimeScale(), 1);
    EXPECT_NEAR(GameSecondsOver(2), 0.2, 1e-9);
}

}  // namespace
