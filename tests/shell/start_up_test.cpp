// The first seconds of the game and the way home, played through the real scenes.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/world.h"
#include "platform/services/save_store.h"
#include "shell/DataManager.h"
#include "shell/EventManager.h"
#include "shell/GameManager.h"
#include "shell/KeyES3Manager.h"
#include "home/LoadingScreen.h"
#include "shell/SceneIndex.h"
#include "kit/Theme.h"
#include "ads/AdmobManager.h"
#include "ads/AdsManager.h"
#include "platform/engine/log.h"
#include "tests/support/game_harness.h"

namespace {

using test_support::GameHarness;
using test_support::GameHarnessOptions;

// Paths run from the canvas down through parent names. The bar's fill sits below the loading
// screen's Content object, which two tests also spell out by hand, so renaming a scene object
// means changing every such path.
constexpr const char* kHome = "HomeCanvas/HomeScreen";
constexpr const char* kLoading = "HomeCanvas/LoadingScreen";
constexpr const char* kFill = "HomeCanvas/LoadingScreen/Content/Bar/Fill";

// Storing the tutorial flag before the game starts is what makes the launch end on the home screen
// instead of going straight to the Emoji scene. A test that assigns its own before_start replaces
// this hook and has to store the flag again.
GameHarnessOptions ReturningPlayer() {
    GameHarnessOptions options;
    options.before_start = [](services::SaveStore& store) { store.SaveBool(KeyES3Manager::KeyTuT, true); };
    return options;
}

// A path that finds nothing counts as inactive, so a negative check also passes when the object
// does not exist. True needs the object and its parents to be active.
bool Active(GameHarness& game, const std::string& path) {
    engine::GameObject* object = game.Find(path);
    return object && object->ActiveInHierarchy();
}

// How long the bar runs on this run: the app-open ad decides.
double BarSeconds() {
    // The answer comes from the running ads manager, so call this only once a harness has started
    // the game. With no manager it falls back to the short bar.
    const AdsManager* ads = AdsManager::Instance;
    return ads && ads->IsCanShowAOA() ? LoadingScreen::kLongLoadSeconds : LoadingScreen::kShortLoadSeconds;
}

TEST(FirstLaunch, APlayerWithNoTutorialGoesStraightToTheEmojiModeEvenWithItsSwitchOff) {
    GameHarnessOptions options;
    options.before_start = [](services::SaveStore& store) { store.SaveBool("emoji_mode_on_off", false); };
    GameHarness game(options);
    ASSERT_TRUE(Active(game, kLoading));
    const double start = game.Elapsed();
    // With a 6 s bar and a 3 s wait, due is 9: the scene has to arrive later than 8.95 s and
    // sooner than 9.1 s after the start.
    const double due = BarSeconds() + LoadingScreen::kHomeAfterRequestSeconds;

    // The limit lies a full second past due, so a slightly late scene still arrives and fails on
    // the tighter bound below, with its time reported, rather than as a bare timeout.
    ASSERT_TRUE(game.WaitForScene(kEmojiSceneIndex, due + 1));
    const double arrived = game.Elapsed() - start;
    EXPECT_GT(arrived, due - 0.05) << "the Emoji scene came before the bar and the 3 s wait were over";
    EXPECT_LT(arrived, due + 0.1);
    ASSERT_NE(GameManager::Instance, nullptr);
    EXPECT_EQ(GameManager::Instance->CurrentMode(), GameType::Emoji);
    EXPECT_FALSE(GameManager::Instance->IsFirstTime());
}

TEST(FirstLaunch, TheBarTakesSixSecondsWhenAnAppOpenAdMayFollowElseOneThenHomeThreeSecondsLater) {
    struct Case {
        const char* name;
        const char* key;  // a stored switch that takes the app-open ad away; none for the default
        bool value;
        double bar;
    };
    const Case cases[] = {
        {"app-open ads on", nullptr, false, LoadingScreen::kLongLoadSeconds},
        {"app-open ads switched off remotely", "open_ad_on_off", false, LoadingScreen::kShortLoadSeconds},
        {"ads removed", "IsRemoveAds", true, LoadingScreen::kShortLoadSeconds},
    };
    for (const Case& c : cases) {
        GameHarnessOptions options = ReturningPlayer();
        // This replaces the hook set by ReturningPlayer, hence the tutorial flag again; without it
        // the launch would leave for the Emoji scene and the home screen checks below would fail.
        options.before_start = [c](services::SaveStore& store) {
            store.SaveBool(KeyES3Manager::KeyTuT, true);
            if (c.key) store.SaveBool(c.key, c.value);
        };
        GameHarness game(options);
        // Confirms that the stored switch really changed the ad state before any timing is
        // measured against c.bar.
        ASSERT_DOUBLE_EQ(BarSeconds(), c.bar) << c.name;
        auto* fill = game.Find(kFill)->GetComponent<engine::Image>();
        ASSERT_NE(fill, nullptr);
        EXPECT_FLOAT_EQ(fill->FillAmount(), 0) << c.name;
        EXPECT_FALSE(Active(game, kHome));

        // The half-way bounds are wide on purpose of movement alone: they show the bar is under
        // way, not that it fills evenly.
        game.Wait(c.bar / 2);
        EXPECT_GT(fill->FillAmount(), 0.2f) << c.name;
        EXPECT_LT(fill->FillAmount(), 0.8f) << c.name;
        game.Wait(c.bar / 2 + 0.05);
        EXPECT_FLOAT_EQ(fill->FillAmount(), 1) << c.name;

        // The waits so far add up to the bar plus 0.05 s, and this one brings them to the bar plus
        // 2.85 s for a 3 s delay, just short of the opening. The 0.4 s allowed next reaches 3.25
        // s, so the screen must open within that window.
        game.Wait(LoadingScreen::kHomeAfterRequestSeconds - 0.2);
        EXPECT_FALSE(Active(game, kHome)) << c.name << ": the home screen opened before 3 s after the request";
        ASSERT_TRUE(game.WaitForObject(kHome, 0.4)) << c.name;
        EXPECT_FALSE(Active(game, "HomeCanvas/LoadingScreen/Content"));
        EXPECT_EQ(game.ActiveScene(), kHomeSceneIndex);
        EXPECT_TRUE(GameManager::Instance->IsFirstTime()) << "no mode was chosen yet";
    }
}

TEST(FirstLaunch, OfflineNothingOfTheLoadingScreenTouchesTheGatesCardEdges) {
    GameHarnessOptions options;
    options.offline_gate = true;
    GameHarness game(options);
    // Half a second is shorter than even the short bar, so the loading screen and the gate are up
    // together when their rectangles are compared.
    game.Wait(0.5);
    ASSERT_TRUE(Active(game, kLoading));
    ASSERT_TRUE(Active(game, "PanelNoInternet/Content/Card")) << "the harness runs offline: the gate is up";
    // The card and the loading pieces hang under different parents, so only world rectangles can
    // be compared.
    const engine::Rect card = game.Find("PanelNoInternet/Content/Card")->Transform().WorldRect();
    // Every piece of the loading screen, a new one included, lies wholly under the card or stands
    // a card gap clear of it: a bar or caption showing just past its edge reads as part of the gate.
    const engine::GameObject* content = game.Find(std::string(kLoading) + "/Content");
    ASSERT_NE(content, nullptr);
    // With no children the loop below would pass without having checked anything.
    ASSERT_GT(content->ChildCount(), 0u);
    const float top = card.y + card.h;  // world y is up
    for (const auto& piece : content->Children()) {
        const engine::Rect rect = piece->Transform().WorldRect();
        // Under means contained on both axes, with half a unit of tolerance for rounding.
        const bool under = rect.y >= card.y - 0.5f && rect.y + rect.h <= top + 0.5f && rect.x >= card.x - 0.5f &&
                           rect.x + rect.w <= card.x + card.w + 0.5f;
        // Clear looks at height only, so a piece beside the card at the same height fails. For a
        // card from y 100 to 300 and a gap of 20, a piece starting at 320 or ending at 80 is
        // clear, while one from 290 to 310 is neither clear nor under.
        const bool clear = rect.y >= top + theme::kBetweenCards - 0.5f ||
                           rect.y + rect.h <= card.y - theme::kBetweenCards + 0.5f;
        EXPECT_TRUE(under || clear) << piece->Name() << " (y " << rect.y << " to " << rect.y + rect.h
                                    << ") crosses or touches the card's edge (y " << card.y << " to " << top << ", world y up)";
    }
}

TEST(ReturningHome, ShowsTheHomeScreenAtOnceWithOneOfEachManagerAndOneReadyPerLoad) {
    GameHarness game(ReturningPlayer());
    ASSERT_TRUE(game.WaitForObject(kHome, 10));
    GameManager* manager = GameManager::Instance;
    DataManager* data = DataManager::Instance;
    int ready = 0;
    // The listener joins after the first home scene has loaded, so that load is not in the count.
    const engine::StaticEvent::Token token = EventManager::OnGameReady.Add([&ready] { ++ready; });

    ASSERT_TRUE(game.Tap(std::string(kHome) + "/AlchemyCard"));
    ASSERT_TRUE(game.WaitForScene(kAlchemySceneIndex, 2));
    EXPECT_EQ(ready, 1);

    for (int trip = 0; trip < 3; ++trip) {
        manager->QuitGame();
        ASSERT_TRUE(game.WaitForScene(kHomeSceneIndex, 2));
        game.Step();
        // At once: the bar is gone and the home screen is up on the frame the scene arrived.
        EXPECT_TRUE(Active(game, kHome));
        EXPECT_FALSE(Active(game, kLoading));
        // The managers outlive scene changes while each home scene brings its own copies.
        // Comparing with the pointers taken at the start shows that the first ones stayed in
        // charge.
        EXPECT_EQ(GameManager::Instance, manager) << "the copy in the reloaded scene must give way";
        EXPECT_EQ(DataManager::Instance, data);
        EXPECT_FALSE(manager->IsFirstTime());
        // A discarded copy that stayed subscribed would raise this count with each trip.
        EXPECT_EQ(game.GetWorld().SceneLoadedListenerCount(), 1u);
        manager->SelectMode(GameType::Emoji);
        ASSERT_TRUE(game.WaitForScene(kEmojiSceneIndex, 2));
    }
    // One load from the tapped card, then two for each of the three trips, home and Emoji: 1 + 3 *
    // 2 = 7.
    EXPECT_EQ(ready, 7) << "one OnGameReady per scene load";
    int managers = 0;
    for (const auto& root : game.GetWorld().Roots()) managers += root->GetComponent<GameManager>() ? 1 : 0;
    EXPECT_EQ(managers, 1);
    EventManager::OnGameReady.Remove(token);
}

TEST(ReturningHome, RunsNoLoadingBar) {
    GameHarness game(ReturningPlayer());
    ASSERT_TRUE(game.WaitForObject(kHome, 10));
    GameManager::Instance->SelectMode(GameType::Little);
    ASSERT_TRUE(game.WaitForScene(kAlchemySceneIndex, 2));
    GameManager::Instance->QuitGame();
    ASSERT_TRUE(game.WaitForScene(kHomeSceneIndex, 2));
    // Two seconds are enough for a restarted bar of either length to have moved its fill off zero.
    game.Wait(2);
    engine::GameObject* loading = game.GetWorld().FindObject(kLoading);
    ASSERT_NE(loading, nullptr);
    EXPECT_FALSE(loading->ActiveSelf());
    auto* fill = game.GetWorld().FindObject(kFill)->GetComponent<engine::Image>();
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0) << "the bar ran again";
    EXPECT_TRUE(Active(game, kHome));
}

