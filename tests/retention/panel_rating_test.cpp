// The rate-us prompt as a player meets it: after which levels it opens, what each answer keeps,
// the stars filling one by one and the store's review taking over after five.

#include "retention/InAppReview.h"
#include "retention/PanelRating.h"
#include "retention/PanelRatingView.h"

#include "analytics/ApplicationIdentity.h"
#include "analytics/RemoteConfigControl.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/services/device_services.h"
#include "platform/services/device_settings.h"
#include "platform/services/review_service.h"
#include "platform/services/sqlite_save_store.h"
#include "shell/KeyES3Manager.h"
#include "kit/Theme.h"
#include "kit/PopupPanel.h"
#include "tests/support/harness.h"
#include "tests/support/temp_dir.h"
#include "tests/support/ui_builder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include <memory>

namespace {

class PanelRatingTest : public testing::Test {
  protected:
    PanelRatingTest() {
        store = std::make_unique<services::SqliteSaveStore>(dir / "save.db");
        // Devices() is shared by the whole process, so it is blanked first; doing this after the
        // assignments below would wipe them.
        services::Devices() = {};
        services::Devices().save_store = store.get();
        services::Devices().review = &review;
        services::Devices().device_settings = &device_settings;
        engine::GameObject* services = engine::GameObject::Create("Services");
        services->AddComponent<InAppReview>();
        panel = AddPanelRating(engine::MakeCanvas(), theme::kEmoji);
    }
    ~PanelRatingTest() override { services::Devices() = {}; }

    // On screen and not closing.
    bool Open() const {
        const auto* popup = panel->GetComponent<kit::PopupPanel>();
        // IsShow alone does not tell an open prompt from one that is animating out, hence the
        // popup check; a missing popup counts as not open.
        return PanelRating::IsShow && popup && popup->IsOpen();
    }
    // A close animates out first; only then is the prompt gone and its callback run.
    void LetCloseFinish() { harness.Wait(0.2); }
    // Counts exact matches with the theme's gold; a star with no button, or whose target graphic
    // is not an image, counts as not gold.
    int GoldStars() const {
        int gold = 0;
        for (const auto& star : panel->_btnArray) {
            engine::Button* button = star.Get();
            auto* image = button ? dynamic_cast<engine::Image*>(button->TargetGraphic()) : nullptr;
            if (image && image->GetColor() == theme::kStarGold) ++gold;
        }
        return gold;
    }
    void Press(const engine::Handle<engine::Button>& button) { button.Get()->Press(); }
    // The default of false makes a fresh save read as not yet answered.
    bool StoredFinished() { return store->LoadBool(PanelRating::kKeyIsShowRate, false); }

