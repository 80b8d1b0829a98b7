// Made emojis turned back into pictures, with the real PNG codec and the SDL texture store.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "app/checked_picture_decoder.h"
#include "emoji/MadeEmojiPictures.h"
#include "emoji/MadeEmojiRecords.h"
#include "platform/engine/log.h"
#include "platform/sdl/sdl_textures.h"
#include "platform/services/device_services.h"
#include "platform/services/png_codec.h"
#include "platform/services/save_store_records.h"
#include "platform/services/sqlite_save_store.h"
#include "tests/support/temp_dir.h"

namespace {

using Emoji::TypeEmoji;

// A 3 x 2 picture whose top-left pixel is `red` (opaque), the rest transparent.
std::vector<std::uint8_t> Png(std::uint8_t red) {
    // The red value acts as a label: tests give each picture its own and read it back to see which
    // one was decoded.
    services::Image image;
    image.width = 3;
    image.height = 2;
    // Four bytes per pixel, 24 in all and zero throughout; byte 0 is the first pixel's red and
    // byte 3 its alpha.
    image.rgba.assign(3 * 2 * 4, 0);
    image.rgba[0] = red;
    image.rgba[3] = 255;
    return services::EncodePng(image);
}

// Makes its own texture store the active one for the length of a test, because the picture
// functions reach the store through that shared setting. TearDown puts the former store back.
class MadeEmojiPictures : public ::testing::Test {
  protected:
    void SetUp() override { previous_ = engine::Textures::SetActive(&textures_); }
    void TearDown() override { engine::Textures::SetActive(previous_); }

    // The red channel of the top-left pixel of a texture.
    std::uint8_t TopLeftRed(engine::TextureId id) const {
        SDL_Surface* surface = textures_.Surface(id);
        // A missing texture reads as 0, so the tests use red values other than 0 to tell the two
        // apart.
        if (!surface) return 0;
        Uint8 r = 0, g = 0, b = 0, a = 0;
        // Reads the first pixel as one 32-bit value, so the surface must have four bytes per
        // pixel; SDL_GetRGBA then finds the channels by the surface's own format.
        SDL_GetRGBA(*static_cast<const Uint32*>(surface->pixels), surface->format, &r, &g, &b, &a);
        return r;
    }

    engine::SdlTextures textures_{engine::CheckedPictureDecoder()};