// The app-open request shows itself in the log, ready or not.
int AppOpenRequests(const engine::LogCapture& log) {
    // Counts log lines, one per line even if both texts were in it. The match is on exact wording,
    // so changing either message in the ads code makes requests vanish from this count.
    int requests = 0;
    for (const engine::LogLine& line : log.Lines()) {
        if (line.text.find("App open ad is not ready yet.") != std::string::npos ||
            line.text.find("Showing app open ad.") != std::string::npos)
            ++requests;
    }
    return requests;
}

TEST(ReturningHome, AsksForNoAppOpenAdAndStartsNoBannerTimer) {
    // The capture is created before the game so that requests made during the launch are recorded
    // too.
    engine::LogCapture log;
    GameHarness game(ReturningPlayer());
    const double bar = BarSeconds();
    game.Wait(bar + 0.1);
    EXPECT_EQ(AppOpenRequests(log), 1) << "the first pass asks once, when the bar is full";
    ASSERT_NE(AdmobManager::Instance, nullptr);
    EXPECT_FALSE(AdmobManager::Instance->IsBannerShowing());
    game.Wait(LoadingScreen::kBannerAfterRequestSeconds);
    EXPECT_TRUE(AdmobManager::Instance->IsBannerShowing()) << "the banner is asked for 5 s after the request";

    GameManager::Instance->SelectMode(GameType::Little);
    ASSERT_TRUE(game.WaitForScene(kAlchemySceneIndex, 2));
    // The banner from the launch is still showing; hiding it means that one seen later can only
    // come from a new request.
    AdmobManager::Instance->HideBanner();
    GameManager::Instance->QuitGame();
    ASSERT_TRUE(game.WaitForObject(kHome, 2));
    // Outlasts the longest bar plus the banner delay, with a second to spare, so a wrongly
    // restarted sequence would have had time to show both its ad request and its banner.
    game.Wait(LoadingScreen::kLongLoadSeconds + LoadingScreen::kBannerAfterRequestSeconds + 1);
    EXPECT_EQ(AppOpenRequests(log), 1) << "coming home asked for another app-open ad";
    EXPECT_FALSE(AdmobManager::Instance->IsBannerShowing()) << "coming home scheduled another banner";
}