    // Declared before the store so that it is destroyed after it, once save.db is no longer in
    // use.
    test_support::TempDir dir{"rating"};
    engine::Harness harness;
    std::unique_ptr<services::SqliteSaveStore> store;
    services::StandInReviewService review;
    services::DesktopDeviceSettings device_settings{{"true"}, {}};
    PanelRating* panel = nullptr;
};

TEST_F(PanelRatingTest, OpensOnlyAfterLevelsOfTheRightParityFromTheRemoteLevel) {
    struct Case {
        int level_show_rate;
        int level;
        bool opens;
    };
    // The prompt opens when the level has reached level_show_rate and both are odd or both even:
    // with 3, level 2 is too early, 3 and 5 open, 4 has the wrong parity.
    const Case cases[] = {{2, 1, false}, {2, 2, true}, {2, 3, false}, {2, 4, true}, {2, 6, true},
                          {3, 2, false}, {3, 3, true}, {3, 4, false}, {3, 5, true}, {1, 1, true}};
    auto* remote = engine::GameObject::Create("Remote")->AddComponent<RemoteConfigControl>();
    for (const Case& c : cases) {
        remote->level_show_rate = c.level_show_rate;
        EXPECT_EQ(panel->ShowIfSatisfiedCondition(c.level, true, nullptr), c.opens)
            << "level_show_rate " << c.level_show_rate << ", level " << c.level;
        EXPECT_EQ(Open(), c.opens);
        // Hiding records no answer; otherwise the later cases could not open.
        panel->Hide();
        LetCloseFinish();
        EXPECT_FALSE(PanelRating::IsShow);
    }
}

TEST_F(PanelRatingTest, LaterComesBackAtTheNextQualifyingLevelAndNeverStopsItForGood) {
    ASSERT_TRUE(panel->ShowIfSatisfiedCondition(2, true, nullptr));
    harness.Step();
    Press(panel->_btnLater);
    EXPECT_FALSE(Open());
    LetCloseFinish();
    EXPECT_EQ(store->LoadInt(PanelRating::kKeyLaterCount, 0), 1);
    EXPECT_FALSE(StoredFinished());

    ASSERT_TRUE(panel->ShowIfSatisfiedCondition(4, true, nullptr));
    Press(panel->_btnNever);
    EXPECT_FALSE(Open());
    EXPECT_TRUE(StoredFinished());
    EXPECT_EQ(store->LoadInt(PanelRating::kKeyLaterCount, 0), 1);
    // Level 4 opened just before, so its refusal here comes from the stored answer and not from
    // the level rule.
    for (int level : {4, 6, 8}) EXPECT_FALSE(panel->ShowIfSatisfiedCondition(level, true, nullptr));
}

TEST_F(PanelRatingTest, LaterAtTheLargestCountStaysThere) {
    // 2147483647 is the top of the range, where one more would overflow; the count has to stay put
    // instead of wrapping to a negative number.
    store->SaveInt(PanelRating::kKeyLaterCount, std::numeric_limits<std::int32_t>::max());
    ASSERT_TRUE(panel->ShowIfSatisfiedCondition(2, true, nullptr));
    harness.Step();
    Press(panel->_btnLater);
    LetCloseFinish();
    EXPECT_EQ(store->LoadInt(PanelRating::kKeyLaterCount, 0), std::numeric_limits<std::int32_t>::max());
}

TEST_F(PanelRatingTest, FirstStartMarksThatAdsMayPaceTheHints) {
    EXPECT_FALSE(store->LoadBool(KeyES3Manager::KeyShowAds, false));
    ASSERT_TRUE(panel->ShowIfSatisfiedCondition(2, true, nullptr));
    harness.Step();
    EXPECT_TRUE(store->LoadBool(KeyES3Manager::KeyShowAds, false));
}

TEST_F(PanelRatingTest, ThreeStarsLeadToTheFeedbackStepWhoseButtonsFinishThePrompt) {
    for (auto finish : {&PanelRating::_btnNoThanks, &PanelRating::_btnGiveFeedback}) {
        // The first round stores the prompt as finished, which would keep the second round from
        // opening.
        store->SaveBool(PanelRating::kKeyIsShowRate, false);
        int closed = 0;
        ASSERT_TRUE(panel->ShowIfSatisfiedCondition(2, true, [&closed] { ++closed; }));
        harness.Step();
        EXPECT_FALSE(panel->_btnRate.Get()->Interactable());
        ASSERT_TRUE(harness.Tap("Canvas/PanelRating/Card/Step1/Star3"));
        harness.Wait(0.5);
        EXPECT_EQ(GoldStars(), 3);
        EXPECT_TRUE(panel->_btnRate.Get()->Interactable());
        EXPECT_TRUE(Open()) << "three stars wait for the rate button";

        Press(panel->_btnRate);
        EXPECT_FALSE(panel->_step1.Get()->ActiveSelf());
        EXPECT_TRUE(panel->_step2.Get()->ActiveSelf());
        EXPECT_TRUE(StoredFinished());
        // Rate only moves on to the second step, so the close callback must still be waiting.
        EXPECT_EQ(closed, 0);

        Press(panel->*finish);
        EXPECT_FALSE(Open());
        LetCloseFinish();
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(review.Requests(), 0) << "fewer than five stars send nothing";
    }
}

TEST_F(PanelRatingTest, FiveStarsFillOneByOneThenStartTheReviewAndCloseLater) {
    int closed = 0;
    ASSERT_TRUE(panel->ShowIfSatisfiedCondition(2, true, [&closed] { ++closed; }));
    harness.Step();
    // Star indices start at 0, so 4 is the fifth star. The first turns gold at once and the others
    // at 0.1 s intervals: five at 0.4 s, the review at 0.5 s, the close at 1.4 s.
    panel->OnChooseStar(4);
    EXPECT_EQ(GoldStars(), 1);
    for (int expected = 2; expected <= 5; ++expected) {
        harness.Step(0.1);
        EXPECT_EQ(GoldStars(), expected);
    }
    EXPECT_EQ(review.Requests(), 0);
    harness.Step(0.1);  // the last star has been seen: the review starts on its own
    EXPECT_EQ(review.Requests(), 1);
    EXPECT_TRUE(StoredFinished());
    for (int i = 0; i < 8; ++i) harness.Step(0.1);
    EXPECT_TRUE(Open()) << "closes 0.9 s after the review started";
    EXPECT_EQ(review.Launches(), 1);
    harness.Step(0.1);
    EXPECT_FALSE(Open());
    LetCloseFinish();
    EXPECT_EQ(closed, 1);

    // Reopening later must not run the old callback again.
    panel->Show();
    // Show() skips the level and stored-answer conditions, which would refuse here because the
    // prompt is already finished.
    panel->Hide();
    LetCloseFinish();
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(device_settings.StorePagesOpened().empty());
}

TEST_F(PanelRatingTest, RateButtonDuringTheFiveStarCloseStartsNoSecondReview) {
    ASSERT_TRUE(panel->ShowIfSatisfiedCondition(2, true, nullptr));
    harness.Step();
    panel->OnChooseStar(4);
    // At 0.6 s the review has started and the close is still pending. Neither the rate button nor
    // a new choice of three stars may ask again or cancel that close, which is over by 1.6 s.
    harness.Wait(0.6);
    Press(panel->_btnRate);
    panel->OnChooseStar(2);
    harness.Wait(1.0);
    EXPECT_EQ(review.Requests(), 1);
    EXPECT_FALSE(Open());
}

TEST_F(PanelRatingTest, AFailingReviewOpensTheStorePageInstead) {
    for (auto settings : {services::StandInReviewSettings{.fail_request = true},
                          services::StandInReviewSettings{.fail_launch = true}}) {
        review.SetSettings(settings);
        const std::size_t before = device_settings.StorePagesOpened().size();
        engine::LogCapture log;
        InAppReview::Instance->StartRequestReview();
        harness.Frames(5);
        // An assert, because back() on an empty list would be undefined.
        ASSERT_EQ(device_settings.StorePagesOpened().size(), before + 1);
        EXPECT_EQ(device_settings.StorePagesOpened().back(),
                  "market://details?id=" + std::string(ApplicationIdentity::PackageId()));
        EXPECT_FALSE(InAppReview::Instance->IsRequesting());
    }
    // A launch that fails is not counted, so the total stays 0 after both kinds of failure.
    EXPECT_EQ(review.Launches(), 0);
}

}  // namespace
