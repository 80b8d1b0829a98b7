// Merging two pieces: the picture from the server, the records, the refusals and the hint nudge.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <span>
#include <thread>

#include "emoji/DataUser.h"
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
#include "platform/engine/ui/text.h"
#include "platform/services/png_codec.h"
#include "platform/services/save_store_records.h"
#include "shell/KeyES3Manager.h"
#include "emoji/Utilities.h"
#include "tests/emoji/emoji_game.h"
#include "tests/support/loopback_server.h"

namespace {

using Emoji::Element;
using Emoji::TypeEmoji;
using emoji_test::EmojiGame;

// Counts the direct children of the refusal layer that are active and carry an ElementMergeFail.
// Inactive children are passed over, so a picture that is switched off counts as gone even if its
// object is still there.
int FloatingPictures(EmojiGame& emoji) {
    int count = 0;
    engine::GameObject* floats = emoji.Controller().transformParentMergeFail.Get();
    for (const auto& child : floats->Children()) {
        if (child->ActiveSelf() && child->GetComponent<Emoji::ElementMergeFail>()) ++count;
    }
    return count;
}

// The first half makes the emoji and checks its record and counters. The second half needs that
// record, because it is what turns the reversed drop into a refusal with a picture.
TEST(EmojiMerge, AMadeEmojiIsStoredTargetFirstAndTheOtherOrderIsRefusedWithItsPicture) {
    emoji_test::EmojiGameOptions options;
    options.screen = true;  // the refusal shows the stored picture: it needs textures
    EmojiGame emoji(options);
    auto [target, dragged] = emoji.NextListedPair();
    Element* a = emoji.PlaceOnWorkspace(target, 380, 600);
    Element* b = emoji.PlaceOnWorkspace(dragged, 700, 600);
    ASSERT_TRUE(a && b);
    // The first argument is the piece that is dragged, the second the one it lands on. The piece
    // lying still is the target and comes first in the recipe.
    emoji.DropOnto(*b, *a);
    Emoji::PopupNewElement* popup = emoji.Controller().popupNewElement.Get();
    EXPECT_FALSE(emoji.Controller().btnHome.Get()->Owner().ActiveSelf()) << "the six buttons hide while it runs";
    EXPECT_FALSE(a->Owner().ActiveInHierarchy()) << "both pieces leave the workspace";
    EXPECT_FALSE(b->Owner().ActiveInHierarchy());
    // IsLoading is a passing state, so it is caught here, before WaitForMerges runs the game on
    // until the picture is in.
    ASSERT_TRUE(emoji.Game().RunUntil([&] { return popup->IsLoading(); }, 1.5))
        << "the popup opens with its spinner once the effect is over";
    ASSERT_TRUE(emoji.WaitForMerges());

    const std::string key = Emoji::MadeEmojiKey(target, dragged);
    // Find gives a pointer to the stored entry, or null if the key is absent. The entry is itself
    // dereferenced to reach the record, hence the double star below.
    const auto* record = emoji.Datas().dataUser.AllElementMerge.Find(key);
    ASSERT_NE(record, nullptr) << key;
    EXPECT_EQ((*record)->recipes, Emoji::Recipe(target, dragged));
    const auto png = services::DecodePng(*(*record)->ByteIcon.Read(&emoji.Game().Store()));
    ASSERT_TRUE(png.has_value()) << "the stored bytes are the PNG file of the picture";
    EXPECT_GT(png->width, 100);
    EXPECT_EQ(emoji.Datas().dataMergeSuccessfully.Datas.size(), 1u);
    EXPECT_EQ(emoji.Controller().SuccessfulMergeElement.Get()->acountItemElement, 1);
    EXPECT_EQ(emoji.Controller().panelLibrary.Get()->acountElementInLibarry, 1);
    EXPECT_TRUE(popup->btnOkay.Get()->IsInteractable());
    EXPECT_TRUE(emoji.Controller().btnHome.Get()->Owner().ActiveSelf());
    popup->btnOkay.Get()->Press();
    emoji.Game().Wait(0.8);
    EXPECT_TRUE(emoji.Controller().balloonRedBtnMenu.Get()->ActiveSelf()) << "the library button shows its red dot";

    // The same pair the other way round: refused, both pieces stay, the picture floats up and goes.
    Element* c = emoji.PlaceOnWorkspace(dragged, 380, 500);
    // The types have changed places: if the first drop put Y on X, this one puts X on Y. The
    // recipe would read Y, X, yet the record made as X, Y must still be found.
    Element* d = emoji.PlaceOnWorkspace(target, 700, 500);
    ASSERT_TRUE(c && d);
    emoji.DropOnto(*d, *c);
    // Checked straight after the drop with no time run: the refusal is decided at once and starts
    // no merge, and the record count stays at 1.
    EXPECT_EQ(emoji.Controller().MergesInFlight(), 0);
    EXPECT_EQ(emoji.Datas().dataUser.AllElementMerge.Size(), 1u);
    EXPECT_EQ(FloatingPictures(emoji), 1);
    EXPECT_TRUE(c->Owner().ActiveSelf());
    EXPECT_TRUE(d->Owner().ActiveSelf());
    emoji.Game().Wait(1.0);
    EXPECT_EQ(FloatingPictures(emoji), 0) << "the floating picture goes 300 ms after its rise";
}

// The count runs 6, back to 0 with the success, 6 again, then 7. That is thirteen failures in all,
// so a counter that missed the reset would open the hint during the second six.
TEST(EmojiMerge, SevenFailuresInARowOpenTheHintAndASuccessStartsTheCountAgain) {
    EmojiGame emoji;
    auto [target, dragged] = emoji.NextListedPair();
    // Making the pair first means that each later drop of the same two types is refused, which
    // gives a failure that can be repeated at will.
    ASSERT_TRUE(emoji.MakeEmoji(target, dragged));
    engine::GameObject* hint = emoji.Controller().popupHint.Get();
    Element* a = emoji.PlaceOnWorkspace(target, 380, 600);
    Element* b = emoji.PlaceOnWorkspace(dragged, 700, 600);
    ASSERT_TRUE(a && b);
    const auto fail = [&](int times) {
        for (int i = 0; i < times; ++i) {
            emoji.DropOnto(*b, *a);
            emoji.Game().Wait(0.5);
            // A refused piece stays where it was dropped, on the target: take it off again.
            emoji.MoveTo(*b, 700, 600);
        }
    };
    fail(6);
    EXPECT_FALSE(hint->ActiveSelf());
    // A pair not made yet is needed here, as dropping the first one again would be one more
    // failure and not a success.
    auto [otherTarget, otherDragged] = emoji.NextListedPair();
    ASSERT_TRUE(emoji.MakeEmoji(otherTarget, otherDragged));
    fail(6);
    EXPECT_FALSE(hint->ActiveSelf()) << "six failures, a success and six more do not open the hint";
    fail(1);
    EXPECT_TRUE(hint->ActiveSelf()) << "the seventh failure in a row opens it";
    // Opening the hint also sets the count back, so the next run of failures starts from zero.
    EXPECT_EQ(emoji.Controller().numberOfFailedMerges, 0);
}

TEST(EmojiMerge, APairWithoutAPictureFailsWithoutOne) {
    EmojiGame emoji;
    // Find two first-page emojis the pair data does not list together.
    std::vector<TypeEmoji> page;
    for (const auto& [type, glyph] : emoji.Datas().Catalogues.DataEmoji.Datas) page.push_back(type);
    // none stands for "nothing found". Both are set together, so testing x alone is enough below.
    TypeEmoji x = TypeEmoji::none, y = TypeEmoji::none;
    for (TypeEmoji first : page) {
        for (TypeEmoji second : page) {
            std::string url;
            // Only the answer matters; the url is a required output that is not read. An emoji
            // paired with itself is left out. The loops do not stop at a match, so the last
            // unlisted pair is the one used.
            if (first != second && !emoji.Controller().CanLoadEmojiTexture(first, second, url)) {
                x = first;
                y = second;
            }
        }
    }
    // Whether such a pair exists depends on the catalogue data, so its absence skips the test
    // instead of failing it.
    if (x == TypeEmoji::none) GTEST_SKIP() << "every first-page pair has a picture";
    Element* a = emoji.PlaceOnWorkspace(x, 380, 600);
    Element* b = emoji.PlaceOnWorkspace(y, 700, 600);
    emoji.DropOnto(*b, *a);
    EXPECT_EQ(emoji.Controller().MergesInFlight(), 0);
    // Unlike the refusal of a pair made before, there is no stored picture to float up, but the
    // failure is still counted.
    EXPECT_EQ(FloatingPictures(emoji), 0);
    EXPECT_EQ(emoji.Controller().numberOfFailedMerges, 1);
}

// A picture server that holds every answer until the test lets it go (or 20 s pass).
class HeldPictures {
  public:
    // The handler keeps references to this object and to the given server, so both must outlive
    // the requests. It serves the same pictures as that server, only later.
    explicit HeldPictures(services::PictureServer& pictures)
        : server_([this, &pictures](const std::string&, const std::string& path, const std::string&) {
              // Counted before the hold, so a test can see that a request has arrived while its
              // answer is still kept back.
              ++asked_;
              const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
              while (!released_ && std::chrono::steady_clock::now() < until) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
              }
              test_support::LoopbackServer::Reply reply;
              // The name is what follows the last slash: "/a/b.png" asks for "b.png". With no
              // slash, rfind gives npos, and adding 1 wraps to 0, so the whole path is used.
              const auto png = pictures.Picture(path.substr(path.rfind('/') + 1));
              reply.status = png ? 200 : 404;
              reply.body = png.value_or("");
              reply.content_type = "image/png";
              return reply;
          }) {}
    // Lets a handler that is still polling leave its loop before the members are destroyed;
    // otherwise it could go on for the rest of the 20 seconds.
    ~HeldPictures() { released_ = true; }

