// Merging two pieces: the picture from the server, the records, the refusals and the hint nudge.
#include <gtest/gtest.h>

#include <span>

#include "emoji/Element.h"
#include "emoji/ElementMergeFail.h"
#include "emoji/GameController.h"
#include "emoji/MadeEmojiRecords.h"
#include "emoji/PanelLibrary.h"
#include "emoji/PopupNewElement.h"
#include "emoji/PrefabDatas.h"
#include "emoji/SuccessfulMergeElement.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/services/png_codec.h"
#include "tests/emoji/emoji_game.h"

namespace {

using Emoji::Element;
using Emoji::TypeEmoji;
using emoji_test::EmojiGame;

// Looks only at direct children of the merge parent. Ordinary pieces have no ElementMergeFail and
// are passed over, and so is a floating picture that has been switched off but not removed.
int FloatingPictures(EmojiGame& emoji) {
    int count = 0;
    engine::GameObject* pieces = emoji.Controller().transformParentElementMerge.Get();
    for (const auto& child : pieces->Children()) {
        if (child->ActiveSelf() && child->GetComponent<Emoji::ElementMergeFail>()) ++count;
    }
    return count;
}

TEST(EmojiMerge, AMadeEmojiIsStoredTargetFirstAndTheOtherOrderIsRefusedWithItsPicture) {
    emoji_test::EmojiGameOptions options;
    options.screen = true;  // the refusal shows the stored picture: it needs textures
    EmojiGame emoji(options);
    auto [target, dragged] = emoji.NextListedPair();
    Element* a = emoji.PlaceOnWorkspace(target, 380, 600);
    Element* b = emoji.PlaceOnWorkspace(dragged, 700, 600);
    ASSERT_TRUE(a && b);
    // The first argument is the piece that moves and the second is the one it lands on. That
    // decides the order in the key and in the recipe: `target` first, `dragged` second.
    emoji.DropOnto(*b, *a);
    Emoji::PopupNewElement* popup = emoji.Controller().popupNewElement.Get();
    // These checks come before WaitForMerges because they describe the state during the merge. The
    // buttons are back once it is over.
    EXPECT_FALSE(emoji.Controller().btnHome.Get()->Owner().ActiveSelf()) << "the six buttons hide while it runs";
    EXPECT_FALSE(a->Owner().ActiveInHierarchy()) << "both pieces leave the workspace";
    EXPECT_FALSE(b->Owner().ActiveInHierarchy());
    ASSERT_TRUE(emoji.Game().RunUntil([&] { return popup->IsLoading(); }, 1.5))
        << "the popup opens with its spinner once the effect is over";
    ASSERT_TRUE(emoji.WaitForMerges());

    const std::string key = Emoji::MadeEmojiKey(target, dragged);
    const auto* record = emoji.Datas().dataUser.AllElementMerge.Find(key);
    ASSERT_NE(record, nullptr) << key;
    EXPECT_EQ((*record)->recipes, Emoji::Recipe(target, dragged));
    // The picture is read through the store, since the record may hold only a reference to it.
    const auto png = services::DecodePng(*(*record)->ByteIcon.Read(&emoji.Game().Store()));
    ASSERT_TRUE(png.has_value()) << "the stored bytes are the PNG file of the picture";
    EXPECT_GT(png->width, 100);
    // One merge has to show up in every place that counts it: the made emojis, the level record,
    // the level bar and the library's total.
    EXPECT_EQ(emoji.Datas().dataMergeSuccessfully.Datas.size(), 1u);
    EXPECT_EQ(emoji.Controller().SuccessfulMergeElement.Get()->acountItemElement, 1);
    EXPECT_EQ(emoji.Controller().panelLibrary.Get()->acountElementInLibarry, 1);
    EXPECT_TRUE(popup->btnOkay.Get()->IsInteractable());
    // The buttons return when the merge ends, while the popup still waits for its Okay button.
    EXPECT_TRUE(emoji.Controller().btnHome.Get()->Owner().ActiveSelf());
    popup->btnOkay.Get()->Press();
    emoji.Game().Wait(0.8);
    EXPECT_TRUE(emoji.Controller().balloonRedBtnMenu.Get()->ActiveSelf()) << "the library button shows its red dot";

    // The same pair the other way round: refused, both pieces stay, the picture floats up and goes.
    Element* c = emoji.PlaceOnWorkspace(dragged, 380, 500);
    // The roles are swapped: the emoji that was the target is now dragged onto the one that was
    // dragged before. The refusal is immediate, with no merge in flight and still one made emoji.
    Element* d = emoji.PlaceOnWorkspace(target, 700, 500);
    ASSERT_TRUE(c && d);
    emoji.DropOnto(*d, *c);
    EXPECT_EQ(emoji.Controller().MergesInFlight(), 0);
    EXPECT_EQ(emoji.Datas().dataUser.AllElementMerge.Size(), 1u);
    // Counted straight after the drop, while the picture is still floating. One second later it
    // has to be gone.
    EXPECT_EQ(FloatingPictures(emoji), 1);
    EXPECT_TRUE(c->Owner().ActiveSelf());
    EXPECT_TRUE(d->Owner().ActiveSelf());
    emoji.Game().Wait(1.0);
    EXPECT_EQ(FloatingPictures(emoji), 0) << "the floating picture goes 300 ms after its rise";
}

TEST(EmojiMerge, SevenFailuresInARowOpenTheHintAndASuccessStartsTheCountAgain) {
    EmojiGame emoji;
    auto [target, dragged] = emoji.NextListedPair();
    // Making the pair first is what turns every later drop of it into a refusal, so failures can
    // be repeated at will with the same two pieces.
    ASSERT_TRUE(emoji.MakeEmoji(target, dragged));
    engine::GameObject* hint = emoji.Controller().popupHint.Get();
    Element* a = emoji.PlaceOnWorkspace(target, 380, 600);
    Element* b = emoji.PlaceOnWorkspace(dragged, 700, 600);
    ASSERT_TRUE(a && b);
    const auto fail = [&](int times) {
        for (int i = 0; i < times; ++i) {
            emoji.DropOnto(*b, *a);
            // Gives each refusal half a second to play before the piece is moved away and dropped
            // again.
            emoji.Game().Wait(0.5);
            // A refused piece stays where it was dropped, on the target: take it off again.
            emoji.MoveTo(*b, 700, 600);
        }
    };
    // The count goes to 6, a success sets it back to 0, six more failures bring it to 6 again and
    // the last one to 7, which opens the hint. Without the reset, the first failure of the second
    // batch would already be the seventh.
    fail(6);
    EXPECT_FALSE(hint->ActiveSelf());
    // A new pair is needed here, because the first one is already made and would only be refused
    // again.
    auto [otherTarget, otherDragged] = emoji.NextListedPair();
    ASSERT_TRUE(emoji.MakeEmoji(otherTarget, otherDragged));
    fail(6);
    EXPECT_FALSE(hint->ActiveSelf()) << "six failures, a success and six more do not open the hint";
    fail(1);
    EXPECT_TRUE(hint->ActiveSelf()) << "the seventh failure in a row opens it";
    // Opening the hint also starts the count again, so the next one takes another seven failures.
    EXPECT_EQ(emoji.Controller().numberOfFailedMerges, 0);
}

TEST(EmojiMerge, APairWithoutAPictureFailsWithoutOne) {
    EmojiGame emoji;
    // Find two first-page emojis the pair data does not list together.
    std::vector<TypeEmoji> page;
    for (const auto& [type, glyph] : emoji.Datas().Catalogues.DataEmoji.Datas) page.push_back(type);
    TypeEmoji x = TypeEmoji::none, y = TypeEmoji::none;
    for (TypeEmoji first : page) {
        for (TypeEmoji second : page) {
            std::string url;
            // An emoji paired with itself is left out. The order of the arguments matters: `first`
            // becomes the target and `second` the dragged piece, as in the drop below. The loops
            // run on after a match, so the last pair found is the one used, and any such pair
            // would do.
            if (first != second && !emoji.Controller().CanLoadEmojiTexture(first, second, url)) {
                x = first;
                y = second;
            }
        }
    }
    // `none` means the search found nothing, so there is no failure to test and the test is
    // skipped, not failed.
    if (x == TypeEmoji::none) GTEST_SKIP() << "every first-page pair has a picture";
    Element* a = emoji.PlaceOnWorkspace(x, 380, 600);
    Element* b = emoji.PlaceOnWorkspace(y, 700, 600);
    emoji.DropOnto(*b, *a);
    EXPECT_EQ(emoji.Controller().MergesInFlight(), 0);
    // Unlike the refusal of an emoji already made, this one has no picture to float up. It still
    // counts as one failed merge towards the hint.
    EXPECT_EQ(FloatingPictures(emoji), 0);
    EXPECT_EQ(emoji.Controller().numberOfFailedMerges, 1);
}

}  // namespace
