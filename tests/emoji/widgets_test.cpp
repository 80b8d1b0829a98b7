// The small widgets of the Emoji play screen: the clear-workspace wipe, the idle nudge, the settings
// popup and the page toggles.
#include <gtest/gtest.h>

#include "emoji/Element.h"
#include "emoji/GameController.h"
#include "emoji/PlayWidgets.h"
#include "emoji/PopupSetting.h"
#include "platform/engine/ui/automation.h"
#include "platform/engine/ui/ui_system.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/scroll_snap.h"
#include "platform/services/save_store.h"
#include "shell/PlayerPrefParameter.h"
#include "tests/emoji/emoji_game.h"

namespace {

using Emoji::TypeEmoji;
using emoji_test::EmojiGame;

TEST(EmojiWidgets, TheClearWipeRemovesEveryWorkspacePieceHalfWayAndHidesItself) {
    EmojiGame emoji;
    auto [a, b] = emoji.NextListedPair();
    // Handles are held instead of raw pointers because the wipe destroys the pieces. A handle
    // turns false once its object is gone, while a raw pointer could not be tested.
    const engine::Handle<Emoji::Element> first(emoji.PlaceOnWorkspace(a, 380, 600));
    const engine::Handle<Emoji::Element> second(emoji.PlaceOnWorkspace(b, 700, 600));
    ASSERT_EQ(emoji.Controller().ListElement.size(), 2u);
    emoji.Controller().btnClearWorkspace.Get()->Press();
    engine::GameObject* wipe = emoji.Controller().BgClearWorkSpace.Get();
    EXPECT_TRUE(wipe->ActiveSelf());
    // The three waits bracket the wipe: at 0.5 s the cover is still filling, at 0.95 s the pieces
    // must be gone, and at 1.45 s the cover itself must be inactive.
    emoji.Game().Wait(0.5);
    EXPECT_TRUE(first && second) << "the pieces stay while the cover fills";
    emoji.Game().Wait(0.45);
    EXPECT_FALSE(first || second) << "they go when it is full";
    EXPECT_TRUE(emoji.Controller().ListElement.empty());
    emoji.Game().Wait(0.5);
    EXPECT_FALSE(wipe->ActiveSelf()) << "the wipe hides itself when it has emptied";
}

TEST(EmojiWidgets, TenQuietSecondsBringTheBubbleForFiveAndItsRedDotStays) {
    EmojiGame emoji;
    // The idle watcher is reached through its static instance, so it is checked for null before
    // its bubble and dot are used.
    Emoji::CheckUserInteraction* idle = Emoji::CheckUserInteraction::Instance;
    ASSERT_NE(idle, nullptr);
    engine::GameObject* bubble = &idle->chatBubble.Get()->Owner();
    engine::GameObject* dot = idle->balloonRed.Get();
    emoji.Game().Auto().TapAt({10, 500});  // a touch starts the quiet spell afresh
    // The times count from the tap: 9.5 s is just short of the ten-second limit, and one more
    // second passes it.
    emoji.Game().Wait(9.5);
    EXPECT_FALSE(bubble->ActiveSelf());
    emoji.Game().Wait(1.0);
    EXPECT_TRUE(bubble->ActiveSelf()) << "the nudge comes after ten quiet seconds";
    // The bubble came up at about 10 s and lasts five, so by 15.7 s it must be gone, while the dot
    // outlives it.
    emoji.Game().Wait(5.2);
    EXPECT_FALSE(bubble->ActiveSelf());
    EXPECT_TRUE(dot->ActiveSelf()) << "the red dot stays on the hint";
}

TEST(EmojiWidgets, TheSettingsSwitchesAreStoredAndReadBackWhenTheyOpenAgain) {
    EmojiGame emoji;
    Emoji::PopupSetting& settings = *emoji.Controller().settingPopup.Get();
    emoji.Controller().btnSetting.Get()->Press();
    // The popup gets time to open before its state is read and its buttons are pressed.
    emoji.Game().Wait(0.4);
    ASSERT_TRUE(settings.Owner().ActiveSelf());
    EXPECT_TRUE(settings.isMussic);
    settings.btnMussic.Get()->Press();
    settings.btnHaptic.Get()->Press();
    // The fallback passed to each load is the opposite of the expected answer, so a key that was
    // never written fails the check instead of passing by luck.
    EXPECT_FALSE(emoji.Game().Store().LoadBool(PlayerPrefParameter::MUSIC, true));
    EXPECT_FALSE(emoji.Game().Store().LoadBool(PlayerPrefParameter::VIBRATION, true));
    settings.btnSound.Get()->Press();
    EXPECT_TRUE(emoji.Game().Store().LoadBool(PlayerPrefParameter::SOUND, false)) << "sound goes off 0.3 s later";
    // Sound is stored later than the other two switches, so closing the popup or reading the value
    // at once would test the wrong moment.
    emoji.Game().Wait(0.4);
    EXPECT_FALSE(emoji.Game().Store().LoadBool(PlayerPrefParameter::SOUND, true));
    settings.btnClosed.Get()->Press();
    emoji.Game().Wait(0.4);
    emoji.Controller().btnSetting.Get()->Press();
    emoji.Game().Wait(0.4);
    EXPECT_FALSE(settings.isMussic) << "reopened, it shows what is stored";
    EXPECT_FALSE(settings.isSound);
    EXPECT_FALSE(settings.isHaptic);
}

TEST(EmojiWidgets, ASettingsSwitchTakesATapJustAboveOrBelowItsSlimTrack) {
    EmojiGame emoji;
    Emoji::PopupSetting& settings = *emoji.Controller().settingPopup.Get();
    emoji.Controller().btnSetting.Get()->Press();
    emoji.Game().Wait(0.4);
    ASSERT_TRUE(settings.Owner().ActiveSelf());
    const engine::UiSystem& ui = *engine::UiSystem::Current();
    engine::Automation& automation = emoji.Game().Auto();
    struct Row {
        const char* name;
        // A reference, so the row sees the popup's current flag after the tap and not the value
        // from when the table was built.
        const bool& on;
        float offset;  // canvas units from the track's centre: past its 48 half-height, inside 72
    };
    const Row rows[] = {{"BtnMussic", settings.isMussic, 62}, {"BtnSound", settings.isSound, -62},
                        {"BtnHaptic", settings.isHaptic, 62}};
    for (const Row& row : rows) {
        engine::GameObject* track = emoji.Game().Find(std::string("PopupSetting/Card/") + row.name + "/Track");
        ASSERT_NE(track, nullptr) << row.name;
        // The offset is in canvas units, so the centre is converted from screen to canvas, shifted
        // there, and converted back for the tap. Adding 62 to a screen point would miss the
        // intended band whenever the two scales differ.
        const engine::Vec2 centre = ui.ScreenToCanvas(automation.ScreenPointOf(*track));
        // Copied by value on purpose: through the reference, the old and new states would be the
        // same variable and could never differ.
        const bool before = row.on;
        automation.TapAt(ui.CanvasToScreen({centre.x, centre.y + row.offset}));
        // Long enough to cover the 0.3 s by which the sound switch lags.
        emoji.Game().Wait(0.5);
        EXPECT_NE(row.on, before) << row.name << " switched by a tap beside its track";
    }
}

TEST(EmojiWidgets, TogglesFollowThePageAndASidewaysFlingOfAMenuPieceTurnsIt) {
    EmojiGame emoji;
    Emoji::GameController& game = emoji.Controller();
    // Reads the tint of one toggle's image. Entry 1 of the colour list marks the current page and
    // entry 0 the others, as the checks before and after the page change show.
    const auto colour = [&](int i) {
        return game.ListTogges[static_cast<std::size_t>(i)].Get()->Owner().GetComponent<engine::Image>()->GetColor();
    };
    EXPECT_EQ(colour(0), game.spritesTogge[1]);
    emoji.GoToPage(2);
    EXPECT_EQ(colour(0), game.spritesTogge[0]);
    EXPECT_EQ(colour(2), game.spritesTogge[1]);
    emoji.GoToPage(0);
    // A quick fling to the left on a menu piece turns to the next page and lifts nothing.
    Emoji::Element* piece = emoji.MenuPiece(TypeEmoji::u1f61c);
    ASSERT_NE(piece, nullptr);
    engine::Automation& automation = emoji.Game().Auto();
    const engine::Vec2 from = automation.ScreenPointOf(piece->Owner());
    // 200 units in 0.05 s is a speed of 4000 units per second, and the movement is purely
    // sideways, so it counts as a page fling and not as lifting the piece.
    automation.DragBetween(from, {from.x - 200, from.y}, 0.05);
    emoji.Game().Wait(1.0);
    EXPECT_EQ(game.ScrollSnap()->CurrentPage(), 1);
    // Either outcome is accepted: the list has no entry, or its first entry is a handle whose
    // piece has already been destroyed.
    EXPECT_TRUE(game.ListElement.empty() || !game.ListElement[0]) << "the flung piece is gone";
}

}  // namespace