    void Release() { released_ = true; }
    int Asked() const { return asked_; }
    std::string Root() const { return server_.Url("/"); }

  private:
    // The flags are atomic because the handler waits on them while the test runs on. They are
    // declared before the server, so they exist before it can take a request and are destroyed
    // after it.
    std::atomic<bool> released_{false};
    std::atomic<int> asked_{0};
    test_support::LoopbackServer server_;
};

struct Counted {
    std::size_t made;
    std::size_t level;
    int bar;
    int library;
    std::size_t listed;
};

// The values fill Counted by position, so their order must follow its fields.
Counted CountedOf(EmojiGame& emoji) {
    Emoji::PanelLibrary& library = *emoji.Controller().panelLibrary.Get();
    return {emoji.Datas().dataUser.AllElementMerge.Size(), emoji.Datas().dataMergeSuccessfully.Datas.size(),
            emoji.Controller().SuccessfulMergeElement.Get()->acountItemElement, library.acountElementInLibarry,
            library.ItemCount()};
}

// Every count of made emojis tells the same number: the records, the level bar, the library's
// counter and its list.
::testing::AssertionResult CountsAgree(EmojiGame& emoji, std::size_t expected) {
    const Counted c = CountedOf(emoji);
    // Two of the five counts are int and three are size_t; this copy keeps each comparison within
    // one type.
    const auto n = static_cast<int>(expected);
    if (c.made == expected && c.level == expected && c.bar == n && c.library == n && c.listed == expected) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "expected " << expected << " everywhere; records " << c.made
                                         << ", level record " << c.level << ", level bar " << c.bar
                                         << ", library counter " << c.library << ", library list " << c.listed;
}

