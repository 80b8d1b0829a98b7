// A returning player's library: made emojis saved in an earlier run, their pictures read from the
// save store only when a screen shows them, and every one still there after the next save.
#include <gtest/gtest.h>

#include <SDL.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <map>

#include "emoji/DataUser.h"
#include "emoji/ItemElement.h"
#include "emoji/MadeEmojiRecords.h"
#include "emoji/PanelLibrary.h"
#include "emoji/PopupInfomationElement.h"
#include "emoji/PrefabDatas.h"
#include "emoji/GameController.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/sdl/sdl_textures.h"
#include "platform/services/content_digest.h"
#include "platform/services/png_codec.h"
#include "platform/services/save_store_records.h"
#include "platform/services/sqlite_save_store.h"
#include "shell/KeyES3Manager.h"
#include "tests/emoji/emoji_game.h"
#include "tests/support/temp_dir.h"

namespace {

using Emoji::TypeEmoji;
using emoji_test::EmojiGame;
using emoji_test::EmojiGameOptions;

// An 8 x 8 picture of one colour whose red channel is `red`: small enough to be its own thumbnail.
std::vector<std::uint8_t> Picture(std::uint8_t red) {
    // Each of the 64 passes appends one opaque pixel of four bytes, giving 256 bytes, exactly 8 x
    // 8 x 4. The number of passes has to change together with the width and height.
    services::Image image;
    image.width = 8;
    image.height = 8;
    for (int i = 0; i < 64; ++i) image.rgba.insert(image.rgba.end(), {red, 40, 90, 255});
    return services::EncodePng(image);
}

// Reads only the top left pixel, which is enough because Picture fills all its pixels with one
// colour. The result is 0 when the active textures are not the SDL ones or the sprite has no
// surface. The tests use reds from 20 up, so a missing texture fails a comparison instead of
// passing by chance. The pixel is read as a Uint32, so the surface must have 32-bit pixels.
std::uint8_t RedOf(const engine::Sprite& sprite) {
    auto* textures = dynamic_cast<engine::SdlTextures*>(engine::Textures::Active());
    SDL_Surface* surface = textures ? textures->Surface(sprite.texture) : nullptr;
    if (!surface) return 0;
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRGBA(*static_cast<const Uint32*>(surface->pixels), surface->format, &r, &g, &b, &a);
    return r;
}

// Binary mode keeps the PNG bytes as they are on disk. A file that cannot be opened gives an empty
// vector, which then fails to decode in the test that asked for it.
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// Made emojis of an earlier run, each emoji merged with itself (a pair no merge of the test makes),
// each with a picture of its own colour.
struct EarlierRun {
    // Kept after Save so that a test can compare what the game loads, or what a later save leaves
    // behind, with what was first written.
    Emoji::DataUser made;
    std::map<std::string, std::uint8_t> red;  // by key

    // Walks the emoji values in order, skipping those that are not base emojis, until `count`
    // records exist. It makes fewer if the base emojis run out, so the tests check the size
    // themselves.
    explicit EarlierRun(int count) {
        for (int i = 0; i < Emoji::kTypeEmojiCount && static_cast<int>(made.AllElementMerge.Size()) < count; ++i) {
            const auto emoji = static_cast<TypeEmoji>(i);
            if (!Emoji::IsBaseEmoji(emoji)) continue;
            const std::string key = Emoji::MadeEmojiKey(emoji, emoji);
            // The size is read before the insert, so the first emoji gets red 20, the second 40
            // and the ninth 180. The twelfth gets 240; a thirteenth would reach 260 and wrap to 4
            // in the eight-bit cast.
            const auto colour = static_cast<std::uint8_t>(20 + 20 * made.AllElementMerge.Size());
            auto record = std::make_shared<Emoji::EmojiMergeData>();
            // The picture's bytes go straight into the record, so it can be read back later with
            // no store at hand.
            record->ByteIcon = services::StoredBinary(Picture(colour));
            record->recipes = Emoji::Recipe(emoji, emoji);
            made.AllElementMerge.Insert(key, record);
            red[key] = colour;
        }
    }

