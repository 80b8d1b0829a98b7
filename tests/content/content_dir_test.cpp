/*
 * Tests how the content folder is chosen, how a text file is read from it and how lists of
 * hexadecimal code points become UTF-8. The folder setting and the environment variable belong to
 * the whole process, so the first test depends on its order of steps and clears both when it ends.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "content/code_points.h"
#include "content/content_dir.h"
#include "platform/engine/log.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(ContentDir, SetterBeatsTheEnvironmentWhichBeatsTheSourceTree) {
    content::SetContentDir("");
    ::unsetenv("MIXMERGE_CONTENT_DIR");
    EXPECT_EQ(content::ContentDir(), std::string(MIXMERGE_SOURCE_DIR) + "/content");
    ::setenv("MIXMERGE_CONTENT_DIR", "/from/env", 1);
    EXPECT_EQ(content::ContentDir(), "/from/env");
    EXPECT_EQ(content::ContentPath("emoji/pair_data.json"), "/from/env/emoji/pair_data.json");
    // The trailing slash must not be doubled when a file name is joined on.
    content::SetContentDir("/from/app/");
    EXPECT_EQ(content::ContentPath("notifications.json"), "/from/app/notifications.json");
    content::SetContentDir("");
    EXPECT_EQ(content::ContentDir(), "/from/env");
    ::unsetenv("MIXMERGE_CONTENT_DIR");
}

// A folder where a data file is expected (a content dir laid out wrongly) is a file that cannot be
// read, not a crash: the stream reports a folder's size as the largest offset there is.
TEST(ContentDir, AFolderInPlaceOfAFileIsUnreadable) {
    test_support::TempDir dir("content-read");
    std::filesystem::create_directory(dir / "notifications.json");
    engine::LogCapture capture;
    // Starts non-empty so that a failed read which clears or overwrites the output shows up.
    std::string text = "unchanged";
    EXPECT_FALSE(content::ReadTextFile((dir / "notifications.json").string(), text));
    EXPECT_EQ(text, "unchanged");
    EXPECT_TRUE(capture.ContainsError("notifications.json"));
}

TEST(CodePoints, Utf8FromHexLists) {
    EXPECT_EQ(content::Utf8FromCodePoints("41", '-'), "A");
    EXPECT_EQ(content::Utf8FromCodePoints("e9", '-'), "\xC3\xA9");
    EXPECT_EQ(content::Utf8FromCodePoints("2615", '-'), "\xE2\x98\x95");
    EXPECT_EQ(content::Utf8FromCodePoints("1f3d6-fe0f", '-'), "\xF0\x9F\x8F\x96\xEF\xB8\x8F");
    EXPECT_EQ(content::Utf8FromCodePoints("u1f3d6_ufe0f", '_'), "\xF0\x9F\x8F\x96\xEF\xB8\x8F");
    // 110000 is one past the last code point and d800 is a surrogate. 1f3d6_fe0f has the wrong
    // separator for this call, and +41 and 0x41 are forms that strtoul-style parsing would accept.
    for (const char* bad :
         {"", "-", "1f3d6-", "zz", "110000", "d800", "1f3d6_fe0f", "+41", "0x41", "1234567"}) {
        EXPECT_FALSE(content::Utf8FromCodePoints(bad, '-')) << bad;
    }
}

}  // namespace