class EmojiMergeInFlight : public ::testing::TestWithParam<bool> {};

// The pair dropped a second time while its picture is still on the way (the same way round, or the
// other way round) is refused as a pair made before is: one download, one count everywhere.
TEST_P(EmojiMergeInFlight, ASecondDropOfThePairBeforeItsPictureComesIsRefused) {
    const bool reversed = GetParam();
    EmojiGame emoji;
    // Declared after the game, so it is destroyed first, while the server it draws from still
    // exists. The root URL must be switched before the first drop, or the picture would be asked
    // for elsewhere.
    HeldPictures held(emoji.Server());
    Emoji::Utilities::SetRootUrl(held.Root());
    auto [target, dragged] = emoji.NextListedPair();
    Element* a = emoji.PlaceOnWorkspace(target, 200, 330);
    Element* b = emoji.PlaceOnWorkspace(dragged, 880, 330);
    // With reversed false, d onto c repeats target and dragged as in the first drop. With true, c
    // holds the dragged type and d the target, giving the opposite recipe. These are separate
    // pieces because the first two leave the workspace.
    Element* c = emoji.PlaceOnWorkspace(reversed ? dragged : target, 380, 650);
    Element* d = emoji.PlaceOnWorkspace(reversed ? target : dragged, 700, 650);
    ASSERT_TRUE(a && b && c && d);
    emoji.DropOnto(*b, *a);
    ASSERT_EQ(emoji.Controller().MergesInFlight(), 1);
    Emoji::PopupNewElement* popup = emoji.Controller().popupNewElement.Get();
    // While the merge effect plays the popup is not up yet: the workspace still takes the drop.
    ASSERT_FALSE(popup->Owner().ActiveSelf());
    const int failedBefore = emoji.Controller().numberOfFailedMerges;
    emoji.DropOnto(*d, *c);
    EXPECT_EQ(emoji.Controller().MergesInFlight(), 1) << "the second drop started a second merge";
    EXPECT_EQ(emoji.Controller().numberOfFailedMerges, failedBefore + 1) << "refused as any failed merge is";
    EXPECT_TRUE(c->Owner().ActiveInHierarchy() && d->Owner().ActiveInHierarchy()) << "the refused pieces stay";

    // Held at the server: nothing is counted anywhere yet.
    ASSERT_TRUE(emoji.RunPaced([&] { return held.Asked() >= 1; }, 5));
    // The request is known to be held by now. The extra half second gives a count that rises too
    // early time to show.
    emoji.Game().Wait(0.5);
    EXPECT_TRUE(CountsAgree(emoji, 0));
    held.Release();
    ASSERT_TRUE(emoji.RunPaced(
        [&] {
            // Runs at each poll, with the record count itself as the expected number: 0 before the
            // picture is stored and 1 after. The other four counts must therefore move together
            // with the records, not just agree at the end.
            EXPECT_TRUE(CountsAgree(emoji, emoji.Datas().dataUser.AllElementMerge.Size()));
            return emoji.Controller().MergesInFlight() == 0;
        },
        15));
    EXPECT_EQ(held.Asked(), 1) << "one picture asked for";
    EXPECT_TRUE(CountsAgree(emoji, 1));
    popup->btnOkay.Get()->Press();
    emoji.Game().Wait(0.8);
    EXPECT_TRUE(CountsAgree(emoji, 1));
    // The save is flushed before the store is read, so the check below sees what was written and
    // not the copy in memory.
    emoji.Datas().SaveData();
    emoji.Datas().FlushSaves();
    const auto stored = services::LoadRecord<Emoji::DataUser>(emoji.Game().Store(), KeyES3Manager::Emoiji_KeyDataUser);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->AllElementMerge.Size(), 1u) << "the store holds what the screen counts";
}

