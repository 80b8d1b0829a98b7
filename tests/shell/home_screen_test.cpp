// The home screen as a returning player meets it: the mode cards and their remote switches, taps
// and their feedback, and the settings panel's switches.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/audio.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/ui_system.h"
#include "platform/engine/world.h"
#include "platform/services/haptics.h"
#include "platform/services/save_store.h"
#include "platform/services/vendors/event_log.h"
#include "platform/services/vendors/stand_in_ad_settings.h"
#include "platform/services/vendors/vendor_services.h"
#include "shell/GameManager.h"
#include "shell/KeyES3Manager.h"
#include "shell/SceneIndex.h"
#include "shell/SettingController.h"
#include "shell/SoundController.h"
#include "kit/Theme.h"
#include "tests/support/game_harness.h"

namespace {

using services::HapticPreset;
using test_support::GameHarness;
using test_support::GameHarnessOptions;

// Object paths run from the canvas down, joined by slashes; the tests append child names such as
// "/EmojiCard" for Find and Tap. kPanel is built from this string, so it has to stay defined after
// it.
const std::string kHome = "HomeCanvas/HomeScreen";
const std::string kPanel = kHome + "/SettingPanel";

// Seeds the save store through before_start: the KeyTuT flag first, then the given pairs, so a
// pair with the same key would win. The lambda copies `stored` because the options outlive this
// call.
GameHarnessOptions ReturningPlayer(std::vector<std::pair<std::string, bool>> stored = {}) {
    GameHarnessOptions options;
    options.before_start = [stored](services::SaveStore& store) {
        store.SaveBool(KeyES3Manager::KeyTuT, true);
        for (const auto& [key, value] : stored) store.SaveBool(key, value);
    };
    return options;
}

// A missing object and a switched-off one both give false. Where a test expects false, it first
// has to make sure that the screen was built, or a wrong path would pass unnoticed.
bool Active(GameHarness& game, const std::string& path) {
    engine::GameObject* object = game.Find(path);
    return object && object->ActiveInHierarchy();
}

std::vector<std::string> LoggedEvents(GameHarness& game) {
    std::vector<std::string> names;
    // The filter on "event" runs after the cut to 200 entries, so entries of other kinds use up
    // part of that window.
    for (const services::LoggedEvent& event : game.Vendors().Log().Recent(200))
        if (event.kind == "event") names.push_back(event.name);
    return names;
}

// Whole names are compared; a name that merely begins with the wanted one does not count.
bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(HomeScreen, TheRemoteSwitchesDecideWhichCardsShow) {
    struct Case {
        bool emoji;
        bool little;
    };
    // Four separate games, because the switches are put into the store before each one starts.
    // With {true, false} the Emoji card has to show and the Alchemy card has to be gone.
    for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        GameHarness game(ReturningPlayer({{"emoji_mode_on_off", c.emoji}, {"little_mode_on_off", c.little}}));
        // Stops here if the home screen never came, since Active() would then report both cards as
        // hidden and the {false, false} case would agree with that.
        ASSERT_TRUE(game.WaitForObject(kHome, 10));
        EXPECT_EQ(Active(game, kHome + "/EmojiCard"), c.emoji) << c.emoji << c.little;
        EXPECT_EQ(Active(game, kHome + "/AlchemyCard"), c.little) << c.emoji << c.little;
        EXPECT_TRUE(Active(game, kHome + "/SettingButton")) << "the gear stays whatever the switches say";
    }
}

// The second tap is made from inside the first one's click, so no frame passes between them. The
// proof has three parts: the buttons' state at that moment, the scene that loads, and the events
// logged.
TEST(HomeScreen, TheFirstTapOnAModeWinsAndIsLogged) {
    GameHarness game(ReturningPlayer());
    ASSERT_TRUE(game.WaitForObject(kHome, 10));
    auto* emoji = game.Find(kHome + "/EmojiCard")->GetComponent<engine::Button>();
    auto* little = game.Find(kHome + "/AlchemyCard")->GetComponent<engine::Button>();
    bool second_tap_refused = false;
    // A second tap in the same frame, while the scene is on its way: both cards are already off.
    emoji->OnClick().AddListener([&] {
        // The state is read before Press() tries the other card, so the reading cannot be a result
        // of that attempt. It also relies on the card's own click handler having run before this
        // listener.
        second_tap_refused = !little->IsInteractable() && !emoji->IsInteractable();
        little->Press();
    });
    ASSERT_TRUE(game.Tap(kHome + "/EmojiCard"));
    ASSERT_TRUE(game.WaitForScene(kEmojiSceneIndex, 2));
    EXPECT_TRUE(second_tap_refused);
    EXPECT_EQ(GameManager::Instance->CurrentMode(), GameType::Emoji);
    // A load started by the refused press could still replace the Emoji scene a little later, so
    // the scene is checked again after a few more frames.
    game.Frames(3);
    EXPECT_EQ(game.ActiveScene(), kEmojiSceneIndex);
    const std::vector<std::string> events = LoggedEvents(game);
    EXPECT_TRUE(Contains(events, "click_mode_emoji"));
    EXPECT_FALSE(Contains(events, "click_mode_alchemy"));
}

