// A picture that does not come: the popup offers Retry and Close, nothing is recorded, and the
// player can always go on.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <initializer_list>
#include <string>

#include "emoji/Element.h"
#include "emoji/GameController.h"
#include "emoji/MadeEmojiRecords.h"
#include "emoji/PanelLibrary.h"
#include "emoji/PopupHint.h"
#include "emoji/PopupNewElement.h"
#include "emoji/PrefabDatas.h"
#include "emoji/SuccessfulMergeElement.h"
#include "emoji/Utilities.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/button.h"
#include "tests/emoji/emoji_game.h"
#include "tests/support/loopback_server.h"

namespace {

using Emoji::Element;
using emoji_test::EmojiGame;
using test_support::LoopbackServer;

// What PictureProxy answers a request with. Picture passes on what the picture server has,
// NotFound and NotPng answer with something that is no picture, and Stall keeps the asker waiting.
enum class Answer { Picture, NotFound, NotPng, Stall };

// Stands between the game and the picture server and answers as the test says.
class PictureProxy {
  public:
    // The handler reads the current answer at each request, so a test can switch it between a
    // failed try and its retry without a new server or root URL.
    explicit PictureProxy(services::PictureServer& pictures)
        : server_([this, &pictures](const std::string&, const std::string& path, const std::string&) {
              // Counted before the answer is chosen, so a request that then stalls is in Asked()
              // too; PictureBound waits for exactly that.
              ++asked_;
              LoopbackServer::Reply reply;
              switch (answer_.load()) {
                  case Answer::Picture: {
                      // The name is what follows the last slash: "/a/b.png" gives "b.png". Without
                      // a slash rfind gives npos, npos + 1 wraps to 0 and the whole path is the
                      // name.
                      const auto png = pictures.Picture(path.substr(path.rfind('/') + 1));
                      // A name the picture server does not know is a 404 with an empty body, so
                      // even Answer::Picture can end in a failure.
                      reply.status = png ? 200 : 404;
                      reply.body = png.value_or("");
                      reply.content_type = "image/png";
                      break;
                  }
                  case Answer::NotFound:
                      reply.status = 404;
                      break;
                  case Answer::NotPng:
                      // The status is left at the reply's default; the body and the content type
                      // are what set this case apart from NotFound.
                      reply.body = "<html>not a picture</html>";
                      reply.content_type = "text/html";
                      break;
                  case Answer::Stall:
                      server_.Stall();
                      break;
              }
              return reply;
          }) {}

    void Set(Answer answer) { answer_ = answer; }
    std::string Root() const { return server_.Url("/"); }
    int Asked() const { return asked_; }

