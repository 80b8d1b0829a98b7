// The shipped Emoji content: catalogues and pair data, with every rule the game's code relies on.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <map>
#include <set>
#include <string>
#include <utility>

#include "content_test_util.h"
#include "emoji/EmojiCatalogues.h"
#include "emoji/PairData.h"
#include "emoji/TypeEmoji.h"
#include "emoji/Utilities.h"
#include "font_cmap.h"
#include "platform/engine/log.h"
#include "tests/support/temp_dir.h"

namespace {

using Emoji::TypeEmoji;

// Lists the base emojis in value order. The enum also holds the non-value none among them, which
// the filter leaves out.
std::vector<TypeEmoji> BaseEmojis() {
    std::vector<TypeEmoji> all;
    for (int i = 0; i < Emoji::kTypeEmojiCount; ++i) {
        if (Emoji::IsBaseEmoji(static_cast<TypeEmoji>(i))) all.push_back(static_cast<TypeEmoji>(i));
    }
    return all;
}

TEST(ShippedEmojiCatalogues, EveryBaseEmojiIsOnExactlyOnePage) {
    const Emoji::EmojiCatalogues catalogues =
        Emoji::LoadEmojiCatalogues(content_test::SourcePath("content/emoji/catalogues.json"));
    // Remembers the page on which each emoji was first seen; emplace refuses a second entry, which
    // is how an emoji on two pages is caught.
    std::map<TypeEmoji, int> page_of;
    for (int page = 0; page < Emoji::kMenuPageCount; ++page) {
        const auto& datas = catalogues.Page(page)->Datas;
        EXPECT_GE(datas.Size(), 12u) << "page " << page;
        for (const auto& [type, picture] : datas) {
            EXPECT_TRUE(page_of.emplace(type, page).second) << Emoji::GetName(type) << " is on two pages";
            // A menu picture is the emoji's UTF-8 text, to be drawn with the font, and not an
            // image file.
            EXPECT_EQ(picture, Emoji::ToUtf8(type));
        }
    }
    // 144 different emojis without none can only be the complete base set, so this count also
    // proves that no emoji is missing from the pages.
    EXPECT_EQ(page_of.size(), 144u);
    EXPECT_FALSE(page_of.count(TypeEmoji::none));
    // Pages are numbered from 0 to 7; the first number past them gives null.
    EXPECT_EQ(catalogues.Page(8), nullptr);
    // The tutorial's two menu slots.
    auto first = catalogues.DataEmoji.Datas.begin();
    // Has to stop the test when it fails, because the lines below step to the second entry.
    ASSERT_GE(catalogues.DataEmoji.Datas.Size(), 2u);
    EXPECT_EQ(first->first, TypeEmoji::u1f9d0);
    EXPECT_EQ((++first)->first, TypeEmoji::u1f60a);
    // The information popup finds a picture for every base emoji.
    for (TypeEmoji type : BaseEmojis())
        EXPECT_NE(catalogues.FindPicture(type), nullptr) << Emoji::GetName(type);
    EXPECT_EQ(catalogues.FindPicture(TypeEmoji::none), nullptr);
}

TEST(ShippedEmojiCatalogues, EveryPictureIsInTheEmojiFont) {
    const auto font = content_test::FontCodePoints(content_test::kEmojiFont);
    // The font belongs to the machine and not to the content, so its absence skips the test.
    if (font.empty()) GTEST_SKIP() << "no emoji font at " << content_test::kEmojiFont;
    for (TypeEmoji type : BaseEmojis()) {
        std::string code_points = Emoji::ToCodePointForm(Emoji::GetName(type));
        std::size_t start = 0;
        while (start <= code_points.size()) {
            // The minimum turns "no more hyphens" (npos) into the end of the text. For "2764-fe0f"
            // the parts are 0 to 4 and 5 to 9; start then becomes 10, past the length of 9, and
            // the loop ends.
            const std::size_t end = std::min(code_points.find('-', start), code_points.size());
            const auto cp =
                static_cast<std::uint32_t>(std::stoul(code_points.substr(start, end - start), nullptr, 16));
            // The variation selector FE0F and the zero-width joiner 200D only shape their
            // neighbours and have no picture of their own, so the font need not list them.
            if (cp != 0xFE0F && cp != 0x200D) {
                EXPECT_TRUE(font.count(cp)) << Emoji::GetName(type);
            }
            start = end + 1;
        }
    }
}

TEST(ShippedEmojiCatalogues, DamagedCataloguesGiveNothingAndAnErrorLine) {
    const std::string eight_empty =
        R"({"pages": [{"page": "Emoji", "emojis": []}, {"page": "Animail", "emojis": []}, {"page": "Food", "emojis": []},
        {"page": "Special", "emojis": []}, {"page": "EmojiNew1", "emojis": []}, {"page": "EmojiNew2", "emojis": []},
        {"page": "EmojiNew3", "emojis": []}, {"page": "EmojiNew4", "emojis": ["u1f410", "EMOJIS"]}]})";
    std::string twice = eight_empty;
    // Replaces eight characters, the six letters and both quotes, so u1f410 now stands twice on
    // the last page.
    twice.replace(twice.find("\"EMOJIS\""), 8, "\"u1f410\"");
    std::string none = eight_empty;
    none.replace(none.find("\"EMOJIS\""), 8, "\"none\"");
    // The unchanged eight_empty belongs here too, because EMOJIS is not an emoji name.
    const std::string documents[] = {"[]", R"({"pages": []})", twice, none, eight_empty};
    for (const std::string& text : documents) {
        engine::LogCapture log;
        const auto catalogues = Emoji::ParseEmojiCatalogues(text);
        // All pages must be empty, including the last, whose first entry u1f410 is valid: nothing
        // is kept from a damaged document.
        for (int page = 0; page < Emoji::kMenuPageCount; ++page)
            EXPECT_TRUE(catalogues.Page(page)->Datas.Empty());
        EXPECT_TRUE(log.ContainsError("emoji catalogues unreadable")) << text;
    }
}