INSTANTIATE_TEST_SUITE_P(Drops, EmojiMergeInFlight, ::testing::Bool(),
                         [](const auto& param) { return std::string(param.param ? "OtherWayRound" : "SameWayRound"); });

}  // namespace

namespace {

// The new-emoji popup hides the words its card's edge would cut in two, but the menu's emojis are
// pictures: every one stays drawn while the popup is up, however near the card they lie.
TEST(EmojiMerge, TheOpenPopupHidesNoEmojiOfTheMenu) {
    EmojiGame emoji;
    auto [target, dragged] = emoji.NextListedPair();
    Element* a = emoji.PlaceOnWorkspace(target, 380, 600);
    Element* b = emoji.PlaceOnWorkspace(dragged, 700, 600);
    ASSERT_TRUE(a && b);
    emoji.DropOnto(*b, *a);
    Emoji::PopupNewElement* popup = emoji.Controller().popupNewElement.Get();
    // The colours must be read while the popup is up, so the test stops at its loading state and
    // lets the merge finish only after the check.
    ASSERT_TRUE(emoji.Game().RunUntil([&] { return popup->IsLoading(); }, 1.5));
    engine::GameObject* menu = emoji.Controller().m_ContainerEmoji.Get();
    ASSERT_NE(menu, nullptr);
    int pieces = 0;
    // The menu's emojis are drawn by Text components too, so they could be caught by the hiding of
    // words. An alpha of 0 is what counts as hidden here.
    for (engine::Text* text : menu->GetComponentsInChildren<engine::Text>()) {
        ++pieces;
        EXPECT_GT(text->GetColor().a, 0.f) << text->GetText() << " was hidden under the popup";
    }
    // Guards the loop above, which would pass without checking anything if the menu had no Text
    // components.
    EXPECT_GT(pieces, 12);
    ASSERT_TRUE(emoji.WaitForMerges());
}

}  // namespace