TEST(Background, APauseLongEnoughAsksForAnAppOpenAdWhenThePlayerComesBack) {
    engine::LogCapture log;
    GameHarness game(ReturningPlayer());
    ASSERT_TRUE(game.WaitForObject(kHome, 15));
    // The launch has already logged its own request, so the checks below compare against this
    // count instead of zero.
    const int before = AppOpenRequests(log);
    // The time point is shared between the test and the clock function held by the world, so
    // adding to it here moves the game's wall clock at once, without a real wait.
    auto now = std::make_shared<std::chrono::system_clock::time_point>(std::chrono::system_clock::now());
    game.GetWorld().GetTime().SetWallClock([now] { return *now; });

    // A short trip away: nothing.
    game.GetWorld().SendApplicationPause(true);
    *now += std::chrono::seconds(2);
    game.GetWorld().SendApplicationPause(false);
    game.Frames(2);
    EXPECT_EQ(AppOpenRequests(log), before);

    // Long enough in the background: the app-open ad is asked for on return.
    game.GetWorld().SendApplicationPause(true);
    *now += std::chrono::seconds(60);
    // The background time is measured on the wall clock: 2 s away asked for nothing, 60 s must add
    // exactly one request, which places the threshold between them.
    game.GetWorld().SendApplicationPause(false);
    game.Frames(2);
    EXPECT_EQ(AppOpenRequests(log), before + 1);
    EXPECT_TRUE(Active(game, kHome)) << "the home screen is still there after the pause";
}

