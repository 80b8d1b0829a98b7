// The game and the picture server must agree on every picture's name: the game builds addresses from
// its emoji names, the server parses the same names back into code points to draw them.

#include "content/picture_address.h"
#include "emoji/PairData.h"
#include "emoji/TypeEmoji.h"
#include "emoji/Utilities.h"
#include "platform/engine/log.h"
#include "server/emoji_names.h"
#include "server/pair_data.h"

#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

using services::CodePoints;

// An enumerator name ("u1f3d6_ufe0f") read without the shared helpers, so a fault there cannot hide.
CodePoints CodePointsOfName(std::string_view name) {
    // For "u1f3d6_ufe0f" the first join is at 6, so the part is the five characters after the "u",
    // "1f3d6". The rest, "ufe0f", has no join and is read to its end, giving {0x1f3d6, 0xfe0f}.
    CodePoints emoji;
    while (!name.empty()) {
        const std::size_t join = name.find('_');
        // Starting at 1 drops the leading "u". The `npos` count is passed on unchanged because it
        // means the whole rest, while a found join is reduced by one for the dropped letter.
        const std::string_view part = name.substr(1, join == std::string_view::npos ? join : join - 1);
        std::uint32_t value = 0;
        std::from_chars(part.data(), part.data() + part.size(), value, 16);
        emoji.push_back(static_cast<char32_t>(value));
        name = join == std::string_view::npos ? std::string_view() : name.substr(join + 1);
    }
    return emoji;
}

TEST(PictureAddress, EveryPairTheGameDownloadsIsANameTheServerServes) {
    const std::filesystem::path shipped =
        std::filesystem::path(MIXMERGE_SOURCE_DIR) / "content/emoji/pair_data.json";
    const Emoji::PairData game = Emoji::PairData::LoadShipped();
    // The server side loads the same shipped file as the game, so a mismatch below comes from how
    // the two sides read it or build names.
    const services::PairData server = services::PairData::Load(shipped);
    ASSERT_FALSE(game.Empty());
    ASSERT_TRUE(server.Loaded());
    const std::string& root = Emoji::Utilities::RootUrl();

    engine::LogCapture quiet;  // every found pair logs its address
    int downloads = 0;
    // All ordered combinations are tried, so the same picture may come up once from each side.
    for (int l = 0; l < Emoji::kTypeEmojiCount; ++l) {
        for (int r = 0; r < Emoji::kTypeEmojiCount; ++r) {
            const auto left = static_cast<Emoji::TypeEmoji>(l);
            const auto right = static_cast<Emoji::TypeEmoji>(r);
            std::string url;
            // Most of the work is in skipping nothing silently: a combination without a picture is
            // passed over here, and the count after the loops shows that enough were really
            // checked.
            if (!game.CanLoadEmojiTexture(left, right, url)) continue;
            ++downloads;
            SCOPED_TRACE(url);
            ASSERT_EQ(url.substr(0, root.size()), root);
            // Cutting off the root leaves the bare file name, which is what the server's parser
            // accepts.
            const auto parsed = services::ParsePictureFileName(std::string_view(url).substr(root.size()));
            ASSERT_TRUE(parsed.has_value()) << "the server cannot read this name";

            const CodePoints a = CodePointsOfName(Emoji::GetName(left));
            const CodePoints b = CodePointsOfName(Emoji::GetName(right));
            // The address follows the order of the entry in the pair data, which need not be the
            // order of the look-up, so either order is right.
            EXPECT_TRUE((parsed->first == a && parsed->second == b) ||
                        (parsed->first == b && parsed->second == a))
                << "the name parses to other emojis";
            // The server's look-up depends on the order, so it is asked with the halves as parsed
            // and not with `a` and `b`.
            EXPECT_TRUE(server.Has(parsed->first, parsed->second)) << "the server has no such picture";
            EXPECT_EQ(root + services::PictureFileName(parsed->first, parsed->second), url)
                << "the server names the picture otherwise";

            // The look-up by name and the check of one entry build the same address.
            std::string by_name;
            EXPECT_TRUE(game.CanLoadEmojiTexture(Emoji::GetName(left), Emoji::GetName(right), by_name));
            EXPECT_EQ(by_name, url);
            std::string checked;
            // The entry's halves are passed in the file's own form, hex without the "u", and in
            // the order found in the address.
            EXPECT_TRUE(Emoji::PairData::CheckData(Emoji::GetName(left), Emoji::GetName(right),
                                                   services::ToCodePointForm(parsed->first),
                                                   services::ToCodePointForm(parsed->second), checked));
            EXPECT_EQ(checked, url);
        }
    }
    EXPECT_GT(downloads, 1000) << "the shipped pair data lists thousands of pictures";
}

TEST(PictureAddress, NamesSplitOnlyInTheirOneShape) {
    // Splitting checks the shape alone: one underscore and a lower-case ".png". "_.png" therefore
    // splits into two empty halves, although the server's full parser refuses that name.
    const struct {
        std::string_view name;
        std::optional<std::pair<std::string_view, std::string_view>> halves;
    } cases[] = {
        {"u1f600_u1f3d6-ufe0f.png", std::pair{"u1f600", "u1f3d6-ufe0f"}},
        {"a_b.png", std::pair{"a", "b"}},
        {"_.png", std::pair{"", ""}},
        {"u1f600.png", std::nullopt},
        {"u1f600_u1f600_u1f600.png", std::nullopt},
        {"u1f600_u1f600.PNG", std::nullopt},
        {".png", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(content::SplitPictureFileName(c.name), c.halves) << c.name;
    }
    // Enumerator names join code points with underscores. Addresses use hyphens instead, which
    // leaves the underscore free to part the two emojis.
    EXPECT_EQ(content::AddressFormOfName("u2764_ufe0f_u200d_u1fa79"), "u2764-ufe0f-u200d-u1fa79");
    EXPECT_EQ(content::LocalPictureRoot(9), "http://127.0.0.1:9/");
}

}  // namespace