// Goes into one mode, back home and into the other. Cards left disabled by the first tap would
// strand the player on the home screen, which is why the return trip ends with a real tap.
TEST(HomeScreen, ThePlayPillOnTheAlchemyCardOpensTheAlchemyModeAndTheCardsWorkAgainOnReturn) {
    GameHarness game(ReturningPlayer());
    ASSERT_TRUE(game.WaitForObject(kHome, 10));
    // Where a player taps: the pill only reads as the card's action, the card takes the tap.
    ASSERT_TRUE(game.Tap(kHome + "/AlchemyCard/Play"));
    ASSERT_TRUE(game.WaitForScene(kAlchemySceneIndex, 2));
    EXPECT_TRUE(Contains(LoggedEvents(game), "click_mode_alchemy"));
    // QuitGame() leaves the mode, not the program: the home screen is expected back right after
    // it.
    GameManager::Instance->QuitGame();
    ASSERT_TRUE(game.WaitForObject(kHome, 2));
    EXPECT_TRUE(game.Find(kHome + "/EmojiCard")->GetComponent<engine::Button>()->IsInteractable());
    ASSERT_TRUE(game.Tap(kHome + "/EmojiCard/Play"));
    EXPECT_TRUE(game.WaitForScene(kEmojiSceneIndex, 2));
}

// No before_start hook here, so nothing is seeded and the three switches show their defaults. The
// controller is used straight after the harness is built, without waiting for the home screen.
TEST(Switches, AFreshInstallHasSoundMusicAndVibrationOnAndStoresThemAtOnce) {
    GameHarnessOptions options;
    GameHarness game(options);
    SoundController* sound = SoundController::I();
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->IsSoundOn());
    EXPECT_TRUE(sound->IsMusicOn());
    EXPECT_TRUE(sound->IsVibrationOn());
    EXPECT_TRUE(game.Haptics().IsEnabled());
    sound->SetMusicOn(false);
    // No frame runs between the call and this read, so the write has to happen inside SetMusicOn()
    // itself and not at some later save.
    EXPECT_EQ(game.Store().LoadBool("music"), false) << "a switch is stored the moment it changes";
    EXPECT_FALSE(sound->musicSource.Get()->Enabled());
}

// Walks through the gear, a switch, a direct PlayTapFeedback() call and a mode card with vibration
// stored as off. The list of played haptics is checked once at the end and so covers the whole
// walk.
TEST(Switches, VibrationOffSilencesEveryHapticTheHomeButtonsIncluded) {
    GameHarness game(ReturningPlayer({{"vibration", false}}));
    ASSERT_TRUE(game.WaitForObject(kHome, 10));
    ASSERT_TRUE(game.Tap(kHome + "/SettingButton"));
    // Gives the panel time to finish sliding before a tap is aimed at something on it; the other
    // gear taps are followed by the same kind of pause.
    game.Wait(0.4);
    ASSERT_TRUE(game.Tap(kPanel + "/Music/Switch"));
    SoundController::I()->PlayTapFeedback();
    // The panel has to be folded first, because a tap on a card while it is out just closes it and
    // no mode would open.
    ASSERT_TRUE(game.Tap(kHome + "/SettingButton"));
    game.Wait(0.4);
    ASSERT_TRUE(game.Tap(kHome + "/EmojiCard"));
    // Without this check an empty haptics list could simply mean that the tap had missed the card.
    EXPECT_TRUE(game.WaitForScene(kEmojiSceneIndex, 2)) << "the card was tapped";
    EXPECT_TRUE(game.Haptics().Played().empty());
}