TEST(ModeChoice, TheMappingCrossesAndNoneLoadsNothing) {
    GameHarness game(ReturningPlayer());
    ASSERT_TRUE(game.WaitForObject(kHome, 10));
    GameManager* manager = GameManager::Instance;
    struct Case {
        GameType mode;
        int scene;
    };
    // Little leads to the Alchemy scene and Emoji to the Emoji scene. Each pass returns home
    // first, so the next choice starts from the same place and the None case below begins there
    // too.
    for (const Case& c : {Case{GameType::Little, kAlchemySceneIndex}, Case{GameType::Emoji, kEmojiSceneIndex}}) {
        manager->SelectMode(c.mode);
        ASSERT_TRUE(game.WaitForScene(c.scene, 2)) << static_cast<int>(c.mode);
        manager->QuitGame();
        ASSERT_TRUE(game.WaitForScene(kHomeSceneIndex, 2));
    }
    manager->SelectMode(GameType::None);
    // A few frames give a scene load, had one been requested, the chance to show. The mode itself
    // still changes to None.
    game.Frames(5);
    EXPECT_EQ(game.ActiveScene(), kHomeSceneIndex);
    EXPECT_EQ(manager->CurrentMode(), GameType::None);
}

TEST(Portrait, TheGameAsksForPortraitAndOnePointer) {
    GameHarness game;
    // The settings are read after two frames, once start-up code has had its turn to apply them.
    game.Frames(2);
    EXPECT_TRUE(game.GetWorld().Settings().portrait_locked);
    EXPECT_FALSE(game.GetWorld().Settings().multi_touch_enabled);
    EXPECT_EQ(game.GetWorld().Settings().target_frame_rate, 60);
    EXPECT_EQ(game.GetWorld().Settings().vsync_count, 0);
}

}  // namespace
