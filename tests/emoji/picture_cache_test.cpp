// Mixed pictures come down once: a merge, a hint or a prefetch that had a pair's picture leaves it
// in the data dir's picture cache, the next merge of that pair takes it from there (also with the
// picture server gone), and a damaged cache file is downloaded again instead of shown.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "emoji/GameController.h"
#include "emoji/MadeEmojiRecords.h"
#include "emoji/PictureFetch.h"
#include "emoji/PopupNewElement.h"
#include "emoji/PrefabDatas.h"
#include "emoji/Utilities.h"
#include "platform/services/device_services.h"
#include "platform/services/picture_cache.h"
#include "platform/services/png_codec.h"
#include "platform/services/reachability.h"
#include "tests/emoji/emoji_game.h"
#include "tests/support/loopback_server.h"

namespace {

namespace fs = std::filesystem;
using emoji_test::EmojiGame;
using Emoji::TypeEmoji;
using test_support::LoopbackServer;

// Forwards to the picture server and remembers which pictures were asked for, in order.
class CountingPictures {
  public:
    explicit CountingPictures(services::PictureServer& pictures)
        : server_([this, &pictures](const std::string&, const std::string& path, const std::string&) {
              const std::string name = path.substr(path.rfind('/') + 1);
              {
                  const std::lock_guard<std::mutex> lock(mutex_);
                  asked_.push_back(name);
              }
              LoopbackServer::Reply reply;
              const auto png = pictures.Picture(name);
              reply.status = png ? 200 : 404;
              reply.body = png.value_or("");
              reply.content_type = "image/png";
              return reply;
          }) {}