    // Written as any earlier version of the game wrote it: the record with its pictures in it.
    void Save(const std::filesystem::path& data_dir) const {
        // The store is local, so it is destroyed before the caller starts a game on the same file.
        // A failed assertion here leaves only Save: the test is marked failed but its body goes
        // on.
        services::SqliteSaveStore store(data_dir / "save.db");
        ASSERT_TRUE(services::SaveRecord(store, KeyES3Manager::Emoiji_KeyDataUser, made));
    }
};

// Call this after EarlierRun::Save has filled the directory, since the game loads its records
// while it is being constructed.
EmojiGameOptions Returning(const test_support::TempDir& dir) {
    EmojiGameOptions options;
    options.screen = true;  // the thumbnails are textures
    options.data_dir = dir.path();
    return options;
}

TEST(EmojiLibraryReopened, EachEmojiShowsItsOwnPictureReadFromTheStore) {
    test_support::TempDir dir("library");
    const EarlierRun earlier(9);
    earlier.Save(dir.path());
    EmojiGame emoji(Returning(dir));

    const Emoji::DataUser& loaded = emoji.Datas().dataUser;
    ASSERT_EQ(loaded.AllElementMerge.Size(), 9u);
    EXPECT_EQ(loaded, earlier.made) << "the same keys and pictures, in the order made";
    for (const auto& [key, record] : loaded.AllElementMerge) {
        EXPECT_NE(record->ByteIcon.Reference(), nullptr) << key << ": the picture stays in the store until shown";
    }

    Emoji::PanelLibrary& library = *emoji.Controller().panelLibrary.Get();
    emoji.Controller().btnMenu.Get()->Press();
    ASSERT_TRUE(emoji.RunPaced([&] { return library.CachedPictures() == 9; }, 5)) << "every thumbnail arrives";
    for (const auto& [key, red] : earlier.red) {
        Emoji::ItemElement* cell = library.ItemShowing(key);
        ASSERT_NE(cell, nullptr) << key;
        ASSERT_TRUE(cell->HasPicture()) << key;
        EXPECT_EQ(RedOf(cell->m_IconImage.Get()->GetSprite()), red) << key;
    }

    // The information popup of one of them saves and shares that emoji's own file.
    const std::string key = library.KeyAt(5);
    ASSERT_TRUE(emoji.Game().Tap("PanelLibrary/Scroll/Content/" + key));
    emoji.Game().Wait(0.4);
    Emoji::PopupInfomationElement& info = *library._popupInfomation.Get();
    ASSERT_TRUE(info.Owner().ActiveSelf());
    EXPECT_EQ(RedOf(info.imageIcon.Get()->GetSprite()), earlier.red.at(key));
    EXPECT_EQ(info.bytes, Picture(earlier.red.at(key)));
    info.btnSave.Get()->Press();
    const std::filesystem::path saved = emoji.PicturesDir() / "Myapp Image" / (key + ".png");
    ASSERT_TRUE(emoji.RunPaced([&] { return std::filesystem::exists(saved); }, 5)) << saved;
    const auto picture = services::DecodePng(ReadBytes(saved));
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->rgba[0], earlier.red.at(key));

    // Closed, the popup lets its picture go; the next one it shows is read afresh.
    info.btnBack.Get()->Press();
    emoji.Game().Wait(0.6);
    ASSERT_FALSE(info.Owner().ActiveSelf());
    EXPECT_TRUE(info.bytes.empty());
    EXPECT_FALSE(info.imageIcon.Get()->GetSprite().IsValid());
    const std::string other = library.KeyAt(2);
    ASSERT_TRUE(emoji.Game().Tap("PanelLibrary/Scroll/Content/" + other));
    emoji.Game().Wait(0.4);
    EXPECT_EQ(RedOf(info.imageIcon.Get()->GetSprite()), earlier.red.at(other));
}

