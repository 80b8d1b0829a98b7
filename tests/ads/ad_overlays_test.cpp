/*
 * Plays the ad overlays as a player meets them, by taps and waits, and checks who gets each touch,
 * when callbacks come and what is drawn. Each test builds its own AdsRun from options that must be
 * complete beforehand, then asks the ad managers for an ad and moves time on with Step or Wait.
 * Results are read from the overlay objects, the vendors' state and single pixels. One table of
 * shot cases serves both the pixel test at the small frame size and the look check at the large
 * one.
 */
#include <gtest/gtest.h>

#include "ads/AdOverlays.h"
#include "ads/AdmobManager.h"
#include "ads/AdsManager.h"
#include "ads/GoogleMobileAdsController.h"
#include "analytics/RemoteConfigControl.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/button.h"
#include "platform/services/vendors/vendor_services.h"
#include "kit/Theme.h"
#include "kit/LookKit.h"
#include "kit/PopupPanel.h"
#include "tests/ads/ads_test_support.h"
#include "tests/support/look_check.h"
#include "tests/support/ui_builder.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

using ads_test::AdsRun;
using ads_test::RunOptions;

// Returns a fresh copy, so a test can change the region or the frame size for its own run without
// touching the others.
RunOptions OnScreen() {
    RunOptions options;
    options.screen = true;
    options.overlays = true;
    return options;
}

// A game screen under the overlays: one big button that counts the taps reaching it.
int* MakeGameButton(engine::GameObject*& button_object) {
    // Static, so that the listener can count without a capture and the returned pointer outlives
    // this call. It is zeroed each time because the count would otherwise carry over from an
    // earlier test.
    static int taps = 0;
    taps = 0;
    engine::GameObject* canvas = engine::MakeCanvas("Game");
    button_object = engine::MakeImageBox(canvas, "Play", {140, 700, 800, 500}, engine::Color::Hex(0x7EE0C3));
    auto* button = button_object->AddComponent<engine::Button>();
    button->OnClick().AddListener([] { ++taps; });
    return &taps;
}

// Allows each channel to be off by just under 0.02, about 5 steps of 255. Alpha is not compared.
bool Near(engine::Color a, engine::Color b) {
    return std::abs(a.r - b.r) < 0.02f && std::abs(a.g - b.g) < 0.02f && std::abs(a.b - b.b) < 0.02f;
}

TEST(AdOverlays, AFullScreenAdTakesEveryTouchUntilItClosesThenGivesThemBack) {
    AdsRun run(OnScreen());
    engine::GameObject* play = nullptr;
    int* taps = MakeGameButton(play);
    run.Wait(1.5);
    // A first tap with no ad up shows that the button works; the count staying at 1 later is then
    // the ad's doing.
    ASSERT_TRUE(run.Engine().Tap("Game/Play"));
    ASSERT_EQ(*taps, 1);

    int done = 0;
    AdsManager::Instance->ShowInterstitial([&done] { ++done; }, "", GameType::Little, false);
    ASSERT_TRUE(AdOverlays::Default().FullScreenShowing());
    run.Step();
    // Tap reports success here although the button hears nothing, so the count, not this result,
    // tells where the touch went.
    ASSERT_TRUE(run.Engine().Tap("Game/Play"));
    run.Step();
    EXPECT_EQ(*taps, 1) << "the game beneath the ad never hears the touch";
    EXPECT_TRUE(run.Vendors().Mediation().ShowingFullScreen()) << "a tap on the ad's body only counts as a click";
    EXPECT_EQ(done, 0);

    // Close is found while still inactive, and the same pointer is then used to see it appear once
    // the delay is over.
    engine::GameObject* close = run.Engine().Find("AdOverlays/FullScreenAd/Close");
    ASSERT_NE(close, nullptr);
    EXPECT_FALSE(close->ActiveSelf());
    run.Wait(5.1);
    ASSERT_TRUE(close->ActiveSelf()) << "the close button comes after its delay";
    ASSERT_TRUE(run.Engine().Tap("AdOverlays/FullScreenAd/Close"));
    run.Step();
    EXPECT_FALSE(AdOverlays::Default().FullScreenShowing());
    EXPECT_EQ(done, 1);
    ASSERT_TRUE(run.Engine().Tap("Game/Play"));
    EXPECT_EQ(*taps, 2) << "after the close the game has its touches back";
}