// Gear, Sound switch, gear and card make four taps, hence four light impacts. The second tap turns
// sound off, and the two after it still have to buzz.
TEST(Switches, WithVibrationOnEveryHomeTapBuzzesLightly) {
    GameHarness game(ReturningPlayer());
    ASSERT_TRUE(game.WaitForObject(kHome, 10));
    ASSERT_TRUE(game.Tap(kHome + "/SettingButton"));
    game.Wait(0.4);
    ASSERT_TRUE(game.Tap(kPanel + "/Sound/Switch"));
    // Fold the panel away with the gear, then pick a mode.
    ASSERT_TRUE(game.Tap(kHome + "/SettingButton"));
    game.Wait(0.4);
    ASSERT_TRUE(game.Tap(kHome + "/EmojiCard"));
    // Read before waiting for the scene, so that haptics from the Emoji mode cannot join the list.
    // Comparing whole vectors checks number, order and strength together.
    EXPECT_EQ(game.Haptics().Played(),
              (std::vector<HapticPreset>{HapticPreset::LightImpact, HapticPreset::LightImpact,
                                         HapticPreset::LightImpact, HapticPreset::LightImpact}));
    EXPECT_TRUE(game.WaitForScene(kEmojiSceneIndex, 2));
}

// One long run in which each stage starts from what the last one left: the switches turned off in
// the loop are the stored values that the panel has to show after the trip to the Emoji mode.
TEST(SettingsPanel, TheGearSlidesItInAndOutAndTheSwitchesTakeEffectAndAreRememberedOnReturn) {
    GameHarness game(ReturningPlayer());
    ASSERT_TRUE(game.WaitForObject(kHome, 10));
    // This pointer serves until the home scene is left; after the return the test looks objects up
    // by path again.
    auto* panel = game.Find(kPanel)->GetComponent<Emoji::SettingController>();
    // Measured before the gear is tapped, as the base for the slide. The panel comes in from the
    // right, so x falls: from 700, say, it would have to end below 100.
    const float hidden_x = panel->Transform().AnchoredPosition().x;
    ASSERT_TRUE(game.Tap(kHome + "/SettingButton"));
    game.Wait(0.4);
    EXPECT_TRUE(panel->IsShown());
    EXPECT_LT(panel->Transform().AnchoredPosition().x, hidden_x - 600) << "the panel slid in";

    struct Case {
        const char* row;
        const char* key;
    };
    // The switches start on, so a single tap turns each one off. `row` picks the object in the
    // panel and `key` the entry in the store, and the two have to agree.
    for (const Case c : {Case{"Music", "music"}, Case{"Sound", "sound"}, Case{"Vibration", "vibration"}}) {
        ASSERT_TRUE(game.Tap(kPanel + "/" + c.row + "/Switch"));
        EXPECT_EQ(game.Store().LoadBool(c.key), false) << c.row;
        EXPECT_EQ(game.TextOf(kPanel + "/" + c.row + "/Switch/Track/State"), "Off") << c.row;
    }
    SoundController* sound = SoundController::I();
    EXPECT_FALSE(sound->IsMusicOn());
    EXPECT_FALSE(sound->IsSoundOn());
    // The controller's flag alone would not prove silence, so the audio source and the haptics
    // service are checked as well.
    EXPECT_FALSE(sound->soundSource.Get()->Enabled());
    EXPECT_FALSE(game.Haptics().IsEnabled());

    ASSERT_TRUE(game.Tap(kHome + "/SettingButton"));
    game.Wait(0.4);
    EXPECT_FALSE(panel->IsShown());

    // Out again, then a tap beside it (on the Emoji card) folds it away and opens nothing.
    ASSERT_TRUE(game.Tap(kHome + "/SettingButton"));
    game.Wait(0.4);
    ASSERT_TRUE(panel->IsShown());
    ASSERT_TRUE(game.Tap(kHome + "/EmojiCard"));
    game.Wait(0.4);
    EXPECT_FALSE(panel->IsShown());
    EXPECT_EQ(game.ActiveScene(), kHomeSceneIndex) << "the tap beside the panel only closed it";

    // Away and back: the panel reads the stored switches again.
    GameManager::Instance->SelectMode(GameType::Emoji);
    ASSERT_TRUE(game.WaitForScene(kEmojiSceneIndex, 2));
    GameManager::Instance->QuitGame();
    ASSERT_TRUE(game.WaitForObject(kHome, 2));
    // Read while the panel is still folded away, so the label has to be set from the store when
    // the screen is built, not when the gear opens it.
    EXPECT_EQ(game.TextOf(kPanel + "/Music/Switch/Track/State"), "Off");
    ASSERT_TRUE(game.Tap(kHome + "/SettingButton"));
    game.Wait(0.4);
    ASSERT_TRUE(game.Tap(kPanel + "/Music/Switch"));
    // The tap flips what the switch believed: from the stored off it saves true, whereas a switch
    // that had come back as on would have saved false here.
    EXPECT_EQ(game.Store().LoadBool("music"), true);
    EXPECT_TRUE(SoundController::I()->musicSource.Get()->Enabled());
}