TEST(EmojiLibraryReopened, ASaveAfterReopeningKeepsEveryPicture) {
    test_support::TempDir dir("library");
    const EarlierRun earlier(6);
    earlier.Save(dir.path());
    // Declared outside the inner scope because the key is needed after the game has been
    // destroyed.
    std::string madeKey;
    {
        EmojiGame emoji(Returning(dir));
        const auto pair = emoji.NextListedPair();
        ASSERT_TRUE(emoji.MakeEmoji(pair.first, pair.second));
        madeKey = Emoji::MadeEmojiKey(pair.first, pair.second);
        // The save is requested and then flushed while the game is alive, so the file already
        // holds the new record when the store is opened below.
        emoji.Datas().SaveData();
        emoji.Datas().FlushSaves();
    }

    // Read back the way every earlier version of the game reads it: pictures restored in place.
    services::SqliteSaveStore store(dir / "save.db");
    const auto made = services::LoadRecord<Emoji::DataUser>(store, KeyES3Manager::Emoiji_KeyDataUser);
    ASSERT_TRUE(made.has_value());
    // Six from the earlier run and one made now. The earlier ones pair an emoji with itself, so
    // the new key does not replace any of them.
    ASSERT_EQ(made->AllElementMerge.Size(), 7u);
    for (const auto& [key, record] : earlier.made.AllElementMerge) {
        const auto* kept = made->AllElementMerge.Find(key);
        ASSERT_TRUE(kept && *kept) << key;
        // Find gives a pointer to a shared pointer, hence the two dereferences: the records are
        // compared by value, as two loads never share an address.
        EXPECT_EQ(**kept, *record) << key << " kept its picture";
    }
    const auto* added = made->AllElementMerge.Find(madeKey);
    ASSERT_TRUE(added && *added) << madeKey;
    EXPECT_TRUE(services::DecodePng(*(*added)->ByteIcon.Read(&store)).has_value()) << "the new picture is stored";
}

