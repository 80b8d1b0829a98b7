// No ad under a finger: through real pointer events, a press meant for the game never becomes an ad
// click, whether the ad came during the press, just before it, or grew over the spot.
#include <gtest/gtest.h>

#include "ads/AdOverlays.h"
#include "ads/AdmobManager.h"
#include "ads/AdsManager.h"
#include "analytics/RemoteConfigControl.h"
#include "kit/LookKit.h"
#include "kit/PopupPanel.h"
#include "kit/Theme.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/ui_system.h"
#include "platform/services/sqlite_save_store.h"
#include "shell/KeyES3Manager.h"
#include "tests/ads/ads_test_support.h"
#include "tests/support/ui_builder.h"

#include <functional>
#include <string>

namespace {

using ads_test::AdsRun;
using ads_test::RunOptions;

RunOptions OnScreen() {
    RunOptions options;
    options.screen = true;
    options.overlays = true;
    return options;
}

// The lower 720 units of a game screen (engine rects run up from the bottom), where the banner strip lies and the collapsible one grows: one
// button that counts the taps reaching it.
struct GameBelow {
    int taps = 0;
    explicit GameBelow() {
        engine::GameObject* canvas = engine::MakeCanvas("Game");
        engine::GameObject* object = engine::MakeImageBox(canvas, "Low", {0, 0, 1080, 720}, engine::Color::Hex(0x7EE0C3));
        object->AddComponent<engine::Button>()->OnClick().AddListener([this] { ++taps; });
    }
};

// A canvas point (y down from the top) on the 540 x 960 screen (y up).
engine::Vec2 Screen(float x, float y_top) {
    return {x / 2, (theme::kCanvasHeight - y_top) / 2};
}

void Press(AdsRun& run, engine::Vec2 at) {
    run.Engine().Ui().QueuePointerDown(at, engine::PointerSource::Touch);
    run.Step(0.05);
}

void Release(AdsRun& run, engine::Vec2 at) {
    run.Engine().Ui().QueuePointerUp(at, engine::PointerSource::Touch);
    run.Step(0.05);
}

void TapAt(AdsRun& run, engine::Vec2 at) {
    Press(run, at);
    Release(run, at);
}

bool AdClickLogged(const AdsRun& run) {
    return run.log.Contains("was clicked") || run.log.Contains("the player tapped");
}

// Ways an ad comes onto the screen, each with a spot it covers (canvas units, y down).
struct Arrival {
    const char* name;
    std::function<void(AdsRun&)> show;
    std::function<bool()> on_screen;
    float x;
    float y;
    bool full_screen;
};

engine::GameObject* FindPiece(const std::string& path) {
    engine::GameObject* root = AdOverlays::Default().Root();
    return root ? root->Find(path) : nullptr;
}

std::vector<Arrival> Arrivals() {
    return {
        {"mediation_banner",
         [](AdsRun&) {
             RemoteConfigControl::Instance->collapsible_ad_on_off = false;
             AdmobManager::Instance->ShowBanner();
         },
         [] { return FindPiece("MediationBanner") != nullptr; }, 300, 1850, false},
        {"collapsible_banner", [](AdsRun&) { AdmobManager::Instance->ShowBanner(); },
         [] { return FindPiece("NetworkBanner") != nullptr; }, 300, 1850, false},
        {"mrec", [](AdsRun&) { AdsManager::Instance->ShowMRec(); },
         [] { return FindPiece("Mrec") != nullptr; }, 540, 1500, false},
        {"interstitial",
         [](AdsRun&) { AdsManager::Instance->ShowInterstitial([] {}, "", GameType::Little, false); },
         [] { return FindPiece("FullScreenAd") != nullptr; }, 540, 1500, true},
    };
}

// A press that began on the game before the ad was asked for: the ad waits for the release, the
// press stays the game's tap, and the ad comes after it.
TEST(AdTouchGuard, AnAdAskedForDuringAPressWaitsForTheReleaseAndThePressStaysTheGames) {
    for (const Arrival& arrival : Arrivals()) {
        SCOPED_TRACE(arrival.name);
        AdsRun run(OnScreen());
        GameBelow game;
        run.Wait(1.5);
        const engine::Vec2 at = Screen(arrival.x, arrival.y);
        Press(run, at);
        arrival.show(run);
        run.Wait(1);
        EXPECT_FALSE(arrival.on_screen()) << "nothing appears under a finger that is down";
        Release(run, at);
        EXPECT_EQ(game.taps, 1) << "the press is the game's";
        run.Step(0.05);
        EXPECT_TRUE(arrival.on_screen()) << "it comes once the finger lifts";
        EXPECT_FALSE(AdClickLogged(run));
    }
}

// A tap begun within half a second of the ad appearing goes to the game (banners, MREC) or nowhere
// (a full-screen ad), never to the ad; a tap after that is the ad's, as before.
TEST(AdTouchGuard, ATapJustAfterAnAdAppearsIsNeverAnAdClick) {
    for (const Arrival& arrival : Arrivals()) {
        SCOPED_TRACE(arrival.name);
        AdsRun run(OnScreen());
        GameBelow game;
        run.Wait(1.5);
        arrival.show(run);
        ASSERT_TRUE(run.Engine().GetWorld().GetTime().UnscaledTime() > 0);
        run.Step(0.05);
        ASSERT_TRUE(arrival.on_screen());
        const engine::Vec2 at = Screen(arrival.x, arrival.y);
        run.Step(0.2);
        TapAt(run, at);
        EXPECT_FALSE(AdClickLogged(run)) << "inside the first half second";
        EXPECT_EQ(game.taps, arrival.full_screen ? 0 : 1) << "a banner lets it through to the game";

        run.Wait(0.5);
        TapAt(run, at);
        EXPECT_TRUE(AdClickLogged(run)) << "later taps on the ad are the player's choice";
        EXPECT_EQ(game.taps, arrival.full_screen ? 0 : 1);
    }
}

// A press begun while the ad lets touches through stays the game's even when it is held past the
// half second: the release does not land on the ad instead.
TEST(AdTouchGuard, APressBegunInsideTheHalfSecondStaysTheGamesWhenHeldLonger) {
    for (const Arrival& arrival : Arrivals()) {
        if (arrival.full_screen) continue;
        SCOPED_TRACE(arrival.name);
        AdsRun run(OnScreen());
        GameBelow game;
        run.Wait(1.5);
        arrival.show(run);
        run.Step(0.05);
        ASSERT_TRUE(arrival.on_screen());
        const engine::Vec2 at = Screen(arrival.x, arrival.y);
        Press(run, at);
        run.Wait(1.2);
        Release(run, at);
        EXPECT_EQ(game.taps, 1);
        EXPECT_FALSE(AdClickLogged(run));
    }
}

// The collapsible banner growing over the game is a new arrival at every spot it grows over.
TEST(AdTouchGuard, ATapWhereTheCollapsibleBannerJustGrewGoesToTheGame) {
    AdsRun run(OnScreen());
    GameBelow game;
    run.Wait(1.5);
    AdmobManager::Instance->ShowBanner();
    for (int frame = 0; frame < 10 && !FindPiece("NetworkBanner"); ++frame) run.Step(0.02);
    engine::GameObject* banner = FindPiece("NetworkBanner");
    ASSERT_NE(banner, nullptr);
    // Above the strip, inside what the unfolded banner covers: taps while it grows, just after it
    // has grown, and a little later (each tap takes 0.1 s).
    const engine::Vec2 grown = Screen(300, 1450);
    for (int tap = 0; tap < 3; ++tap) {
        TapAt(run, grown);
        run.Step(0.15);
    }
    EXPECT_FLOAT_EQ(banner->Transform().SizeDelta().y, theme::kAdCollapsibleExpanded);
    EXPECT_EQ(game.taps, 3) << "every tap in its first half second grown reaches the game";
    EXPECT_FALSE(AdClickLogged(run));
    // The fold tab grew there too: a tap on it as it appears is no fold.
    EXPECT_TRUE(AdmobManager::Instance->IsCollapsibleShow());

    run.Wait(0.6);
    TapAt(run, grown);
    EXPECT_TRUE(run.log.Contains("Banner view was clicked."));
    EXPECT_EQ(game.taps, 3);
}

// While a popup or a tutorial is up the collapsible banner keeps to its strip, with its cycle
// running as before; it unfolds at the next quiet moment.
TEST(AdTouchGuard, TheCollapsibleBannerStaysFoldedWhileAPopupOrTheTutorialIsUp) {
    struct Case {
        const char* name;
        bool tutorial_done;
        bool popup;
    };
    for (const Case& c : {Case{"popup", true, true}, Case{"tutorial", false, false}}) {
        SCOPED_TRACE(c.name);
        RunOptions options = OnScreen();
        options.tutorial_done = c.tutorial_done;
        AdsRun run(options);
        engine::GameObject* screen = engine::MakeCanvas("Game");
        kit::PopupPanel* popup = kit::MakePopup(screen, "Popup", 800, theme::kEmoji, true);
        run.Wait(1.5);
        if (c.popup) popup->Open();
        AdmobManager::Instance->ShowBanner();
        run.Wait(2);
        engine::GameObject* banner = FindPiece("NetworkBanner");
        ASSERT_NE(banner, nullptr) << "the banner is there, as a strip";
        EXPECT_FLOAT_EQ(banner->Transform().SizeDelta().y, theme::kAdBanner);
        EXPECT_FALSE(banner->Find("Strip/Fold")->ActiveSelf());

        if (c.popup) {
            popup->Close();
        } else {
            run.Store().SaveBool(KeyES3Manager::KeyTuT, true);
        }
        run.Wait(0.5);
        EXPECT_FLOAT_EQ(banner->Transform().SizeDelta().y, theme::kAdCollapsibleExpanded) << "a quiet moment";
        EXPECT_TRUE(banner->Find("Strip/Fold")->ActiveSelf());
        EXPECT_FALSE(AdClickLogged(run));
    }
}

// A finger down also holds the unfolding back: it waits for the release.
TEST(AdTouchGuard, TheCollapsibleBannerDoesNotUnfoldUnderAFingerThatIsDown) {
    AdsRun run(OnScreen());
    GameBelow game;
    run.Wait(1.5);
    engine::GameObject* screen = engine::MakeCanvas("Over");
    kit::PopupPanel* popup = kit::MakePopup(screen, "Popup", 800, theme::kEmoji, true);
    popup->Open();
    AdmobManager::Instance->ShowBanner();
    run.Wait(1);
    const engine::Vec2 at = Screen(300, 1450);
    Press(run, at);
    popup->Close();
    run.Wait(1);
    engine::GameObject* banner = FindPiece("NetworkBanner");
    ASSERT_NE(banner, nullptr);
    EXPECT_FLOAT_EQ(banner->Transform().SizeDelta().y, theme::kAdBanner);
    Release(run, at);
    run.Wait(0.4);
    EXPECT_FLOAT_EQ(banner->Transform().SizeDelta().y, theme::kAdCollapsibleExpanded);
    EXPECT_FALSE(AdClickLogged(run));
}

}  // namespace
