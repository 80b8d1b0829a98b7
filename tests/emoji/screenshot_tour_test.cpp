// A walk through every Emoji screen at the phone sizes the look is checked at: the look check
// measures each screen, and when $MIXMERGE_SCREENSHOT_DIR names a folder the walk writes a
// screenshot of each there for looking at them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "emoji/Element.h"
#include "emoji/GameController.h"
#include "emoji/MadeEmojiRecords.h"
#include "emoji/PanelLibrary.h"
#include "emoji/PopoupCompleted.h"
#include "emoji/PopupNewCatergory.h"
#include "emoji/PopupHint.h"
#include "emoji/PopupNewElement.h"
#include "emoji/PopupSetting.h"
#include "emoji/PrefabDatas.h"
#include "emoji/Utilities.h"
#include "kit/Accessibility.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/services/save_store.h"
#include "retention/PanelRating.h"
#include "tests/emoji/emoji_game.h"
#include "tests/support/look_check.h"
#include "tests/support/loopback_server.h"

namespace {

using emoji_test::EmojiGame;
using emoji_test::EmojiGameOptions;

// A screen size and the player's text size step.
struct Tour {
    int width;
    int height;
    kit::TextStep step;
};

// The fixture has no shared state: each parameter set starts a game of its own, so no size or text
// step inherits progress from another.
class ScreenshotTour : public ::testing::TestWithParam<Tour> {};

// One continuous walk, so the order matters: the refused pair needs the first merge to exist, the
// locked page needs the offer turned down, and the library needs the dozen emojis made before it.
TEST_P(ScreenshotTour, EveryEmojiScreen) {
    const char* dir = std::getenv("MIXMERGE_SCREENSHOT_DIR");
    // An unset variable and an empty one both mean no files are written; the look check still runs
    // on every screen.
    const bool shots = dir && *dir;
    const Tour tour = GetParam();
    const int width = tour.width;
    const int height = tour.height;
    const kit::TextStep step = tour.step;
    // With 540, 960 and AsNow, files start with "/emoji_540x960_" under the folder; any other step
    // adds its name and an underscore, so the runs don't overwrite each other's files.
    const std::string prefix = (shots ? std::string(dir) : std::string()) + "/emoji_" + std::to_string(width) + "x" +
                               std::to_string(height) + (step == kit::TextStep::AsNow ? std::string() : "_" + std::string(kit::TextStepName(step))) + "_";
    EmojiGameOptions options;
    options.screen = true;
    options.width = width;
    options.height = height;
    // Both values must be in the store before the game starts. The finished rating prompt keeps it
    // from standing between a level-up and the category offer.
    options.before_start = [step](services::SaveStore& store) {
        store.SaveBool(PanelRating::kKeyIsShowRate, true);
        store.SaveInt(kit::kTextSizeKey, static_cast<int>(step));
    };
    EmojiGame emoji(options);
    auto& game = emoji.Game();
    ASSERT_EQ(kit::CurrentTextStep(), step);
    // ASSERT_TRUE returns only from this lambda, so a screenshot that can't be written fails the
    // test but the walk goes on.
    const auto shoot = [&](const std::string& name) {
        test_support::ExpectLookPasses(game.Engine(), name + " at text step " + kit::TextStepName(step));
        if (shots) {
            ASSERT_TRUE(game.Screenshot(prefix + name + ".png"));
        }
    };

    auto [a, b] = emoji.NextListedPair();
    Emoji::Element* target = emoji.PlaceOnWorkspace(a, 360, 560);
    Emoji::Element* dragged = emoji.PlaceOnWorkspace(b, 720, 700);
    ASSERT_TRUE(target && dragged);
    game.Wait(0.3);
    shoot("1_first_page_with_pieces");

    // The spinner, the picture, then the failed state (the server's port closed).
    emoji.DropOnto(*dragged, *target);
    Emoji::PopupNewElement* popup = emoji.Controller().popupNewElement.Get();
    // Caught while the download is still running; waiting for the merge first would leave no
    // spinner to check.
    ASSERT_TRUE(game.RunUntil([&] { return popup->IsLoading(); }, 2));
    game.Wait(0.3);
    shoot("2_spinner");
    ASSERT_TRUE(emoji.WaitForMerges());
    game.Wait(0.4);
    shoot("3_made_emoji_arrives");
    popup->btnOkay.Get()->Press();
    game.Wait(0.8);

    // The same pair again, the other way round: refused; its picture floats up, the dropped piece
    // then steps off its target.
    Emoji::Element* again = emoji.PlaceOnWorkspace(b, 360, 560);
    Emoji::Element* onto = emoji.PlaceOnWorkspace(a, 720, 700);
    ASSERT_TRUE(again && onto);
    // The first argument is the piece being dropped. Here a lands on b, where the first merge
    // dropped b on a.
    emoji.DropOnto(*onto, *again);
    game.Wait(0.2);
    shoot("3b_refused_pair_picture");
    game.Wait(1.0);
    shoot("3c_refused_pair_apart");
    // A refused pair stays on the workspace, and the next two pieces go to the same spots.
    emoji.Controller().ClearAllElementClone();

    // Nothing listens on a closed port, so the download fails. The working address has to be back
    // before the loop below makes more emojis.
    Emoji::Utilities::SetRootUrl("http://127.0.0.1:" + std::to_string(test_support::ClosedPort()) + "/");
    auto [c, d] = emoji.NextListedPair();
    Emoji::Element* e1 = emoji.PlaceOnWorkspace(c, 360, 560);
    Emoji::Element* e2 = emoji.PlaceOnWorkspace(d, 720, 700);
    emoji.DropOnto(*e2, *e1);
    ASSERT_TRUE(emoji.RunPaced([&] { return popup->IsFailed(); }, 15));
    game.Wait(0.3);
    shoot("4_download_failed");
    popup->btnClose.Get()->Press();
    ASSERT_TRUE(emoji.WaitForMerges());
    game.Wait(0.4);
    Emoji::Utilities::SetRootUrl(emoji.Server().RootUrl());
    emoji.Controller().ClearAllElementClone();

    // Eleven more made emojis: the library has a dozen; the levels pass 3 on the way.
    Emoji::PopoupCompleted* completed = emoji.Controller().PopoupCompleted.Get();
    Emoji::PopupNewCatergory* offer = completed->_popupNewCatergory.Get();
    bool offerShot = false;
    // Starts at 1, from the first merge, and each pass adds one. Three emojis complete a level, so
    // the popup comes at 3, 6, 9 and 12.
    while (emoji.Datas().dataUser.AllElementMerge.Size() < 12) {
        auto [x, y] = emoji.NextListedPair();
        ASSERT_TRUE(emoji.MakeEmoji(x, y));
        if (completed->Owner().ActiveSelf()) {
            if (emoji.Datas().dataMergeSuccessfully.Level == 2) shoot("5_level_completed");
            completed->btnContinue.Get()->Press();
            // The offer appears about a second after continue, so a shorter wait would miss it.
            game.Wait(1.5);
            if (offer->Owner().ActiveSelf()) {
                game.Wait(0.5);
                shoot("6_category_offer");
                offerShot = true;
                // Closing the offer without the reward is what leaves page 4 in the menu but
                // locked, as the later screenshot needs.
                offer->btnX.Get()->Press();
                game.Wait(1.5);
            }
        }
    }
    // Without this check, a walk in which the offer never came would skip its screen unnoticed.
    EXPECT_TRUE(offerShot);
    emoji.GoToPage(4);
    shoot("7_locked_category_page");
    emoji.GoToPage(0);

    // The hint: its popup with the answer, then the strip in the level bar's place.
    game.Wait(8.5);  // the hint's countdown
    emoji.Controller().btnHintOff.Get()->Press();
    Emoji::PopupHint* hint = emoji.Controller().popupHint.Get()->GetComponent<Emoji::PopupHint>();
    ASSERT_TRUE(emoji.RunPaced([&] { return !hint->IsLoading(); }, 5));
    game.Wait(0.4);
    shoot("10_hint_popup");
    hint->btnOkay.Get()->Press();
    game.Wait(0.4);
    shoot("11_hint_strip");

    emoji.Controller().btnSetting.Get()->Press();
    game.Wait(0.5);
    shoot("12_settings");
    emoji.Controller().settingPopup.Get()->btnClosed.Get()->Press();
    game.Wait(0.5);

    emoji.Controller().btnMenu.Get()->Press();
    Emoji::PanelLibrary& library = *emoji.Controller().panelLibrary.Get();
    // Nothing on the way would also hold before any loading began, so the count of 12 is needed
    // too; it matches the loop's limit.
    ASSERT_TRUE(emoji.RunPaced([&] { return library.PicturesOnTheWay() == 0 && library.CachedPictures() >= 12; }, 5));
    game.Wait(0.3);
    shoot("8_library_dozen");
    // Entries in the list are objects named by their emoji's key, so the first key gives the path
    // to tap.
    ASSERT_TRUE(game.Tap("PanelLibrary/Scroll/Content/" + library.KeyAt(0)));
    game.Wait(0.5);
    shoot("9_information_popup");
}

INSTANTIATE_TEST_SUITE_P(EmojiLook, ScreenshotTour,
                         ::testing::Values(Tour{540, 960, kit::TextStep::AsNow}, Tour{1080, 1920, kit::TextStep::AsNow},
                                           Tour{540, 960, kit::TextStep::Larger}, Tour{1080, 1920, kit::TextStep::Larger},
                                           Tour{540, 960, kit::TextStep::Largest},
                                           Tour{1080, 1920, kit::TextStep::Largest}),
                         [](const auto& tour) {
                             // Test names must be unique within the suite, and gtest accepts only
                             // letters, digits and underscores; size plus step tells all six
                             // apart.
                             return std::to_string(tour.param.width) + "x" + std::to_string(tour.param.height) + "_" +
                                    kit::TextStepName(tour.param.step);
                         });

}  // namespace