// Compares two rectangles per row: Switch, which takes the touch, and Track, the pill that is
// drawn. The tap goes into the strip between their edges.
TEST(SettingsPanel, EachSlimSwitchTakesAFullTouchTargetAndATapJustInsideItsEdgeToggles) {
    GameHarness game(ReturningPlayer());
    ASSERT_TRUE(game.WaitForObject(kHome, 10));
    ASSERT_TRUE(game.Tap(kHome + "/SettingButton"));
    game.Wait(0.4);
    const engine::UiSystem& ui = *engine::UiSystem::Current();
    struct Row {
        const char* name;
        const char* key;
        float side;  // +1: a tap near the top edge, -1: near the bottom edge (world y is up)
    };
    for (const Row row : {Row{"Music", "music", 1}, Row{"Sound", "sound", -1}, Row{"Vibration", "vibration", 1}}) {
        engine::GameObject* hit = game.Find(kPanel + "/" + row.name + "/Switch");
        engine::GameObject* track = game.Find(kPanel + "/" + row.name + "/Switch/Track");
        ASSERT_TRUE(hit && track) << row.name;
        const engine::Rect box = hit->Transform().WorldRect();
        EXPECT_GE(box.w, theme::kMinTouch) << row.name;
        EXPECT_GE(box.h, theme::kMinTouch) << row.name;
        // Past the drawn pill's edge, 8 units inside the touch box's.
        const engine::Rect pill = track->Transform().WorldRect();
        // With a box from y 100 to 250 and a pill from 140 to 210, side +1 taps at 242 and side -1
        // at 108, both off the pill.
        const float y = row.side > 0 ? box.y + box.h - 8 : box.y + 8;
        // Guards the test itself: if the pill grew to fill its box, the tap would land on it and
        // prove nothing about the margin.
        ASSERT_TRUE(y > pill.y + pill.h || y < pill.y) << row.name << ": the tap is meant beside the pill";
        // TapAt() is given a bare screen point instead of a path, so the hit test decides what
        // receives it; the canvas position has to be converted first.
        game.Auto().TapAt(ui.CanvasToScreen({pill.x + pill.w / 2, y}));
        game.Wait(0.3);
        // The fallback is true, so a switch that stored nothing counts as still on and fails.
        EXPECT_FALSE(game.Store().LoadBool(row.key, true)) << row.name << " switched off by a tap beside its pill";
    }
}

TEST(SettingsPanel, ThePrivacyOptionsRowShowsOnlyWhereTheConsentServiceAsksAndOpensTheForm) {
    using Region = services::StandInAdSettings::Region;
    for (const Region region : {Region::Other, Region::Eea}) {
        const bool required = region == Region::Eea;
        GameHarnessOptions options = ReturningPlayer();
        options.configure = [region](ServiceOptions& service) {
            // Accept with no delay lets a form shown at start-up close by itself, so it does not
            // stay in the way of the taps below.
            service.vendors.ads.region = region;
            service.vendors.ads.form_answer = services::StandInAdSettings::FormAnswer::Accept;
            service.vendors.ads.form_delay = 0;
        };
        GameHarness game(options);
        ASSERT_TRUE(game.WaitForObject(kHome, 10));
        game.Wait(0.5);
        // The start-up consent step has to be over by now, or its form could be mistaken for the
        // one the row opens.
        ASSERT_FALSE(game.Vendors().Consent().FormOpen()) << required;
        ASSERT_TRUE(game.Tap(kHome + "/SettingButton"));
        game.Wait(0.4);
        EXPECT_EQ(Active(game, kPanel + "/PrivacyOptions"), required);
        const float height = game.Find(kPanel)->Transform().SizeDelta().y;
        const engine::GameObject* privacy = game.Find(kPanel + "/PrivacyOptions");
        ASSERT_NE(privacy, nullptr);
        const auto& row = privacy->Transform();
        // The row's y is negative below the panel's top, so -y is the depth of its centre. At y
        // -900 and height 100 the bottom lies at 950: a panel with the row must be taller than
        // that, one without it shorter than 900.
        const float row_bottom = -row.AnchoredPosition().y + row.SizeDelta().y / 2;
        if (required) {
            EXPECT_GT(height, row_bottom) << "the panel grew to hold the row";
            // Counted just before the tap, since a form may already have been shown at start-up.
            const int forms = game.Vendors().Consent().FormsShown();
            // The stand-in answers the form it shows at once; the count says it was shown.
            ASSERT_TRUE(game.Tap(kPanel + "/PrivacyOptions"));
            EXPECT_EQ(game.Vendors().Consent().FormsShown(), forms + 1);
        } else {
            EXPECT_LT(height, -row.AnchoredPosition().y) << "no room is kept for a hidden row";
        }
    }
}

}  // namespace