// Both ads add to the same counter. The final 1 therefore says three things: the ad closed early
// paid nothing, not even late, the full one paid, and closing it did not pay again.
TEST(AdOverlays, ARewardedAdClosedBeforeItsRingEmptiesForfeitsTheReward) {
    AdsRun run(OnScreen());
    run.Wait(1.5);
    int rewards = 0;
    AdsManager::Instance->ShowRewarded([&rewards] { ++rewards; }, "");
    // A rewarded ad can already be closed at this point, long before the reward is due, which is
    // what makes forfeiting possible.
    run.Wait(1.2);
    ASSERT_TRUE(run.Engine().Tap("AdOverlays/FullScreenAd/Close"));
    run.Wait(0.2);
    EXPECT_EQ(rewards, 0);
    EXPECT_FALSE(AdOverlays::Default().FullScreenShowing());

    run.Wait(1);
    AdsManager::Instance->ShowRewarded([&rewards] { ++rewards; }, "");
    run.Wait(10.2);
    EXPECT_EQ(rewards, 1) << "the reward comes when the ring empties";
    ASSERT_TRUE(run.Engine().Tap("AdOverlays/FullScreenAd/Close"));
    run.Wait(0.2);
    EXPECT_EQ(rewards, 1);
}

TEST(AdOverlays, TheConsentSheetAnswersWithThePlayersChoice) {
    RunOptions options = OnScreen();
    // The region has to be set before the run is built. With it the consent sheet comes up by
    // itself; the test never asks for it.
    options.ads.region = services::StandInAdSettings::Region::Eea;
    AdsRun run(options);
    run.Wait(0.5);
    ASSERT_TRUE(AdOverlays::Default().ConsentFormShowing());
    ASSERT_TRUE(run.Engine().Tap("AdOverlays/ConsentForm/Sheet/DoNotConsent"));
    run.Wait(0.5);
    EXPECT_FALSE(AdOverlays::Default().ConsentFormShowing());
    EXPECT_EQ(run.Vendors().Consent().StoredChoice(), "reject");
    // Refusing consent still leaves the ad network started, and started once only.
    EXPECT_EQ(run.Vendors().Network().InitializeCalls(), 1);
}

TEST(AdOverlays, TheCollapsibleBannerOpensTallAndFoldsToAStripWhenAsked) {
    AdsRun run(OnScreen());
    run.Wait(1.5);
    AdmobManager::Instance->ShowBanner();
    // Gives the banner time to grow, since its height is compared with the full expanded value.
    run.Wait(0.5);
    engine::GameObject* banner = run.Engine().Find("AdOverlays/NetworkBanner");
    ASSERT_NE(banner, nullptr);
    EXPECT_FLOAT_EQ(banner->Transform().SizeDelta().y, theme::kAdCollapsibleExpanded);
    // Its fold tab is a finger's size and lies inside the banner's own room, not over the game.
    const engine::Rect fold = run.Engine().Find("AdOverlays/NetworkBanner/Strip/Fold")->Transform().WorldRect();
    const engine::Rect room = banner->Transform().WorldRect();
    EXPECT_GE(fold.w, theme::kMinTouch);
    EXPECT_GE(fold.h, theme::kMinTouch);
    // All four edges are compared, so a tab that is large enough but sticks out on one side still
    // fails.
    EXPECT_TRUE(fold.x >= room.x && fold.y >= room.y && fold.x + fold.w <= room.x + room.w &&
                fold.y + fold.h <= room.y + room.h)
        << "the tab at y " << fold.y << " to " << fold.y + fold.h << ", the banner to " << room.y + room.h;
    // Half a second after it has grown, its fold tab takes taps.
    run.Wait(AdOverlays::kGuardSeconds);
    ASSERT_TRUE(run.Engine().Tap("AdOverlays/NetworkBanner/Strip/Fold"));
    run.Wait(0.4);
    EXPECT_FLOAT_EQ(banner->Transform().SizeDelta().y, theme::kAdBanner);
    EXPECT_TRUE(AdmobManager::Instance->IsCollapsibleShow()) << "folding is the player's; the cycle goes on";
}

TEST(AdOverlays, ABannerOrMrecArrivingLaterStaysUnderAFullScreenAd) {
    AdsRun run(OnScreen());
    run.Wait(1.5);
    // The order matters: the full-screen ad is up first, and the MREC and banner that come after
    // it must still go beneath it.
    AdsManager::Instance->ShowInterstitial([] {}, "", GameType::Little, false);
    run.Step();
    AdsManager::Instance->ShowMRec();
    // Switches to the plain banner, which has no tall opened state.
    RemoteConfigControl::Instance->collapsible_ad_on_off = false;
    AdmobManager::Instance->ShowBanner();
    run.Step();
    // Without this, an MREC that never came up would leave the backdrop visible and the pixel
    // check would pass for the wrong reason.
    ASSERT_TRUE(run.Vendors().Mediation().ViewVisible(services::AdFormat::Mrec));
    // The mrec shot case reads this same pixel and finds the ad's frame colour there when no
    // full-screen ad is up.
    const std::optional<engine::Color> mrec_spot = run.Engine().PixelAt(50, 700);
    const std::optional<engine::Color> banner_spot = run.Engine().PixelAt(5, 955);
    ASSERT_TRUE(mrec_spot && banner_spot);
    EXPECT_TRUE(Near(*mrec_spot, engine::Color::Hex(0x3A424D))) << "the interstitial's backdrop, not the MREC";
    EXPECT_TRUE(Near(*banner_spot, engine::Color::Hex(0x3A424D)));
}