  private:
    // Atomic, as is the counter, so the test may set and read them while the handler runs on
    // another thread.
    std::atomic<Answer> answer_{Answer::Picture};
    std::atomic<int> asked_{0};
    // Declared last on purpose: members are built in order and destroyed in reverse, so the answer
    // and the counter exist before the handler can run and outlive the server.
    LoopbackServer server_;
};

// The four places where a made emoji shows: the merge records, the level's list, the level bar's
// counter and the library's counter.
struct Counts {
    std::size_t made;
    std::size_t level;
    int bar;
    int library;
};

// Copies the numbers out, so a snapshot taken before a drop stays as it was while the game goes
// on.
Counts CountsOf(EmojiGame& emoji) {
    return {emoji.Datas().dataUser.AllElementMerge.Size(), emoji.Datas().dataMergeSuccessfully.Datas.size(),
            emoji.Controller().SuccessfulMergeElement.Get()->acountItemElement,
            emoji.Controller().panelLibrary.Get()->acountElementInLibarry};
}

// EXPECT rather than ASSERT, so one run reports each of the four counts that moved.
void ExpectUnchanged(const Counts& before, const Counts& after, const char* why) {
    EXPECT_EQ(after.made, before.made) << why;
    EXPECT_EQ(after.level, before.level) << why;
    EXPECT_EQ(after.bar, before.bar) << why;
    EXPECT_EQ(after.library, before.library) << why;
}

// The popup's card is tight around what it shows: no band wider than the spacing of its pieces
// between the title, the pieces of this state and the card's bottom edge.
void ExpectCardHugs(EmojiGame& emoji, std::initializer_list<const char*> shown, const char* state) {
    constexpr float kWidestBand = 96;
    const engine::GameObject* card = emoji.Game().Find("PopupNewElement/Card");
    ASSERT_NE(card, nullptr);
    // Example: a card with y 100 and h 800 has its top at 900. A first piece with y 780 and h 60
    // has its top at 840, a band of 60, which passes; the walk then goes on from 780. So `shown`
    // must list the pieces from top to bottom.
    const engine::Rect frame = card->Transform().WorldRect();
    float above = frame.y + frame.h;  // world y is up: walk down from the card's top edge
    for (const char* path : shown) {
        const engine::GameObject* piece = emoji.Game().Find(std::string("PopupNewElement/Card/") + path);
        // An ASSERT in a helper returns from the helper alone; the failure is recorded, but the
        // calling test runs on.
        ASSERT_TRUE(piece && piece->ActiveInHierarchy()) << state << ": " << path;
        const engine::Rect rect = piece->Transform().WorldRect();
        EXPECT_LE(above - (rect.y + rect.h), kWidestBand) << state << ": empty band over " << path;
        above = rect.y;
    }
    EXPECT_LE(above - frame.y, kWidestBand) << state << ": empty band at the card's bottom";
    // Needed beside the check above: a piece that hangs out makes the difference negative, which
    // is under the widest band. With the card's bottom at 100 and the piece's at 80, -20 would
    // pass there.
    EXPECT_GE(above, frame.y) << state << ": the last piece hangs out of the card";
}

// The parameter is the way the picture fails; the popup must behave the same for each.
class PictureFailure : public ::testing::TestWithParam<Answer> {};

TEST_P(PictureFailure, ChangesNothingLeavesThePopupUsableAndRetrySucceedsOnceThePictureComes) {
    EmojiGame emoji;
    // Declared after the game, so it is destroyed first: its handler holds a reference to the
    // game's picture server.
    PictureProxy proxy(emoji.Server());
    proxy.Set(GetParam());
    Emoji::Utilities::SetRootUrl(proxy.Root());
    auto [target, dragged] = emoji.NextListedPair();
    Element* a = emoji.PlaceOnWorkspace(target, 380, 600);
    Element* b = emoji.PlaceOnWorkspace(dragged, 700, 600);
    ASSERT_TRUE(a && b);
    // Taken with both pieces already placed, so what follows is measured against the drop alone.
    const Counts before = CountsOf(emoji);
    emoji.DropOnto(*b, *a);
    Emoji::PopupNewElement* popup = emoji.Controller().popupNewElement.Get();
    // A stalled answer is given up after ten seconds of the game's real-time clock.
    ASSERT_TRUE(emoji.RunPaced([&] { return popup->IsFailed(); }, 15)) << "the popup never offered a retry";
    ExpectUnchanged(before, CountsOf(emoji), "nothing is recorded without a picture");
    EXPECT_FALSE(emoji.Datas().CheckEmojisAlreadyExist(target, dragged)) << "the pair stays unmade";
    EXPECT_TRUE(popup->btnRetry.Get()->IsInteractable());
    EXPECT_TRUE(popup->btnClose.Get()->IsInteractable());
    EXPECT_FALSE(popup->btnOkay.Get()->Owner().ActiveInHierarchy());
    ExpectCardHugs(emoji, {"TxtTitle", "Failed/TxtFailed", "Failed/BtnRetry"}, "failed");

    // Switched before the tap, since the retry's request would otherwise meet the same failure
    // again.
    proxy.Set(Answer::Picture);
    ASSERT_TRUE(emoji.Game().Tap("PopupNewElement/Card/Failed/BtnRetry"));
    ASSERT_TRUE(emoji.WaitForMerges());
    EXPECT_TRUE(emoji.Datas().CheckEmojisAlreadyExist(target, dragged)) << "Retry made it";
    EXPECT_EQ(CountsOf(emoji).library, before.library + 1);
    EXPECT_TRUE(popup->btnOkay.Get()->IsInteractable());
    ExpectCardHugs(emoji, {"TxtTitle", "IconHome", "BtnOkay"}, "picture");
}

// Answer::Picture is left out because it does not fail.
INSTANTIATE_TEST_SUITE_P(EmojiPicture, PictureFailure,
                         ::testing::Values(Answer::NotFound, Answer::NotPng, Answer::Stall),
                         [](const auto& param) {
                             // These become the end of the test names, where gtest takes only
                             // letters, digits and underscores, and each must be unique within the
                             // suite.
                             switch (param.param) {
                                 case Answer::NotFound: return std::string("NotFound");
                                 case Answer::NotPng: return std::string("NotAPng");
                                 case Answer::Stall: return std::string("Stalled");
                                 default: return std::string("Picture");
                             }
                         });

// Here nothing listens on the port, so the connection itself fails, unlike the bad answers above.
TEST(EmojiPicture, WithTheServerDownClosePutsThePiecesBackAndTheButtonsReturn) {
    EmojiGame emoji;
    Emoji::Utilities::SetRootUrl("http://127.0.0.1:" + std::to_string(test_support::ClosedPort()) + "/");
    auto [target, dragged] = emoji.NextListedPair();
    Element* a = emoji.PlaceOnWorkspace(target, 380, 600);
    Element* b = emoji.PlaceOnWorkspace(dragged, 700, 600);
    ASSERT_TRUE(a && b);
    // Handles instead of the raw pointers, so the test can check that both pieces still exist
    // after the close before it touches them.
    const engine::Handle<Element> first(a), second(b);
    const Counts before = CountsOf(emoji);
    emoji.DropOnto(*b, *a);
    Emoji::PopupNewElement* popup = emoji.Controller().popupNewElement.Get();
    ASSERT_TRUE(emoji.RunPaced([&] { return popup->IsFailed(); }, 15));
    ASSERT_TRUE(emoji.Game().Tap("PopupNewElement/Card/Failed/BtnClose"));
    ASSERT_TRUE(emoji.WaitForMerges());
    emoji.Game().Wait(0.5);
    ExpectUnchanged(before, CountsOf(emoji), "a closed popup records nothing");
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first.Get()->Owner().ActiveInHierarchy()) << "the pieces come back to the workspace";
    EXPECT_TRUE(second.Get()->Owner().ActiveInHierarchy());
    EXPECT_EQ(emoji.Controller().ListElement.size(), 2u);
    const engine::Rect firstRect = first.Get()->Transform().WorldRect();
    const engine::Rect secondRect = second.Get()->Transform().WorldRect();
    const engine::Rect overlap = firstRect.Intersect(secondRect);
    // Compares the shared area, with a little room for rounding: along a side of 140, an overlap
    // 0.005 wide is 0.7 and passes, one 0.01 wide is 1.4 and fails.
    EXPECT_LE(overlap.w * overlap.h, 1.0f) << "the pieces come back apart, neither hiding the other";
    EXPECT_FALSE(popup->Owner().ActiveSelf());
    EXPECT_TRUE(emoji.Controller().btnHome.Get()->Owner().ActiveSelf()) << "the six buttons are back";
    EXPECT_TRUE(emoji.Controller().btnMenu.Get()->Owner().ActiveSelf());