TEST(EmojiLibraryReopened, APictureLostFromTheStoreLeavesItsCellEmptyAndTheRestShown) {
    test_support::TempDir dir("library");
    const EarlierRun earlier(3);
    earlier.Save(dir.path());
    const std::string lostKey = earlier.made.AllElementMerge.begin()->first;
    {
        // The file loses one picture (a person with the sqlite3 tool, a damaged sector).
        services::SqliteSaveStore store(dir / "save.db");
        const services::StoredBinary::Bytes bytes = earlier.made.AllElementMerge.begin()->second->ByteIcon.Read(nullptr);
        const auto digest = services::Sha256(*bytes);
        std::string hex;
        for (std::uint8_t byte : digest) {
            static const char* kDigits = "0123456789abcdef";
            hex += kDigits[byte >> 4];
            hex += kDigits[byte & 15];
        }
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open((dir / "save.db").c_str(), &raw), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(raw, ("DELETE FROM blobs WHERE hash = x'" + hex + "'").c_str(), nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(raw);
    }
    engine::LogCapture log;
    EmojiGame emoji(Returning(dir));
    ASSERT_EQ(emoji.Datas().dataUser.AllElementMerge.Size(), 3u) << "the other emojis are still the player's";
    EXPECT_TRUE(log.ContainsError("picture(s) of Emoiji_KeyDataUser are missing"));

    Emoji::PanelLibrary& library = *emoji.Controller().panelLibrary.Get();
    emoji.Controller().btnMenu.Get()->Press();
    ASSERT_TRUE(emoji.RunPaced([&] { return library.CachedPictures() == 2 && library.PicturesOnTheWay() == 0; }, 5));
    EXPECT_FALSE(library.ItemShowing(lostKey)->HasPicture());
    EXPECT_TRUE(log.ContainsError("cannot read a picture: a picture is missing"));
    for (const auto& [key, red] : earlier.red) {
        if (key == lostKey) continue;
        EXPECT_EQ(RedOf(library.ItemShowing(key)->m_IconImage.Get()->GetSprite()), red) << key;
    }
    // Its popup opens without a picture, and saving it is refused with the toast, not a crash.
    ASSERT_TRUE(emoji.Game().Tap("PanelLibrary/Scroll/Content/" + lostKey));
    emoji.Game().Wait(0.4);
    Emoji::PopupInfomationElement& info = *library._popupInfomation.Get();
    ASSERT_TRUE(info.Owner().ActiveSelf());
    EXPECT_FALSE(info.imageIcon.Get()->GetSprite().IsValid());
    info.btnSave.Get()->Press();
    ASSERT_TRUE(emoji.RunPaced([&] { return emoji.Game().TextOf("KitLayer/Toast/Label") == "Failure"; }, 2))
        << emoji.Game().TextOf("KitLayer/Toast/Label").value_or("no toast");
}

// What the library shows on the frame it opens: every card of the screen with its picture, none
// waiting; only a card scrolled to before its picture decodes waits, and then gets it.
class EmojiLibraryOpening : public ::testing::TestWithParam<bool> {};

TEST_P(EmojiLibraryOpening, TheFirstScreenOpensWithEveryPictureAndOnlyCardsScrolledToWait) {
    const bool atOnce = GetParam();
    test_support::TempDir dir;
    const EarlierRun earlier(60);
    earlier.Save(dir.path());
    EmojiGame emoji(Returning(dir));
    Emoji::PanelLibrary& library = *emoji.Controller().panelLibrary.Get();
    // Opened the moment the play screen is up, or after a while of play.
    if (!atOnce) emoji.RunPaced([] { return false; }, 1.0);
    ASSERT_TRUE(emoji.Game().Tap("BtnMenu"));
    std::size_t cards = 0;
    for (std::size_t i = 0; i < library.ItemCount(); ++i) {
        Emoji::ItemElement* card = library.ItemShowing(library.KeyAt(i));
        if (!card) continue;
        ++cards;
        EXPECT_TRUE(card->m_IconImage.Get()->GetSprite().IsValid()) << library.KeyAt(i) << " opens without its picture";
        EXPECT_FALSE(card->placeholder.Get()->ActiveSelf()) << library.KeyAt(i) << " opens waiting";
        EXPECT_EQ(RedOf(card->m_IconImage.Get()->GetSprite()), earlier.red.at(library.KeyAt(i)));
    }
    EXPECT_GE(cards, 12u) << "the first screen shows at least four rows";

    // Far down at once: those cards wait for their pictures, which come on later frames.
    library.ScrollToItem(45);
    std::vector<Emoji::ItemElement*> far;
    for (std::size_t i = 45; i < library.ItemCount(); ++i) {
        if (Emoji::ItemElement* card = library.ItemShowing(library.KeyAt(i))) far.push_back(card);
    }
    ASSERT_FALSE(far.empty());
    EXPECT_TRUE(far.front()->placeholder.Get()->ActiveSelf()) << "a card scrolled to before it decodes waits";
    ASSERT_TRUE(emoji.RunPaced([&] { return library.PicturesOnTheWay() == 0; }, 5));
    emoji.Game().Frames(1);
    for (Emoji::ItemElement* card : far) {
        EXPECT_TRUE(card->m_IconImage.Get()->GetSprite().IsValid());
        EXPECT_FALSE(card->placeholder.Get()->ActiveSelf());
    }
}

INSTANTIATE_TEST_SUITE_P(Opened, EmojiLibraryOpening, ::testing::Bool(),
                         [](const auto& param) { return std::string(param.param ? "AtOnce" : "AfterPlaying"); });

}  // namespace