// A popup that brings the MREC with it keeps its card clear of it: a short card rises above it,
// a tall one also shrinks, and the button at the card's foot still takes the tap. With the MREC
// gone the card is back in the middle at full size.
TEST(AdOverlays, APopupCardStaysAboveTheMrecSoItsButtonsTakeTaps) {
    for (const float card_height : {800.f, 1240.f}) {
        SCOPED_TRACE(card_height);
        AdsRun run(OnScreen());
        engine::GameObject* screen = engine::MakeCanvas("Game");
        kit::PopupPanel* popup = kit::MakePopup(screen, "Popup", card_height, theme::kEmoji, false);
        int okays = 0;
        // The button is placed from the card's top, so its foot stays 66 above the card's lower
        // edge at either height: on the 800 card it ends at 734.
        engine::Button* okay = kit::MakeButton(popup->Card(), "Okay",
                                               {250, card_height - 66 - theme::kButtonHeight, 400, theme::kButtonHeight},
                                               "OK", theme::kEmoji);
        okay->OnClick().AddListener([&okays] { ++okays; });
        run.Wait(1.5);

        AdsManager::Instance->ShowMRec();
        popup->Open();
        run.Wait(0.5);
        engine::GameObject* mrec = run.Engine().Find("AdOverlays/Mrec");
        ASSERT_NE(mrec, nullptr);
        const engine::Rect ad = mrec->Transform().WorldRect();
        const engine::Rect card = popup->Card()->Transform().WorldRect();
        // World rects run up from the bottom: the card's lower edge is above the ad's upper one.
        EXPECT_GT(card.y, ad.y + ad.h);
        // Rising alone is not enough: the card's top must also stay within the screen, which is
        // why the tall card has to shrink.
        EXPECT_LE(card.y + card.h, run.Engine().Find("Game")->Transform().WorldRect().h);
        ASSERT_TRUE(run.Engine().Tap("Popup/Card/Okay"));
        EXPECT_EQ(okays, 1) << "the tap reaches OK, not the ad";

        // The card is opened afresh once the MREC is gone, so scale and position are checked for a
        // new opening, not for a card already up.
        popup->Close();
        AdsManager::Instance->HideMRec();
        run.Wait(0.5);
        popup->Open();
        run.Wait(0.5);
        EXPECT_FLOAT_EQ(popup->Card()->Transform().LocalScale().x, 1);
        EXPECT_FLOAT_EQ(popup->Card()->Transform().AnchoredPosition().y, 0) << "centred again";
    }
}

// Each kind of overlay, drawn by the real renderer: the frame colour where the piece should be,
// and a picture for people to look at when MIXMERGE_AD_SHOTS names a folder.
struct ShotCase {
    // Also the test's name suffix and the picture's file name, so keep it unique and to letters,
    // digits and underscores. The two consent names are compared as text to choose the region;
    // renaming one here alone would lose its form.
    const char* name;
    // Brings up the piece and moves time on until it is ready to be looked at.
    std::function<void(AdsRun&)> show;
    int x;  // a pixel of the piece, in the 540 x 960 frame
    int y;
    engine::Color expected;
};

class OverlayShots : public ::testing::TestWithParam<ShotCase> {};

TEST_P(OverlayShots, DrawsWhereTheLookSheetSays) {
    const ShotCase& c = GetParam();
    RunOptions options = OnScreen();
    // Wrapped in std::string because == on two char pointers would compare addresses, not text.
    if (std::string(c.name) == "consent_form" || std::string(c.name) == "privacy_options")
        options.ads.region = services::StandInAdSettings::Region::Eea;
    AdsRun run(options);
    engine::GameObject* play = nullptr;
    MakeGameButton(play);
    run.Wait(1.5);
    c.show(run);
    const std::optional<engine::Color> pixel = run.Engine().PixelAt(c.x, c.y);
    // Stops here when there is no pixel, since the next line reads through the optional.
    ASSERT_TRUE(pixel.has_value());
    EXPECT_TRUE(Near(*pixel, c.expected)) << c.name << ": " << pixel->r << " " << pixel->g << " " << pixel->b;
    test_support::ExpectLookPasses(run.Engine(), c.name);
    // Without the variable no file is written; with it, a picture that cannot be saved fails the
    // test.
    if (const char* dir = std::getenv("MIXMERGE_AD_SHOTS")) {
        EXPECT_TRUE(run.Engine().Screenshot(std::string(dir) + "/" + c.name + ".png"));
    }
}