    std::string Root() const { return server_.Url("/"); }
    std::vector<std::string> Asked() const {
        const std::lock_guard<std::mutex> lock(mutex_);
        return asked_;
    }

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> asked_;
    LoopbackServer server_;
};

// The picture's file name as the server is asked for it.
std::string FileOf(const std::string& url) {
    return url.substr(url.rfind('/') + 1);
}

std::string UrlOf(EmojiGame& emoji, TypeEmoji target, TypeEmoji dragged) {
    std::string url;
    EXPECT_TRUE(emoji.Controller().CanLoadEmojiTexture(target, dragged, url));
    return url;
}

// Fetches a pair's picture as a hint or a prefetch does, and waits for the answer.
Emoji::FetchedPicture Fetch(EmojiGame& emoji, const std::string& url) {
    auto answer = std::make_shared<std::optional<Emoji::FetchedPicture>>();
    Emoji::FetchMixedPicture(url, [answer](Emoji::FetchedPicture picture) { *answer = std::move(picture); });
    EXPECT_TRUE(emoji.RunPaced([&] { return answer->has_value(); }, 10)) << url;
    return answer->value_or(Emoji::FetchedPicture{});
}

std::vector<std::uint8_t> StoredPng(EmojiGame& emoji, TypeEmoji target, TypeEmoji dragged) {
    const auto* record = emoji.Datas().dataUser.AllElementMerge.Find(Emoji::MadeEmojiKey(target, dragged));
    if (!record) return {};
    const services::StoredBinary::Bytes bytes = (*record)->ByteIcon.Read(&emoji.Game().Store());
    return bytes ? *bytes : std::vector<std::uint8_t>{};
}

std::vector<std::uint8_t> ServerPng(EmojiGame& emoji, const std::string& url) {
    const std::string png = emoji.Server().Picture(FileOf(url)).value_or("");
    return {png.begin(), png.end()};
}

services::PictureCache& Cache() {
    services::PictureCache* cache = services::Devices().picture_cache;
    if (!cache) throw std::runtime_error("the game runs without a picture cache");
    return *cache;
}

TEST(EmojiPictureCache, AMergedPictureIsKeptInTheDataDirAndNeverDownloadedAgain) {
    EmojiGame emoji;
    CountingPictures server(emoji.Server());
    Emoji::Utilities::SetRootUrl(server.Root());
    const auto [target, dragged] = emoji.NextListedPair();
    const std::string url = UrlOf(emoji, target, dragged);
    const std::string name = FileOf(url);

    ASSERT_TRUE(emoji.MakeEmoji(target, dragged));
    ASSERT_EQ(server.Asked(), std::vector<std::string>{name}) << "the merge downloads its picture once";
    EXPECT_TRUE(fs::is_regular_file(Cache().Folder() / services::PictureCache::NameForUrl(url)))
        << "kept in the cache folder";
    EXPECT_EQ(Cache().Folder(), emoji.Game().DataDir() / "mixed-pictures")
        << "the cache lives in the data dir, in a folder of its own";
    const std::vector<std::uint8_t> made = StoredPng(emoji, target, dragged);
    EXPECT_EQ(made, ServerPng(emoji, url)) << "the made emoji keeps the picture as it was sent";

    // Asked again (a hint for the other order, a prefetch): from the cache, no request.
    for (int again = 0; again < 3; ++again) {
        const Emoji::FetchedPicture picture = Fetch(emoji, url);
        ASSERT_TRUE(picture.ok) << picture.error;
        EXPECT_EQ(picture.png, made);
        ASSERT_TRUE(picture.image);
        EXPECT_GT(picture.image->width, 100);
    }
    EXPECT_EQ(server.Asked().size(), 1u) << "a cached picture is never downloaded again";
}

TEST(EmojiPictureCache, ACachedPairMergesWithTheServerStoppedAndAnUncachedOneFailsAsBefore) {
    EmojiGame emoji;
    const auto [target, dragged] = emoji.NextListedPair();
    const auto [other, second] = emoji.NextListedPair();
    const std::string url = UrlOf(emoji, target, dragged);
    const std::vector<std::uint8_t> served = ServerPng(emoji, url);
    ASSERT_TRUE(Fetch(emoji, url).ok) << "the picture comes before the network goes";
    ASSERT_FALSE(emoji.Datas().CheckEmojisAlreadyExist(target, dragged)) << "fetched is not made";

    // The network as the game sees it is off too (the connectivity check says so; the gate's
    // remote switch is off, as it is for a player the gate does not block).
    ASSERT_EQ(services::Devices().reachability->Status(), services::NetworkReachability::NotReachable);
    emoji.Server().Stop();
    ASSERT_TRUE(emoji.MakeEmoji(target, dragged)) << "a cached pair is made without the server";
    EXPECT_EQ(StoredPng(emoji, target, dragged), served);
    EXPECT_TRUE(emoji.Datas().CheckEmojisAlreadyExist(target, dragged));

    // A pair never fetched still needs the server: the popup offers a retry and nothing is made.
    Emoji::Element* a = emoji.PlaceOnWorkspace(other, 380, 600);
    Emoji::Element* b = emoji.PlaceOnWorkspace(second, 700, 600);
    ASSERT_TRUE(a && b);
    emoji.DropOnto(*b, *a);
    Emoji::PopupNewElement* popup = emoji.Controller().popupNewElement.Get();
    ASSERT_TRUE(emoji.RunPaced([&] { return popup->IsFailed(); }, 15));
    EXPECT_FALSE(emoji.Datas().CheckEmojisAlreadyExist(other, second));
}

TEST(EmojiPictureCache, ADamagedCacheFileIsFetchedAgainAndTheWholePictureIsWhatIsMade) {
    struct Damage {
        const char* what;
        double keep;  // the share of the file left
    };
    for (const Damage damage : {Damage{"cut in half", 0.5}, Damage{"cut after the header", 0.05}}) {
        EmojiGame emoji;
        CountingPictures server(emoji.Server());
        Emoji::Utilities::SetRootUrl(server.Root());
        const auto [target, dragged] = emoji.NextListedPair();
        const std::string url = UrlOf(emoji, target, dragged);
        const std::string name = FileOf(url);
        const std::string cached = services::PictureCache::NameForUrl(url);
        ASSERT_TRUE(Fetch(emoji, url).ok);
        const fs::path file = Cache().Folder() / cached;
        const auto size = fs::file_size(file);
        fs::resize_file(file, static_cast<std::uintmax_t>(static_cast<double>(size) * damage.keep));

        ASSERT_TRUE(emoji.MakeEmoji(target, dragged)) << damage.what;
        EXPECT_EQ(server.Asked(), (std::vector<std::string>{name, name})) << damage.what << ": downloaded again";
        const std::vector<std::uint8_t> served = ServerPng(emoji, url);
        EXPECT_EQ(StoredPng(emoji, target, dragged), served) << damage.what << ": the damaged bytes were kept";
        EXPECT_EQ(fs::file_size(file), served.size()) << damage.what << ": the cache file is whole again";
        const auto hit = Cache().Load(cached);
        ASSERT_TRUE(hit) << damage.what;
        EXPECT_EQ(hit->png, served);
    }
}

}  // namespace
