// The pictures of the pairs the player could make next are fetched in the background: a merge of one
// shows its picture as its popup opens, with no request then; a merge's own download never waits
// behind a prefetch; plans that no longer apply are dropped; a metered or absent network gets none.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "emoji/CachedPictures.h"
#include "emoji/Element.h"
#include "emoji/GameController.h"
#include "emoji/PicturePrefetch.h"
#include "emoji/PopupNewElement.h"
#include "emoji/PrefabDatas.h"
#include "emoji/Utilities.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/services/picture_cache.h"
#include "platform/services/reachability.h"
#include "tests/emoji/emoji_game.h"
#include "tests/support/loopback_server.h"

namespace {

using emoji_test::EmojiGame;
using Emoji::Element;
using Emoji::TypeEmoji;
using services::NetworkReachability;
using test_support::LoopbackServer;

// Forwards to the picture server, remembers the pictures asked for in order, and while told to
// holds every new request until released.
class OrderedPictures {
  public:
    explicit OrderedPictures(services::PictureServer& pictures)
        : server_([this, &pictures](const std::string&, const std::string& path, const std::string&) {
              const std::string name = path.substr(path.rfind('/') + 1);
              {
                  const std::lock_guard<std::mutex> lock(mutex_);
                  asked_.push_back(name);
              }
              if (hold_) {
                  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                  while (!released_ && std::chrono::steady_clock::now() < until) {
                      std::this_thread::sleep_for(std::chrono::milliseconds(5));
                  }
              }
              LoopbackServer::Reply reply;
              const auto png = pictures.Picture(name);
              reply.status = png ? 200 : 404;
              reply.body = png.value_or("");
              reply.content_type = "image/png";
              return reply;
          }) {}
    ~OrderedPictures() { released_ = true; }

    // Requests from now on are held (true) or answered at once (false); held ones stay held.
    void HoldNew(bool hold) { hold_ = hold; }
    void Release() { released_ = true; }
    std::string Root() const { return server_.Url("/"); }
    std::vector<std::string> Asked() const {
        const std::lock_guard<std::mutex> lock(mutex_);
        return asked_;
    }