void Interstitial(AdsRun& run) {
    AdsManager::Instance->ShowInterstitial([] {}, "", GameType::Little, false);
    // Past the close delay, which the first test sees end within about 5.1 seconds, so the close
    // button is in the picture.
    run.Wait(5.2);
}

const ShotCase kShotCases[] = {
    ShotCase{"interstitial", Interstitial, 10, 85, theme::kAdFrame},
    ShotCase{"rewarded_countdown",
             [](AdsRun& run) {
                 AdsManager::Instance->ShowRewarded([] {}, "");
                 // Three seconds in, well short of the 10.2 after which the reward test expects
                 // its payment.
                 run.Wait(3);
             },
             10, 85, theme::kAdFrame},
    ShotCase{"banner",
             [](AdsRun& run) {
                 RemoteConfigControl::Instance->collapsible_ad_on_off = false;
                 AdmobManager::Instance->ShowBanner();
                 run.Step();
             },
             270, 955, theme::kAdFrame},
    ShotCase{"collapsible_expanded",
             [](AdsRun& run) {
                 AdmobManager::Instance->ShowBanner();
                 run.Wait(0.5);
             },
             5, 800, theme::kAdFrame},
    ShotCase{"mrec",
             [](AdsRun& run) {
                 AdsManager::Instance->ShowMRec();
                 run.Step();
             },
             50, 700, theme::kAdFrame},
    ShotCase{"app_open",
             [](AdsRun& run) {
                 AdsManager::Instance->ShowAOA(true);
                 run.Wait(2.2);
             },
             10, 85, theme::kAdFrame},
    ShotCase{"consent_form", [](AdsRun&) {}, 270, 900, theme::kConsentSheet},
    ShotCase{"privacy_options",
             [](AdsRun& run) {
                 // This region opens the consent form at the start. It is answered first, because
                 // the privacy sheet is checked at the same pixel and colour and the first form
                 // would pass in its place.
                 run.Vendors().Consent().AnswerForm(services::ConsentChoice::Accept);
                 run.Wait(0.2);
                 Nuvo::GoogleMobileAds::GoogleMobileAdsController::Instance->OpenPrivacyOptions();
                 run.Step();
             },
             270, 900, theme::kConsentSheet},
    ShotCase{"fake_interstitial",
             [](AdsRun& run) {
                 AdsManager& ads = *AdsManager::Instance;
                 ads.ShowInterstitial([] {}, "", GameType::Little, true);
                 // The fill rate drops to 0 while the first ad is still up, so that no network ad
                 // is there for the second request and the fake one takes its place.
                 run.Vendors().Mediation().SetFillRate(0);
                 run.Vendors().Mediation().CloseShownAd();
                 run.Wait(1);
                 ads.ShowInterstitial([] {}, "", GameType::Little, true);
                 run.Wait(5.2);
             },
             20, 400, engine::Color::Hex(0x3A424D)}
};

INSTANTIATE_TEST_SUITE_P(
    Kinds, OverlayShots, ::testing::ValuesIn(kShotCases),
    [](const ::testing::TestParamInfo<ShotCase>& param) { return std::string(param.param.name); });

// The same overlays at the large phone size, held to the look sheet.
TEST(AdOverlays, EveryKindPassesTheLookCheckAtTheLargePhoneSize) {
    // Every case gets a new run, so no overlay is left over from the one before. The table's
    // pixels belong to the 540 x 960 frame and are not read at this size.
    for (const ShotCase& c : kShotCases) {
        RunOptions options = OnScreen();
        options.width = 1080;
        options.height = 1920;
        if (std::string(c.name) == "consent_form" || std::string(c.name) == "privacy_options")
            options.ads.region = services::StandInAdSettings::Region::Eea;
        AdsRun run(options);
        engine::GameObject* play = nullptr;
        MakeGameButton(play);
        run.Wait(1.5);
        c.show(run);
        // The label carries the case's name, which tells the failures of this one looping test
        // apart.
        test_support::ExpectLookPasses(run.Engine(), std::string(c.name) + " at 1080 x 1920");
    }
}

}  // namespace