  private:
    engine::Textures* previous_ = nullptr;
};

TEST_F(MadeEmojiPictures, APictureIsDecodedAtItsOwnSizeAnewOnEveryCall) {
    const std::vector<std::uint8_t> bytes = Png(200);
    ASSERT_FALSE(bytes.empty());
    const engine::Sprite first = Emoji::GetSprite(bytes);
    const engine::Sprite second = Emoji::GetSprite(bytes);
    ASSERT_TRUE(first.IsValid() && second.IsValid());
    // The same bytes give a new texture each time: nothing is cached, so a caller that asks
    // repeatedly fills the store.
    EXPECT_NE(first.texture, second.texture);
    EXPECT_EQ(first.size, (engine::Vec2{3, 2}));
    EXPECT_EQ(first.uv, (engine::Rect{0, 0, 1, 1}));
    EXPECT_EQ(TopLeftRed(first.texture), 200);
}

TEST_F(MadeEmojiPictures, TheMergePictureIsFoundFromEitherOrder) {
    Emoji::DataUser user;
    Emoji::ElementDataMergeSuccessfully level;
    Emoji::AddDataEmojiMerge(user, level, Png(10), TypeEmoji::u1f410, TypeEmoji::u1f600);
    // Made with u1f410 on the right, and asked for below with it on the left; the red value 20
    // shows that it is not mixed up with the first pair.
    Emoji::AddDataEmojiMerge(user, level, Png(20), TypeEmoji::u1f3d6_ufe0f, TypeEmoji::u1f410);

    EXPECT_EQ(TopLeftRed(Emoji::GetSpriteMerge(user, TypeEmoji::u1f410, TypeEmoji::u1f600).texture), 10);
    EXPECT_EQ(TopLeftRed(Emoji::GetSpriteMerge(user, TypeEmoji::u1f600, TypeEmoji::u1f410).texture), 10);
    EXPECT_EQ(TopLeftRed(Emoji::GetSpriteMerge(user, TypeEmoji::u1f410, TypeEmoji::u1f3d6_ufe0f).texture),
              20);
    // Taken after the successful look-ups, each of which may have added a texture, so only the
    // failing one is measured.
    const std::size_t textures = textures_.Count();
    EXPECT_FALSE(Emoji::GetSpriteMerge(user, TypeEmoji::u1f600, TypeEmoji::u1f600).IsValid());
    EXPECT_EQ(textures_.Count(), textures);  // nothing decoded for a pair never made
}

// Made emojis of an earlier run: their pictures are read from the game's save store when asked for.
TEST_F(MadeEmojiPictures, APictureKeptInTheStoreIsReadWhenAskedForAndALostOneGivesNothing) {
    test_support::TempDir dir("pictures");
    services::SqliteSaveStore store(dir / "save.db");
    Emoji::DataUser made;
    Emoji::ElementDataMergeSuccessfully level;
    Emoji::AddDataEmojiMerge(made, level, Png(30), TypeEmoji::u1f410, TypeEmoji::u1f600);
    Emoji::AddDataEmojiMerge(made, level, Png(40), TypeEmoji::u1f3d6_ufe0f, TypeEmoji::u1f410);
    ASSERT_TRUE(services::SaveRecord(store, "made", made));
    // Loads the made emojis so that their pictures stay in the store and are fetched later, yet
    // the record still equals the one that was saved.
    const Emoji::DataUser user = services::LoadRecordByReference(store, "made", Emoji::DataUser{});
    ASSERT_EQ(user, made);
    // The key is the left name followed directly by the right one: u1f3d6_ufe0f, then u1f410.
    const auto* second = made.AllElementMerge.Find("u1f3d6_ufe0fu1f410");
    ASSERT_NE(second, nullptr);

    // GetSpriteMerge finds the save store through the shared device list, so the test's store is
    // put there and the former one restored at the end.
    services::SaveStore* previous = services::Devices().save_store;
    services::Devices().save_store = &store;
    EXPECT_EQ(TopLeftRed(Emoji::GetSpriteMerge(user, TypeEmoji::u1f600, TypeEmoji::u1f410).texture), 30);
    EXPECT_EQ(TopLeftRed(Emoji::GetSpriteMerge(user, TypeEmoji::u1f410, TypeEmoji::u1f3d6_ufe0f).texture), 40);

    // The first picture leaves the store (its key drops it): asking for it gives nothing, logged.
    Emoji::DataUser rest;
    rest.AllElementMerge.Insert("u1f3d6_ufe0fu1f410", std::shared_ptr<Emoji::EmojiMergeData>(*second));
    // Saving under the same key replaces the record, and the picture that only the old one named
    // goes with it. The loaded user still refers to both.
    ASSERT_TRUE(services::SaveRecord(store, "made", rest));
    {
        engine::LogCapture log;
        EXPECT_FALSE(Emoji::GetSpriteMerge(user, TypeEmoji::u1f410, TypeEmoji::u1f600).IsValid());
        EXPECT_TRUE(log.ContainsError("cannot read a picture: a picture is missing"));
    }
    // The second picture must survive that save, although it was carried over from a loaded record
    // and not made anew.
    EXPECT_EQ(TopLeftRed(Emoji::GetSpriteMerge(user, TypeEmoji::u1f410, TypeEmoji::u1f3d6_ufe0f).texture), 40);
    // Without a store the same record can no longer produce its picture, which shows that the
    // bytes were not kept in memory by the earlier look-ups.
    services::Devices().save_store = nullptr;
    {
        engine::LogCapture log;
        EXPECT_FALSE(Emoji::GetSpriteMerge(user, TypeEmoji::u1f410, TypeEmoji::u1f3d6_ufe0f).IsValid());
        EXPECT_TRUE(log.ContainsError("no save store"));
    }
    services::Devices().save_store = previous;
}

TEST_F(MadeEmojiPictures, BytesThatAreNoPictureGiveNothingAndAnErrorLine) {
    std::vector<std::uint8_t> truncated = Png(1);
    // Half a PNG still starts with a valid signature, so this fails later in decoding than the
    // three stray bytes do.
    truncated.resize(truncated.size() / 2);
    const std::vector<std::vector<std::uint8_t>> damaged = {{}, {1, 2, 3}, truncated};
    for (const auto& bytes : damaged) {
        engine::LogCapture log;
        EXPECT_FALSE(Emoji::GetSprite(bytes).IsValid()) << bytes.size() << " bytes";
        EXPECT_FALSE(log.Texts(engine::LogLevel::Error).empty()) << bytes.size() << " bytes";
    }
    // Now the bytes are a good picture and only the store is missing. TearDown sets the active
    // store again, so nothing has to be undone here.
    engine::Textures::SetActive(nullptr);
    engine::LogCapture log;
    EXPECT_FALSE(Emoji::GetSprite(Png(1)).IsValid());
    EXPECT_TRUE(log.ContainsError("no texture store"));
}

}  // namespace