  private:
    std::atomic<bool> hold_{false};
    std::atomic<bool> released_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> asked_;
    LoopbackServer server_;
};

emoji_test::EmojiGameOptions OnNetwork(NetworkReachability network) {
    emoji_test::EmojiGameOptions options;
    options.configure = [network](ServiceOptions& service) { service.network = network; };
    return options;
}

Emoji::PicturePrefetch& Prefetch(EmojiGame& emoji) {
    engine::GameObject* controllers = emoji.Game().Find("EmojiCanvas/Controllers");
    Emoji::PicturePrefetch* prefetch = controllers ? controllers->GetComponent<Emoji::PicturePrefetch>() : nullptr;
    if (!prefetch) throw std::runtime_error("the Emoji scene has no picture prefetch");
    return *prefetch;
}

// The picture's file name as the server is asked for it.
std::string FileOf(const std::string& url) {
    return url.substr(url.rfind('/') + 1);
}

std::string UrlOf(EmojiGame& emoji, TypeEmoji target, TypeEmoji dragged) {
    std::string url;
    EXPECT_TRUE(emoji.Controller().CanLoadEmojiTexture(target, dragged, url));
    return url;
}

std::size_t CountOf(const std::vector<std::string>& asked, const std::string& name) {
    return static_cast<std::size_t>(std::count(asked.begin(), asked.end(), name));
}

TEST(EmojiPrefetch, APrefetchedMergeShowsItsPictureAsThePopupOpensWithNoRequestAtMergeTime) {
    emoji_test::EmojiGameOptions options = OnNetwork(NetworkReachability::ReachableViaLocalAreaNetwork);
    options.screen = true;  // the popup's picture is a texture
    EmojiGame emoji(options);
    OrderedPictures server(emoji.Server());
    Emoji::Utilities::SetRootUrl(server.Root());
    const auto [target, dragged] = emoji.NextListedPair();
    const std::string url = UrlOf(emoji, target, dragged);
    const std::string name = FileOf(url);
    Element* a = emoji.PlaceOnWorkspace(target, 380, 600);
    Element* b = emoji.PlaceOnWorkspace(dragged, 700, 600);
    ASSERT_TRUE(a && b);
    ASSERT_TRUE(emoji.RunPaced([&] { return Emoji::IsPictureCached(url); }, 10))
        << "two pieces on the workspace: their pair is fetched before it is made";
    EXPECT_FALSE(emoji.Datas().CheckEmojisAlreadyExist(target, dragged)) << "fetched is not made";
    const std::size_t askedBefore = server.Asked().size();

    emoji.DropOnto(*b, *a);
    Emoji::PopupNewElement* popup = emoji.Controller().popupNewElement.Get();
    int frames = 0;
    while (!popup->Owner().ActiveInHierarchy() && frames++ < 600) emoji.Game().Frames(1);
    ASSERT_TRUE(popup->Owner().ActiveInHierarchy()) << "the popup never opened";
    // The first frame the popup is there, it shows the picture: no spinner, OK ready.
    EXPECT_FALSE(popup->IsLoading()) << "the spinner showed for a cached picture";
    EXPECT_TRUE(popup->iconNewElement.Get()->Owner().ActiveInHierarchy());
    EXPECT_TRUE(popup->iconNewElement.Get()->GetSprite().IsValid()) << "the icon holds the picture";
    EXPECT_TRUE(popup->btnOkay.Get()->IsInteractable());
    EXPECT_TRUE(emoji.Datas().CheckEmojisAlreadyExist(target, dragged)) << "recorded on that frame";
    ASSERT_TRUE(emoji.WaitForMerges());

    const std::vector<std::string> asked = server.Asked();
    EXPECT_EQ(CountOf(asked, name), 1u) << "the pair's picture came down once, by the prefetch";
    EXPECT_EQ(CountOf({asked.begin() + static_cast<std::ptrdiff_t>(askedBefore), asked.end()}, name), 0u)
        << "no request for it at merge time";
}

// A prefetch held by a slow server does not hold the merge: the merge's request is the next one
// the server sees, and the merge ends while the prefetch is still on its way.
TEST(EmojiPrefetch, AMergesOwnDownloadGoesFirstAndNeverWaitsBehindAPrefetch) {
    EmojiGame emoji(OnNetwork(NetworkReachability::ReachableViaLocalAreaNetwork));
    OrderedPictures server(emoji.Server());
    Emoji::Utilities::SetRootUrl(server.Root());
    const auto [target, dragged] = emoji.NextListedPair();
    const std::string name = FileOf(UrlOf(emoji, target, dragged));

    server.HoldNew(true);
    Element* a = emoji.PlaceOnWorkspace(target, 380, 600);
    ASSERT_TRUE(a);
    ASSERT_TRUE(emoji.RunPaced([&] { return !server.Asked().empty(); }, 5)) << "a lone piece is prefetched for";
    ASSERT_GT(Prefetch(emoji).Waiting(), 0u) << "more is planned behind the one held";
    server.HoldNew(false);

    Element* b = emoji.PlaceOnWorkspace(dragged, 700, 600);
    ASSERT_TRUE(b);
    emoji.DropOnto(*b, *a);
    ASSERT_TRUE(emoji.WaitForMerges()) << "the merge waited on the held prefetch";
    EXPECT_TRUE(emoji.Datas().CheckEmojisAlreadyExist(target, dragged));
    const std::vector<std::string> asked = server.Asked();
    ASSERT_EQ(asked.size(), 2u) << "one prefetch held, then the merge's own request, nothing between";
    EXPECT_EQ(asked[1], name);
    server.Release();
}

TEST(EmojiPrefetch, WhatWasPlannedForPiecesThatLeftIsDropped) {
    EmojiGame emoji(OnNetwork(NetworkReachability::ReachableViaLocalAreaNetwork));
    OrderedPictures server(emoji.Server());
    Emoji::Utilities::SetRootUrl(server.Root());
    const auto [target, dragged] = emoji.NextListedPair();
    server.HoldNew(true);
    Element* a = emoji.PlaceOnWorkspace(target, 380, 600);
    ASSERT_TRUE(a);
    ASSERT_TRUE(emoji.RunPaced([&] { return !server.Asked().empty(); }, 5));
    ASSERT_GT(Prefetch(emoji).Waiting(), 0u);

    // The piece goes back onto the menu (deleted): nothing it could make applies any more.
    Element* slot = emoji.MenuPiece(dragged);
    ASSERT_TRUE(slot);
    emoji.DropOnto(*a, *slot);
    ASSERT_TRUE(emoji.Controller().ListElement.empty());
    server.HoldNew(false);
    server.Release();
    emoji.RunPaced([] { return false; }, 1.5);
    EXPECT_EQ(Prefetch(emoji).Waiting(), 0u);
    EXPECT_EQ(server.Asked().size(), 1u) << "only the download already on its way";
}

TEST(EmojiPrefetch, OnlyALocalNetworkAsTheConnectivityCheckReportsItIsUsed) {
    const std::pair<NetworkReachability, bool> networks[] = {
        {NetworkReachability::ReachableViaLocalAreaNetwork, true},
        {NetworkReachability::ReachableViaCarrierDataNetwork, false},
        {NetworkReachability::NotReachable, false},
    };
    for (const auto& [network, prefetched] : networks) {
        EmojiGame emoji(OnNetwork(network));
        OrderedPictures server(emoji.Server());
        Emoji::Utilities::SetRootUrl(server.Root());
        const char* what = services::ReachabilityName(network);
        const auto [target, dragged] = emoji.NextListedPair();
        const std::string url = UrlOf(emoji, target, dragged);
        ASSERT_TRUE(emoji.PlaceOnWorkspace(target, 380, 600) && emoji.PlaceOnWorkspace(dragged, 700, 600)) << what;
        emoji.RunPaced([&] { return Emoji::IsPictureCached(url); }, prefetched ? 10 : 2);
        EXPECT_EQ(Emoji::IsPictureCached(url), prefetched) << what;
        EXPECT_EQ(!server.Asked().empty(), prefetched) << what;
        EXPECT_EQ(Prefetch(emoji).Started() > 0, prefetched) << what;
        if (prefetched) {
            // Bounded: one picture per kSecondsBetween at most, and no more than planned.
            emoji.RunPaced([] { return false; }, 1);
            EXPECT_LE(static_cast<std::size_t>(Prefetch(emoji).Started()), Emoji::PicturePrefetch::kMostPlanned)
                << what;
        }
    }
}

}  // namespace