// Reads and parses the pair data once for all tests of the suite, which only look things up in it.
// The raw text is kept beside the parsed form so that tests can also check the document itself.
class ShippedPairData : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        text_ =
            new std::string(content_test::ReadFile(content_test::SourcePath("content/emoji/pair_data.json")));
        data_ = new Emoji::PairData(Emoji::PairData::Parse(*text_));
    }
    static void TearDownTestSuite() {
        delete data_;
        delete text_;
    }
    void SetUp() override {
        // SetSink returns the sink it replaces, which TearDown puts back. The silence starts only
        // here, after SetUpTestSuite, so messages from loading the data still appear.
        quiet_ = engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    }
    void TearDown() override { engine::Log::SetSink(std::move(quiet_)); }

    static inline std::string* text_ = nullptr;
    static inline Emoji::PairData* data_ = nullptr;

  private:
    engine::Log::Sink quiet_;
};

TEST_F(ShippedPairData, HasTheFormTheLookUpReads) {
    const auto document = nlohmann::json::parse(*text_);
    ASSERT_TRUE(document.is_object());
    // The file names emojis by bare code points ("1f9d0"), so the enum names ("u1f9d0") are
    // converted before comparing.
    std::set<std::string> properties;
    for (TypeEmoji type : BaseEmojis()) properties.insert(Emoji::ToCodePointForm(Emoji::GetName(type)));
    for (const auto& [property, entries] : document.items()) {
        EXPECT_TRUE(properties.count(property)) << property << " is not a base emoji";
        ASSERT_TRUE(entries.is_array());
        for (const auto& entry : entries) {
            // Checked before the conversions to std::string below, which would throw on any other
            // type.
            ASSERT_TRUE(entry.at("leftEmoji").is_string() && entry.at("rightEmoji").is_string());
            const std::string left = entry["leftEmoji"];
            const std::string right = entry["rightEmoji"];
            EXPECT_TRUE(properties.count(left) && properties.count(right)) << left << " " << right;
            // An entry must name the emoji it is filed under on one side; which side is free.
            EXPECT_TRUE(left == property || right == property)
                << "an entry under " << property << " names neither";
        }
    }
    // Together with the membership check above, 144 keys mean that every base emoji has its own
    // list.
    EXPECT_EQ(document.size(), 144u);
    EXPECT_EQ(data_->PropertyCount(), 144u);
}

