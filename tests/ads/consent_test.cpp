/*
 * Tests how the consent flow freezes the game, starts the ads and drives the privacy buttons. Most
 * tests build an AdsRun with chosen region, form answer and delays, step it through time, then
 * read the time scale, the vendors' counters and the log. A restart is played by two runs, one
 * after the other, on the same data dir. Stored answers are also tested by writing consent.json
 * before the consent service is built, once without an engine at all. The button tests place their
 * own canvas in the run and compare button state before and after the consent information arrives.
 */
#include <gtest/gtest.h>

#include "ads/ButtonPrivacyOption.h"
#include "ads/GoogleMobileAdsConsentController.h"
#include "ads/GoogleMobileAdsController.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/engine/ui/button.h"
#include "platform/services/vendors/consent_service.h"
#include "platform/services/vendors/vendor_services.h"
#include "tests/ads/ads_test_support.h"
#include "tests/support/temp_dir.h"
#include "tests/support/ui_builder.h"

#include <filesystem>
#include <fstream>

namespace {

using ads_test::AdsRun;
using ads_test::RunOptions;
using Nuvo::GoogleMobileAds::AddPrivacyOptionsButton;
using Nuvo::GoogleMobileAds::ButtonPrivacyOption;
using Nuvo::GoogleMobileAds::ButtonPrivacyOptionChecker;
using Nuvo::GoogleMobileAds::GoogleMobileAdsConsentController;
using Nuvo::GoogleMobileAds::GoogleMobileAdsController;
using services::StandInAdSettings;

// The two delays are both doubles and easy to swap: form_delay is how long the form stays open
// before its scripted answer, while latency also holds back the consent refresh and the ads'
// initialisation. Everything else keeps the Quick defaults, such as a fill rate of 1.
RunOptions InTheEea(StandInAdSettings::FormAnswer answer, double form_delay, double latency) {
    RunOptions options;
    options.ads.region = StandInAdSettings::Region::Eea;
    options.ads.form_answer = answer;
    options.ads.form_delay = form_delay;
    options.ads.load_latency = latency;
    return options;
}

float TimeScale(AdsRun& run) {
    return run.World().GetTime().TimeScale();
}

TEST(Consent, StoredConsentUnfreezesAtOnceAndInitialisesTheAdsOnce) {
    // Declared outside the inner block so the directory outlives both runs. The block ends the
    // first run, closing its files, before the second opens them.
    test_support::TempDir dir("consent");
    {
        RunOptions first = InTheEea(StandInAdSettings::FormAnswer::Accept, 0, 0);
        first.data_dir = dir.path();
        AdsRun run(first);
        run.Wait(0.5);
        ASSERT_EQ(run.Vendors().Consent().StoredChoice(), "accept");
        ASSERT_EQ(run.Vendors().Consent().FormsShown(), 1);
    }
    // The next launch: the consent server is slow to answer the refresh.
    RunOptions second = InTheEea(StandInAdSettings::FormAnswer::Player, 0, 5);
    // With the Player answer nobody closes a form here, so a form shown by mistake would stay open
    // and be counted by FormsShown.
    second.data_dir = dir.path();
    AdsRun run(second);
    run.Step();
    EXPECT_EQ(TimeScale(run), 1.0f) << "no freeze with consent from an earlier run";
    EXPECT_EQ(run.Vendors().Network().InitializeCalls(), 1) << "ads start before the refresh answers";
    // An engaged false, not an empty optional: initialisation has been requested but is still
    // waiting out the 5 s latency. It turns true within the 6 s wait below.
    EXPECT_EQ(GoogleMobileAdsController::_isInitialized, std::optional<bool>(false));
    run.Wait(6);
    EXPECT_TRUE(run.log.Contains("Consent status: Obtained"));
    EXPECT_EQ(run.Vendors().Network().InitializeCalls(), 1) << "the refresh's completion does not start them twice";
    EXPECT_EQ(run.Vendors().Consent().FormsShown(), 0);
    EXPECT_EQ(GoogleMobileAdsController::_isInitialized, std::optional<bool>(true));
}

// The player takes 40 s over the form: the game comes back after 30 s of real time, the ads
// only when the form closes.
TEST(Consent, ASlowFormUnfreezesAtThirtySecondsAndStartsTheAdsWhenItCloses) {
    // Checkpoints in real time: 0.5 s form open, 29.8 s still frozen, 30.2 s running again, 40.7 s
    // form closed. The form opens somewhere in the first 0.5 s, so its 40 s end by 40.5 s at the
    // latest.
    AdsRun run(InTheEea(StandInAdSettings::FormAnswer::Accept, 40, 0));
    run.Wait(0.5);
    ASSERT_TRUE(run.Vendors().Consent().FormOpen());
    run.Wait(29.3);
    EXPECT_EQ(TimeScale(run), 0.0f);
    // A time scale of 0 stops game time, so the 30 s limit can only be measured in real time. The
    // 0.05 tolerance allows for one frame before the freeze takes hold.
    EXPECT_NEAR(run.GameClock(), 0, 0.05) << "the game clock stands still while frozen";
    run.Wait(0.4);
    EXPECT_EQ(TimeScale(run), 1.0f);
    EXPECT_TRUE(run.Vendors().Consent().FormOpen());
    EXPECT_EQ(run.Vendors().Network().InitializeCalls(), 0);
    run.Wait(10.5);
    EXPECT_FALSE(run.Vendors().Consent().FormOpen());
    EXPECT_EQ(run.Vendors().Network().InitializeCalls(), 1);
    EXPECT_TRUE(run.Vendors().Mediation().IsInitialized());
}

TEST(Consent, ADeclinedFormStillStartsTheAds) {
    // The answer comes after 1 s and the check after 2 s, far below the 30 s limit, so it is the
    // refusal itself that ends the freeze.
    AdsRun run(InTheEea(StandInAdSettings::FormAnswer::Decline, 1, 0));
    run.Wait(2);
    EXPECT_EQ(run.Vendors().Consent().StoredChoice(), "reject");
    EXPECT_EQ(run.Vendors().Network().InitializeCalls(), 1);
    EXPECT_EQ(TimeScale(run), 1.0f);
}

TEST(Consent, AConsentServerThatNeverAnswersUnfreezesAndStartsNothing) {
    AdsRun run(InTheEea(StandInAdSettings::FormAnswer::Never, 0, 0));
    // Checked on both sides of the limit, at 29.5 s and 30.5 s. The further 30 s show that ending
    // the freeze does not start the ads later on either.
    run.Wait(29.5);
    EXPECT_EQ(TimeScale(run), 0.0f);
    run.Wait(1);
    EXPECT_EQ(TimeScale(run), 1.0f);
    run.Wait(30);
    EXPECT_EQ(run.Vendors().Network().InitializeCalls(), 0);
    EXPECT_FALSE(run.Vendors().Mediation().IsInitialized());
}

TEST(Consent, NoAdsAsksNoConsentAndFillsNothing) {
    // The region and the Player answer would normally bring up a form that stays open and keeps
    // the game frozen. A time scale of 1 after 2 s therefore shows that none was asked for.
    RunOptions options = InTheEea(StandInAdSettings::FormAnswer::Player, 0, 0);
    options.ads.enabled = false;
    AdsRun run(options);
    run.Wait(2);
    EXPECT_EQ(run.Vendors().Consent().FormsShown(), 0);
    EXPECT_EQ(TimeScale(run), 1.0f);
    EXPECT_TRUE(run.Vendors().Mediation().IsInitialized());
    // Disabled ads still initialise and send load requests; what changes is that no request is
    // filled.
    EXPECT_GT(run.Vendors().Mediation().LoadRequests(services::AdFormat::Interstitial), 0);
    EXPECT_FALSE(run.Vendors().Mediation().IsInterstitialReady("000000000000001e"));
    EXPECT_FALSE(run.Vendors().Network().ShowingFullScreen());
}

TEST(Consent, ADamagedStoredAnswerIsAskedAgain) {
    test_support::TempDir dir("consent-damaged");
    std::filesystem::create_directories(dir.path());
    // The JSON breaks off inside a string. The temporary stream closes at the end of this
    // statement, so the text is on disk before the run reads it.
    std::ofstream(dir.path() / "consent.json") << "{\"status\": \"obtai";
    RunOptions options = InTheEea(StandInAdSettings::FormAnswer::Player, 0, 0);
    options.data_dir = dir.path();
    AdsRun run(options);
    // Checked before any frame: the broken file must not count as consent even at start-up.
    EXPECT_FALSE(run.Vendors().Consent().CanRequestAds());
    run.Wait(0.5);
    EXPECT_TRUE(run.Vendors().Consent().FormOpen());
    EXPECT_TRUE(run.log.ContainsError("consent.json is damaged"));
}

// A member of another type in the stored answer used to end the game at start (an uncaught
// type error); now that member counts as not stored, and the others are still read.
TEST(Consent, AStoredAnswerWithMembersOfAnotherTypeKeepsWhatIsReadable) {
    using services::ConsentStatus;
    // One stored file, the status it must read as, and a part of the error text it must log.
    struct Case {
        const char* file;
        ConsentStatus read;
        const char* logged;  // nullptr: nothing is damaged
    };
    // "obtained" only holds together with a readable choice, so a choice of the wrong type drops
    // it to Unknown, whereas "not_required" stands without one. A null status counts as absent
    // rather than damaged and logs nothing.
    const Case cases[] = {
        {R"({"status": 1})", ConsentStatus::Unknown, "status is number, not text"},
        {R"({"status": null})", ConsentStatus::Unknown, nullptr},
        {R"({"status": ["obtained"], "choice": "accept"})", ConsentStatus::Unknown, "status is array"},
        {R"({"status": "obtained", "choice": [1, 2]})", ConsentStatus::Unknown, "choice is array, not text"},
        {R"({"status": "obtained", "choice": {"a": 1}})", ConsentStatus::Unknown, "choice is object"},
        {R"({"status": "not_required", "choice": 7})", ConsentStatus::NotRequired, "choice is number"},
        {R"({"status": "obtained", "choice": true})", ConsentStatus::Unknown, "choice is boolean"},
        {R"({"status": "obtained", "choice": "accept"})", ConsentStatus::Obtained, nullptr},
    };
    test_support::TempDir dir("consent-types");
    std::filesystem::create_directories(dir.path());
    for (const Case& c : cases) {
        std::ofstream(dir.path() / "consent.json", std::ios::trunc) << c.file;
        // A fresh capture for each case keeps errors of earlier cases out, and it must exist
        // before the service, whose constructor reads the file and logs.
        engine::LogCapture log;
        services::StandInConsentService consent(StandInAdSettings{}, dir.path());
        EXPECT_EQ(consent.Status(), c.read) << c.file;
        if (c.logged != nullptr) {
            EXPECT_TRUE(log.ContainsError(c.logged)) << c.file;
        } else {
            EXPECT_FALSE(log.ContainsError("consent")) << c.file;
        }
    }
}

// Counts the checker's on and off notices. The callbacks hold a reference to this struct, so it
// must stay in place for as long as the checker can raise them.
struct PrivacyButton {
    engine::GameObject* button = nullptr;
    ButtonPrivacyOptionChecker* checker = nullptr;
    int on = 0;
    int off = 0;
};

void MakePrivacyButton(engine::GameObject* canvas, const std::string& name, PrivacyButton& out) {
    out.button = engine::MakeImageBox(canvas, name, {100, 100, 200, 200});
    out.button->AddComponent<engine::Button>();
    auto* option = out.button->AddComponent<ButtonPrivacyOption>();
    // The checker sits on an object of its own, not on the button: hiding the button would
    // otherwise disable the checker, and a disabled one does not hear when to show it again.
    engine::GameObject* holder = engine::MakeBox(canvas, name + "Checker", {0, 0, 10, 10});
    // Wired as a scene is: every reference set before anything wakes.
    holder->SetActive(false);
    out.checker = holder->AddComponent<ButtonPrivacyOptionChecker>();
    out.checker->_buttonPrivacyOption = option;
    out.checker->_onButtonStatusOn.push_back([&out] { ++out.on; });
    out.checker->_onButtonStatusOff.push_back([&out] { ++out.off; });
    holder->SetActive(true);
}

TEST(PrivacyOptions, EveryEnabledCheckerFollowsTheRequirementAndTheButtonOpensTheForm) {
    // The 0.5 s latency leaves time to see the buttons hidden after one frame; the 0.6 s wait
    // further down then passes the arrival of the consent information.
    AdsRun run(InTheEea(StandInAdSettings::FormAnswer::Player, 0, 0.5));
    engine::GameObject* canvas = engine::MakeCanvas("Screen");
    PrivacyButton first, second, asleep;
    MakePrivacyButton(canvas, "PrivacyA", first);
    MakePrivacyButton(canvas, "PrivacyB", second);
    MakePrivacyButton(canvas, "PrivacyC", asleep);
    // Switched off after it woke but before the information arrives, so it misses the change that
    // shows the other two buttons.
    asleep.checker->Owner().SetActive(false);
    run.Step();
    EXPECT_FALSE(first.button->ActiveSelf());
    EXPECT_FALSE(second.button->ActiveSelf());
    ASSERT_FALSE(asleep.button->ActiveSelf());

    // The consent information arrives: privacy options are required here.
    run.Wait(0.6);
    EXPECT_TRUE(first.button->ActiveSelf());
    EXPECT_TRUE(second.button->ActiveSelf());
    EXPECT_FALSE(asleep.button->ActiveSelf()) << "a disabled checker does not listen";
    EXPECT_GE(first.on, 1);
    EXPECT_GE(second.on, 1);

    // The player answers the consent form, then opens the privacy options from the button.
    run.Vendors().Consent().AnswerForm(services::ConsentChoice::Accept);
    run.Wait(0.2);
    // The form must be closed before the tap, or finding it open afterwards would prove nothing
    // about the button.
    ASSERT_FALSE(run.Vendors().Consent().FormOpen());
    ASSERT_TRUE(run.Engine().Tap("Screen/PrivacyA"));
    EXPECT_TRUE(run.Vendors().Consent().FormOpen());
    run.Vendors().Consent().AnswerForm(services::ConsentChoice::Close);
    run.Wait(0.2);
    EXPECT_TRUE(run.log.Contains("Privacy form opened successfully."));

    // Off notices may already have come in while the buttons were first hidden, so the count is
    // compared with this baseline. No frame runs after the reset: the buttons must hide, with
    // exactly one more notice, within the call itself.
    const int first_off = first.off;
    GoogleMobileAdsConsentController::Instance->ResetConsentInformation();
    EXPECT_FALSE(first.button->ActiveSelf());
    EXPECT_FALSE(second.button->ActiveSelf());
    EXPECT_EQ(first.off, first_off + 1);
}

TEST(PrivacyOptions, TheSettingsButtonShowsWhereOptionsAreRequiredAndOpensTheForm) {
    AdsRun run(InTheEea(StandInAdSettings::FormAnswer::Player, 0, 0));
    engine::GameObject* canvas = engine::MakeCanvas("Settings");
    AddPrivacyOptionsButton(canvas, {90, 400, 900, 144}, theme::kEmoji);
    engine::GameObject* button = run.Engine().Find("Settings/PrivacyOptions");
    ASSERT_NE(button, nullptr);
    // Even with zero latency the answer needs a frame to arrive, so the button starts hidden.
    EXPECT_FALSE(button->ActiveSelf());
    run.Wait(0.5);
    ASSERT_TRUE(button->ActiveSelf());
    run.Vendors().Consent().AnswerForm(services::ConsentChoice::Accept);
    run.Wait(0.2);
    ASSERT_TRUE(run.Engine().Tap("Settings/PrivacyOptions"));
    EXPECT_TRUE(run.Vendors().Consent().FormOpen());
    // One form is the consent question at the start, the other the one opened by the tap.
    EXPECT_EQ(run.Vendors().Consent().FormsShown(), 2);
}

TEST(PrivacyOptions, OutsideTheRegionTheFormIsRefusedWithAnError) {
    // The default options use Region::Other, where no consent is asked and the privacy button
    // stays off. Opening the options directly goes past the hidden button and must end in a logged
    // error.
    AdsRun run;
    run.Wait(0.5);
    GoogleMobileAdsController::Instance->OpenPrivacyOptions();
    run.Step();
    EXPECT_TRUE(run.log.ContainsError("Failed to show consent privacy form with error: "));
    EXPECT_FALSE(GoogleMobileAdsConsentController::Instance->PrivacyButtonStatus());
}

}  // namespace