    // The same pieces merge once the server is back.
    Emoji::Utilities::SetRootUrl(emoji.Server().RootUrl());
    // Dropped in the same order as before, so it is the same target and dragged pair that gets
    // made.
    emoji.DropOnto(*second.Get(), *first.Get());
    ASSERT_TRUE(emoji.WaitForMerges());
    EXPECT_TRUE(emoji.Datas().CheckEmojisAlreadyExist(target, dragged));
}

// Who asks for the picture that never comes; the two ways in share one test body and one time
// bound.
enum class Asker { Merge, Hint };

class PictureBound : public ::testing::TestWithParam<Asker> {};

// A merge's picture and a hint's picture wait as long as each other for a server that never
// answers: still waiting a second before the bound, given up just after it.
TEST_P(PictureBound, APictureThatNeverComesIsGivenUpAfterTenSeconds) {
    EmojiGame emoji;
    PictureProxy proxy(emoji.Server());
    proxy.Set(Answer::Stall);
    Emoji::Utilities::SetRootUrl(proxy.Root());
    Emoji::GameController& game = emoji.Controller();
    // Set by both branches, so the timing checks below need not know who asked. The lambdas copy
    // their pointer, as the local variables are gone when the branch ends.
    std::function<bool()> waiting;
    if (GetParam() == Asker::Merge) {
        auto [target, dragged] = emoji.NextListedPair();
        Element* a = emoji.PlaceOnWorkspace(target, 380, 600);
        Element* b = emoji.PlaceOnWorkspace(dragged, 700, 600);
        ASSERT_TRUE(a && b);
        emoji.DropOnto(*b, *a);
        Emoji::PopupNewElement* popup = game.popupNewElement.Get();
        waiting = [popup] { return popup->IsLoading() && !popup->IsFailed(); };
    } else {
        // The hint button, once its first countdown is over, by a tap.
        emoji.Game().Wait(8.5);
        ASSERT_TRUE(game.btnHintOff.Get()->Owner().ActiveInHierarchy());
        ASSERT_TRUE(emoji.Game().Tap("BtnHintOff"));
        engine::GameObject* hintObject = game.popupHint.Get();
        ASSERT_NE(hintObject, nullptr);
        Emoji::PopupHint* hint = hintObject->GetComponent<Emoji::PopupHint>();
        ASSERT_NE(hint, nullptr);
        ASSERT_TRUE(hintObject->ActiveSelf());
        waiting = [hint] { return hint->IsLoading(); };
    }
    // The timing starts once the request has reached the proxy, so time spent before it, such as
    // the merge's own lead-in, does not count.
    ASSERT_TRUE(emoji.RunPaced([&] { return proxy.Asked() >= 1; }, 5)) << "no picture was asked for";
    ASSERT_TRUE(waiting());
    // The checks fall about 9 and 10.5 seconds after the request was seen. A bound of 10 passes
    // both; one of 8 fails the first and one of 12 the second.
    emoji.Game().Wait(9.0);
    EXPECT_TRUE(waiting()) << "given up before ten seconds";
    emoji.Game().Wait(1.5);
    EXPECT_FALSE(waiting()) << "still waiting after ten seconds";
    // A hint given up must also leave the play screen as it was, with the level bar in its place.
    if (GetParam() == Asker::Hint) {
        EXPECT_FALSE(game.hintShowGamePlay.Get()->ActiveSelf()) << "no picture, no strip";
        EXPECT_TRUE(game.SuccessfulMergeElement.Get()->Owner().ActiveSelf()) << "the level bar stays";
    }
}

INSTANTIATE_TEST_SUITE_P(EmojiPicture, PictureBound, ::testing::Values(Asker::Merge, Asker::Hint),
                         [](const auto& param) { return std::string(param.param == Asker::Merge ? "Merge" : "Hint"); });

}  // namespace
