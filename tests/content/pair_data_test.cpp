/*
 * Checks how a JSON document of emoji pairs turns into answers on whether two emojis have a
 * picture and at what address. A test parses a text into PairData, asks for pairs by name or by
 * enum value, and compares both the answer and the url left behind. The test class fixes the root
 * address, which outlives a single test, and LogCapture shows what a parse or load wrote. Two
 * spellings of one document share a table of expected lookups; later tests turn to repeated, long,
 * escaped and damaged texts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "alchemy/ElementDataAll.h"
#include "content_test_util.h"
#include "emoji/EmojiCatalogues.h"
#include "emoji/PairData.h"
#include "emoji/Utilities.h"
#include "platform/engine/log.h"

namespace {

using Emoji::PairData;

// Sets a known root for the addresses of one test.
class PairDataTest : public ::testing::Test {
  protected:
    // The root is set through static calls and outlives a test, so the current one is copied first
    // and TearDown puts it back. Otherwise tests run later in this process would build their
    // addresses from this one.
    void SetUp() override {
        saved_root_ = Emoji::Utilities::RootUrl();
        Emoji::Utilities::SetRootUrl("http://127.0.0.1:9/");
    }
    void TearDown() override { Emoji::Utilities::SetRootUrl(saved_root_); }

    // The file name is appended directly, so the root here must stay equal to the one given in
    // SetUp, closing slash included. ExpectLookups spells out the same root as well.
    static std::string Path(const char* file) { return std::string("http://127.0.0.1:9/") + file; }

  private:
    std::string saved_root_;
};

// Pairs listed under both emojis, one pair only under one side, a pair listed twice under one property
// (the first entry decides), an entry under a property it does not name, extra members, several
// code points.
constexpr const char* kFixture =
    R"({"1f410":[{"leftEmoji":"1f410","rightEmoji":"1f600"},{"leftEmoji":"1f414","rightEmoji":"1f410","date":"2021"},)"
    R"({"leftEmoji":"1f410","rightEmoji":"1f410"}],)"
    R"("1f600":[{"leftEmoji":"1f410","rightEmoji":"1f600"}],)"
    R"("1f3d6-fe0f":[{"leftEmoji":"1f600","rightEmoji":"1f3d6-fe0f"}],)"
    R"("1f414":[{"leftEmoji":"1f414","rightEmoji":"1f419"},{"leftEmoji":"1f419","rightEmoji":"1f414"},)"
    R"({"leftEmoji":"1f410","rightEmoji":"1f414","extra":{"nested":["a",{"b":[]}]}}],)"
    R"("1f419":[{"leftEmoji":"1f600","rightEmoji":"1f601"}],)"
    R"("2764-fe0f-200d-1fa79":[{"leftEmoji":"2764-fe0f-200d-1fa79","rightEmoji":"1f62e-200d-1f4a8"}]})";

// The same document as the general parser must read it: spacing, a number, a literal and an escape.
constexpr const char* kFixtureGeneral =
    "{ \"1f410\" : [ {\"leftEmoji\":\"1f410\",\"rightEmoji\":\"1f600\", \"n\": 12.5},\n"
    "  {\"leftEmoji\":\"1f414\",\"rightEmoji\":\"\\u0031f410\",\"date\":2021}, "
    "{\"leftEmoji\":\"1f410\",\"rightEmoji\":\"1f410\", \"ok\": true}],\n"
    "  \"1f600\":[{\"leftEmoji\":\"1f410\",\"rightEmoji\":\"1f600\",\"x\":null}],\n"
    "  \"1f3d6-fe0f\":[{\"leftEmoji\":\"1f600\",\"rightEmoji\":\"1f3d6-fe0f\"}],\n"
    "  "
    "\"1f414\":[{\"leftEmoji\":\"1f414\",\"rightEmoji\":\"1f419\"},{\"leftEmoji\":\"1f419\",\"rightEmoji\":"
    "\"1f414\"},\n"
    "   {\"leftEmoji\":\"1f410\",\"rightEmoji\":\"1f414\",\"extra\":{\"nested\":[1,{\"b\":[false]}]}}],\n"
    "  \"1f419\":[{\"leftEmoji\":\"1f600\",\"rightEmoji\":\"1f601\"}],\n"
    "  "
    "\"2764-fe0f-200d-1fa79\":[{\"leftEmoji\":\"2764-fe0f-200d-1fa79\",\"rightEmoji\":\"1f62e-200d-1f4a8\"}] "
    "}\n";

// One question and its answer. The names are in the enum's form, with a u before each code point
// and underscores between them, while the document joins bare code points with hyphens:
// u1f3d6_ufe0f asks for 1f3d6-fe0f. In path an underscore separates the two emojis and hyphens
// join the code points of one, as in u1f600_u1f3d6-ufe0f.png.
struct Lookup {
    const char* left;
    const char* right;
    const char* path;  // nullptr: no picture
};

// The left name picks the property whose entries are searched, so swapping the arguments can
// change the answer. For u1f410 with u1f414, the list under 1f410 holds 1f414 then 1f410 and gives
// u1f414_u1f410.png; asked the other way round, the list under 1f414 gives u1f410_u1f414.png.
const Lookup kLookups[] = {
    {"u1f410", "u1f600", "u1f410_u1f600.png"},
    {"u1f600", "u1f410", "u1f410_u1f600.png"},  // the address follows the entry, not the caller
    {"u1f410", "u1f414", "u1f414_u1f410.png"},
    {"u1f410", "u1f410", "u1f410_u1f410.png"},
    {"u1f3d6_ufe0f", "u1f600", "u1f600_u1f3d6-ufe0f.png"},
    {"u1f600", "u1f3d6_ufe0f", nullptr},        // listed only under 1f3d6-fe0f
    {"u1f414", "u1f419", "u1f414_u1f419.png"},  // first of two entries for the pair
    {"u1f414", "u1f410", "u1f410_u1f414.png"},
    {"u1f419", "u1f414", nullptr},
    {"u1f419", "u1f600", nullptr},  // its entry does not name 1f419: never found from there
    {"u1f600", "u1f601", nullptr},
    {"u2764_ufe0f_u200d_u1fa79", "u1f62e_u200d_u1f4a8", "u2764-ufe0f-u200d-u1fa79_u1f62e-u200d-u1f4a8.png"},
    {"u1f62e_u200d_u1f4a8", "u2764_ufe0f_u200d_u1fa79", nullptr},
    {"u1f98c", "u1f410", nullptr},  // no such property
    {"", "", nullptr},
};

void ExpectLookups(const PairData& data, const std::string& which) {
    for (const Lookup& l : kLookups) {
        // The url starts with leftover text so that a miss has to clear it: a lookup that returned
        // false and left the string alone would fail the comparison below.
        std::string url = "left over from before";
        const bool found = data.CanLoadEmojiTexture(l.left, l.right, url);
        EXPECT_EQ(found, l.path != nullptr) << which << ": " << l.left << " + " << l.right;
        EXPECT_EQ(url, l.path ? std::string("http://127.0.0.1:9/") + l.path : "") << which << ": " << l.left;
        // The enum overload answers the same for every name of the enum.
        auto left = Emoji::TypeEmojiFromName(l.left);
        auto right = Emoji::TypeEmojiFromName(l.right);
        if (left && right) {
            std::string typed = "stale";
            EXPECT_EQ(data.CanLoadEmojiTexture(*left, *right, typed), found) << which << ": " << l.left;
            EXPECT_EQ(typed, url);
        }
    }
    // A bare number cast to the enum must also be a plain miss with an emptied url, even though
    // the right side is an emoji the document lists.
    std::string url = "stale";
    EXPECT_FALSE(data.CanLoadEmojiTexture(static_cast<Emoji::TypeEmoji>(500), Emoji::TypeEmoji::u1f410, url));
    EXPECT_EQ(url, "");
}

TEST_F(PairDataTest, LooksUpFromTheLeftEmojiAndAddressesInTheEntryOrder) {
    engine::LogCapture log;
    const PairData data = PairData::Parse(kFixture);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(data.PropertyCount(), 6u);
    // Counts what is listed, not what can be found: 3 + 1 + 1 + 3 + 1 + 1 over the six properties.
    // The second entry for 1f414 with 1f419 counts although the first one answers, and so does the
    // entry under 1f419 that does not name it.
    EXPECT_EQ(data.EntryCount(), 10u);
    ExpectLookups(data, "plain");
    EXPECT_TRUE(log.Contains("Check: " + Path("u1f410_u1f600.png")));
    EXPECT_FALSE(log.ContainsError("pair data"));
}

TEST_F(PairDataTest, TheGeneralParserGivesTheSameAnswers) {
    engine::LogCapture log;
    const PairData data = PairData::Parse(kFixtureGeneral);
    EXPECT_FALSE(log.ContainsError("pair data"));
    EXPECT_EQ(data.EntryCount(), 10u);
    ExpectLookups(data, "general");
}

TEST_F(PairDataTest, ARepeatedPropertyReplacesTheEarlierOne) {
    struct Case {
        const char* text;
        bool found;
    };
    // The last two rows repeat the first two with a number added to an entry, one of the things
    // kFixtureGeneral uses to need the general parser, so the later list must win in both ways of
    // reading. An empty later list takes the earlier pair away.
    const Case cases[] = {
        {R"({"1f410":[{"leftEmoji":"1f410","rightEmoji":"1f600"}],"1f410":[]})", false},
        {R"({"1f410":[],"1f410":[{"leftEmoji":"1f600","rightEmoji":"1f410"}]})", true},
        {R"({"1f410":[{"leftEmoji":"1f410","rightEmoji":"1f600","n":1}],"1f410":[]})", false},
        {R"({"1f410":[],"1f410":[{"leftEmoji":"1f600","rightEmoji":"1f410","n":1}]})", true},
    };
    for (const Case& c : cases) {
        std::string url;
        EXPECT_EQ(PairData::Parse(c.text).CanLoadEmojiTexture("u1f410", "u1f600", url), c.found) << c.text;
        if (c.found) {
            EXPECT_EQ(url, Path("u1f600_u1f410.png"));
        }
    }
    EXPECT_EQ(PairData::Parse(R"({"1f410":[],"1f410":[]})").PropertyCount(), 1u);
}

TEST_F(PairDataTest, ADocumentNamingThousandsOfEmojisIsIndexedTheSame) {
    // Past about a thousand names the index is a hash table of pairs rather than a dense table.
    std::string text = R"({"1f410":[{"leftEmoji":"1f600","rightEmoji":"1f410"})";
    // Each round starts with a comma, which relies on the text already holding one entry. The
    // names run from a0 to a1499, so with the first entry and the one under 1f600 the document has
    // 1 + 1500 + 1 = 1502 entries.
    for (int i = 0; i < 1500; ++i) {
        text += R"(,{"leftEmoji":"1f410","rightEmoji":"a)" + std::to_string(i) + "\"}";
    }
    text += R"(],"1f600":[{"leftEmoji":"1f600","rightEmoji":"1f410"}]})";
    const PairData data = PairData::Parse(text);
    EXPECT_EQ(data.EntryCount(), 1502u);
    std::string url;
    EXPECT_TRUE(data.CanLoadEmojiTexture("u1f410", "u1f600", url));
    EXPECT_EQ(url, Path("u1f600_u1f410.png"));
    EXPECT_TRUE(data.CanLoadEmojiTexture(Emoji::TypeEmoji::u1f600, Emoji::TypeEmoji::u1f410, url));
    EXPECT_EQ(url, Path("u1f600_u1f410.png"));
    // These made-up names carry no u in the arguments or in the address. The last generated name
    // is found, a1500 is one past the end, and a1499 on the left has no property of its own to
    // search.
    EXPECT_TRUE(data.CanLoadEmojiTexture("u1f410", "a1499", url));
    EXPECT_EQ(url, Path("u1f410_a1499.png"));
    EXPECT_FALSE(data.CanLoadEmojiTexture("a1499", "u1f410", url));
    EXPECT_FALSE(data.CanLoadEmojiTexture("u1f410", "a1500", url));
}

// A name is read from the document as it stands where it can be and by the parser where it cannot
// (escapes, spaces before the next comma or brace, sixteen bytes or more); either way the same name
// is the same, and names that differ only in their last byte, in their length or by an escaped zero
// byte are different.
TEST_F(PairDataTest, NamesAreTheSameHoweverTheyAreWritten) {
    struct Case {
        std::string text;
        const char* left;
        const char* right;
        const char* path;  // nullptr: no picture
    };
    // The lengths 15, 16 and 17 lie on both sides of the sixteen-byte limit. The cases keep
    // c_str() pointers into these strings, so the strings have to live, unchanged, until the loop
    // over the cases is done.
    const std::string fifteen = "0123456789abcde";
    const std::string sixteen = fifteen + "f";
    const std::string seventeen = sixteen + "0";
    const Case cases[] = {
        {R"({"1f410":[{"leftEmoji":"\u0031f410","rightEmoji":"1f600"}]})", "u1f410", "u1f600",
         "u1f410_u1f600.png"},
        {R"({"1f410":[{"\u006ceftEmoji":"1f600","right\u0045moji":"1f410"}]})", "u1f410", "u1f600",
         "u1f600_u1f410.png"},
        {"{\"1f410\":[{\"leftEmoji\" : \"1f410\" ,\n\"rightEmoji\":\"1f600\"\t}]}", "u1f410", "u1f600",
         "u1f410_u1f600.png"},
        {R"({"1f410":[{"leftEmoji":"1f999","leftEmoji":"1f410","rightEmoji":"1f600"}]})", "u1f410", "u1f600",
         "u1f410_u1f600.png"},  // a repeated name: the last one counts
        {R"({"1f410":[{"leftEmoji":"1f410\u0000","rightEmoji":"1f600"}]})", "u1f410", "u1f600", nullptr},
        {R"({"1f410":[{"leftEmoji":"1f41","rightEmoji":"1f600"}]})", "u1f410", "u1f600", nullptr},
        {R"({"1f410":[{"leftEmoji":"1f4100","rightEmoji":"1f600"}]})", "u1f410", "u1f600", nullptr},
        {"{\"" + fifteen + "\":[{\"leftEmoji\":\"" + fifteen + "\",\"rightEmoji\":\"" + sixteen + "\"}]}",
         fifteen.c_str(), sixteen.c_str(), "0123456789abcde_0123456789abcdef.png"},
        {"{\"" + sixteen + "\":[{\"leftEmoji\":\"" + seventeen + "\",\"rightEmoji\":\"" + sixteen + "\"}]}",
         sixteen.c_str(), seventeen.c_str(), "0123456789abcdef0_0123456789abcdef.png"},
        {"{\"" + sixteen + "\":[{\"leftEmoji\":\"" + seventeen + "\",\"rightEmoji\":\"" + sixteen + "\"}]}",
         sixteen.c_str(), "0123456789abcdef1", nullptr},
        {"{\"" + sixteen + "\":[{\"leftEmoji\":\"0123456789abcde\\u0066\",\"rightEmoji\":\"" + fifteen +
             "\"}]}",
         sixteen.c_str(), fifteen.c_str(), "0123456789abcdef_0123456789abcde.png"},
        {"{\"" + seventeen + "\":[{\"leftEmoji\":\"" + sixteen + "\",\"rightEmoji\":\"" + sixteen + "\"}]}",
         seventeen.c_str(), sixteen.c_str(), nullptr},  // the entry does not name its property
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        const PairData data = PairData::Parse(c.text);
        EXPECT_FALSE(log.ContainsError("pair data")) << c.text;
        // Each text holds one well-formed entry, also where the lookup is meant to miss. A miss
        // therefore comes from comparing the names and not from a refused document.
        EXPECT_EQ(data.EntryCount(), 1u) << c.text;
        std::string url = "stale";
        EXPECT_EQ(data.CanLoadEmojiTexture(c.left, c.right, url), c.path != nullptr) << c.text;
        EXPECT_EQ(url, c.path ? Path(c.path) : "") << c.text;
    }
}

// CheckData is static and compares one entry with the two names asked for, with no document or
// property involved. The names may match in either order, but the address keeps the entry's:
// u1f3d6_ufe0f with u1f600 against the entry 1f600, 1f3d6-fe0f still gives
// u1f600_u1f3d6-ufe0f.png.
TEST_F(PairDataTest, CheckDataTestsOneEntry) {
    struct Case {
        const char *left, *right, *entry_left, *entry_right, *path;
    };
    const Case cases[] = {
        {"u1f600", "u1f3d6_ufe0f", "1f600", "1f3d6-fe0f", "u1f600_u1f3d6-ufe0f.png"},
        {"u1f3d6_ufe0f", "u1f600", "1f600", "1f3d6-fe0f", "u1f600_u1f3d6-ufe0f.png"},
        {"u1f410", "u1f410", "1f410", "1f410", "u1f410_u1f410.png"},
        {"u1f410", "u1f600", "1F410", "1f600", nullptr},  // exact, case-sensitive
        {"u1f410", "u1f600", "1f410", "1f601", nullptr},
    };
    for (const Case& c : cases) {
        std::string url = "stale";
        EXPECT_EQ(PairData::CheckData(c.left, c.right, c.entry_left, c.entry_right, url), c.path != nullptr);
        EXPECT_EQ(url, c.path ? Path(c.path) : "");
    }
}

TEST_F(PairDataTest, DamagedDocumentsGiveNoPairsAndAnErrorLine) {
    const char* documents[] = {
        "",
        "   ",
        "[]",
        R"([{"1f410":[]}])",
        R"("1f410")",
        "5",
        "null",
        R"({"1f410":{}})",
        R"({"1f410":"1f600"})",
        R"({"1f410":3})",
        R"({"1f410":null})",
        R"({"1f410":[1]})",
        R"({"1f410":["1f600"]})",
        R"({"1f410":[["1f410","1f600"]]})",
        R"({"1f410":[{"leftEmoji":"1f410"}]})",
        R"({"1f410":[{"rightEmoji":"1f600"}]})",
        R"({"1f410":[{}]})",
        R"({"1f410":[{"leftEmoji":1,"rightEmoji":"1f600"}]})",
        R"({"1f410":[{"leftEmoji":"1f410","rightEmoji":null}]})",
        R"({"1f410":[{"leftEmoji":["1f410"],"rightEmoji":"1f600"}]})",
        R"({"1f410":[{"leftEmoji":{"a":"b"},"rightEmoji":"1f600"}]})",
        R"({"1f410":[{"leftEmoji":"1f410","rightEmoji":"1f600"}],"1f600":[7]})",
        R"({"1f410":[{"leftEmoji":"1f410","rightEmoji":"1f600"}])",
        R"({"1f410":[{"leftEmoji":"1f410","rightEmoji":"1f600"},]})",
        R"({"1f410":[{"leftEmoji":"1f410","rightEmoji":"1f600"}]} trailing)",
        "{\"1f410\":[{\"leftEmoji\":\"1f4\x01\",\"rightEmoji\":\"1f600\"}]}",
        "{\"1f410\":[{\"leftEmoji\":\"\xff\xfe\",\"rightEmoji\":\"1f600\"}]}",
        // Bad escapes and literals wherever they stand: in a name, in a member's name, in a member
        // nobody reads, in place of a list or an entry.
        R"({"1f410":[{"leftEmoji":"1f41\q","rightEmoji":"1f600"}]})",
        R"({"1f410":[{"leftEmoji":"\ud800","rightEmoji":"1f600"}]})",
        R"({"1f410":[{"left\qEmoji":"1f410","rightEmoji":"1f600"}]})",
        R"({"1f410":[{"leftEmoji":"1f410","rightEmoji":"1f600","x\q":1}]})",
        R"({"1f410":[{"leftEmoji":"1f410","rightEmoji":"1f600","x":["\q"]}]})",
        R"({"1f410":[{"leftEmoji":"1f410","rightEmoji":"1f600","x":{"y":tru}}]})",
        R"({"1f410":[{"leftEmoji":"1f410","rightEmoji":"1f600","n":-}]})",
        R"({"1f410":[{"leftEmoji":"1f410","rightEmoji":"1f600","n":1.2.3}]})",
        R"({"1f410":[{"leftEmoji":"1f410","rightEmoji":nul}]})",
        R"({"1f410":[{"leftEmoji":"1f410","rightEmoji":"1f600"},tru]})",
        R"({"1f410":[{"leftEmoji":"1f410","rightEmoji":"1f600"}],"1f600":fals})",
        R"({"1f4\q10":[]})",
        R"({"1f410":[{"leftEmoji":"1f410","rightEmoji":"1f600"}]}{})",
    };
    for (const char* text : documents) {
        engine::LogCapture log;
        const PairData data = PairData::Parse(text);
        EXPECT_TRUE(data.Empty()) << text;
        EXPECT_TRUE(log.ContainsError("pair data unreadable")) << text;
        std::string url = "stale";
        EXPECT_FALSE(data.CanLoadEmojiTexture("u1f410", "u1f600", url)) << text;
        EXPECT_EQ(url, "");
    }
    engine::LogCapture log;
    EXPECT_TRUE(PairData::Load("/nonexistent/pair_data.json").Empty());
    EXPECT_TRUE(log.ContainsError("cannot open"));
    // An empty object is a valid document with no pairs.
    engine::LogCapture quiet;
    // An empty object and a damaged text both give empty data, and only the log tells them apart.
    // This capture starts after the failed load, so that load's error is not in it.
    EXPECT_TRUE(PairData::Parse("{}").Empty());
    EXPECT_TRUE(quiet.Lines().empty());
}

// Runs the files of a public JSON parsing suite through the reader, where a name starting with n_
// marks text a parser must reject. For other names a refusal is allowed too, since valid JSON such
// as a bare array is still no pair document.
TEST_F(PairDataTest, PublicJsonConformanceCasesNeverCrash) {
    const std::filesystem::path folder =
        std::filesystem::path(MIXMERGE_SHARED_TESTDATA) / "json-test-suite" / "test_parsing";
    if (!std::filesystem::is_directory(folder)) GTEST_SKIP() << "no conformance cases at " << folder;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        const std::string text = content_test::ReadFile(entry.path());
        engine::LogCapture log;
        const PairData data = PairData::Parse(text);
        const bool rejected = log.ContainsError("pair data unreadable");
        if (name.rfind("n_", 0) == 0) {
            EXPECT_TRUE(rejected) << name << " is not JSON but was accepted";
            EXPECT_TRUE(data.Empty()) << name;
        } else if (!rejected) {
            // Accepted: only an object can be a pair document.
            const auto first = text.find_first_not_of(" \t\r\n");
            // The npos test has to come first, as it stops text[first] from reading past the end
            // of blank text. The other accepted opening is the three-byte UTF-8 byte order mark;
            // compare takes fewer bytes when the text is shorter.
            EXPECT_TRUE(first != std::string::npos &&
                        (text[first] == '{' || text.compare(first, 3, "\xEF\xBB\xBF") == 0))
                << name;
        }
        // The other documents read at start-up meet the same files without crashing; none of them is a
        // catalogue, so each is refused with its error line.
        engine::LogCapture others;
        EXPECT_TRUE(Little::ParseElementDataAll(text).Datas.Empty()) << name;
        EXPECT_TRUE(others.ContainsError("element catalogue unreadable")) << name;
        EXPECT_TRUE(Emoji::ParseEmojiCatalogues(text).DataEmoji.Datas.Empty()) << name;
        EXPECT_TRUE(others.ContainsError("emoji catalogues unreadable")) << name;
        ++files;
    }
    // Guards against passing on a folder that exists but is empty or cut short, where the loop
    // would have checked little or nothing.
    EXPECT_GT(files, 300);
}

}  // namespace