TEST_F(ShippedPairData, MostPairsHaveAPictureFoundFromBothSidesAtTheSameAddress) {
    const auto all = BaseEmojis();
    int pairs = 0;
    int listed = 0;
    std::string from_left;
    std::string from_right;
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Starting at i visits each unordered pair once, an emoji with itself included: 144 * 145
        // / 2 = 10440 pairs.
        for (std::size_t j = i; j < all.size(); ++j) {
            const std::string a(Emoji::GetName(all[i]));
            const std::string b(Emoji::GetName(all[j]));
            const bool left = data_->CanLoadEmojiTexture(a, b, from_left);
            const bool right = data_->CanLoadEmojiTexture(b, a, from_right);
            EXPECT_EQ(left, right) << a << " + " << b << " is listed under one emoji only";
            // Also compared when the pair is not listed, so failed look-ups from both sides must
            // leave the same text behind.
            EXPECT_EQ(from_left, from_right) << a << " + " << b;
            std::string typed;
            // The overload that takes enum values must agree with the one that takes names, in
            // both its result and its address.
            EXPECT_EQ(data_->CanLoadEmojiTexture(all[i], all[j], typed), left) << a << " + " << b;
            EXPECT_EQ(typed, from_left);
            ++pairs;
            listed += left ? 1 : 0;
        }
    }
    EXPECT_EQ(pairs, 144 * 145 / 2);
    // "Most" have a picture, and a real minority has none (the merge-failed path needs them).
    EXPECT_GT(listed, pairs * 7 / 10);
    EXPECT_LT(listed, pairs * 9 / 10);
}

TEST_F(ShippedPairData, TheTutorialPairIsListedUnderItsTarget) {
    std::string url;
    ASSERT_TRUE(data_->CanLoadEmojiTexture("u1f9d0", "u1f60a", url));
    EXPECT_EQ(url, Emoji::Utilities::RootUrl() + "u1f9d0_u1f60a.png");
    const auto document = nlohmann::json::parse(*text_);
    bool under_target = false;
    for (const auto& entry : document.at("1f9d0")) {
        // A set, so the entry counts whichever emoji stands on the left; one such entry in the
        // list is enough.
        const std::set<std::string> pair = {entry["leftEmoji"], entry["rightEmoji"]};
        under_target |= pair == std::set<std::string>{"1f9d0", "1f60a"};
    }
    EXPECT_TRUE(under_target);
}

TEST(EmojiContentGenerator, WritesExactlyTheCommittedFiles) {
    test_support::TempDir dir("content-emoji");
    // Writes into a temporary folder, so the committed files stay as they are and can be compared
    // byte for byte.
    const auto run = content_test::RunGenerator("content/scripts/make_emoji_content.py", dir.path());
    if (run == content_test::Generator::NoPython)
        GTEST_SKIP() << "python3 is not available to run the generator";
    ASSERT_EQ(run, content_test::Generator::Ran);
    for (const char* file : {"catalogues.json", "pair_data.json"}) {
        EXPECT_EQ(content_test::ReadFile(dir.path() / file),
                  content_test::ReadFile(content_test::SourcePath(std::string("content/emoji/") + file)))
            << file << " differs from what the generator writes: run the script";
    }
}

}  // namespace
