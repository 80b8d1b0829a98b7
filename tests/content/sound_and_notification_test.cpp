/*
 * Checks the shipped sound and notification data against what their loaders promise. The sound
 * tests load the shipped tables, compare them with the sound types, then read each listed clip's
 * WAV header and samples straight from disk. Loader tests write damaged JSON into a temporary
 * directory and watch both the returned data and the captured log. A further test reruns the sound
 * script and compares its output byte for byte with the committed files, so clips, tables and
 * script have to change together.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "content/NotificationConfig.h"
#include "content/SoundData.h"
#include "content_test_util.h"
#include "platform/engine/log.h"
#include "tests/support/temp_dir.h"

namespace {

// A default Wav means unreadable: ok turns true only once a 16-bit mono data chunk has been read
// under format 1, which is PCM.
struct Wav {
    bool ok = false;
    std::uint16_t format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    std::size_t samples = 0;
    int first = 0, last = 0;
};

// Reads a little-endian number by going from the last byte down to the first. Bytes 0x22 0x56 give
// 0x56, then 0x5622, which is 22050. The string must hold at + bytes characters, as the index is
// not checked.
std::uint32_t Le(const std::string& d, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(d[at + static_cast<std::size_t>(i)]);
    // The unsigned char cast above matters: a byte such as 0x80 would otherwise sign-extend and
    // set the high bits of the result.
    return v;
}

// Just enough of the RIFF layout to check what SDL_mixer will be given.
Wav ReadWav(const std::string& path) {
    const std::string d = content_test::ReadFile(path);
    Wav w;
    if (d.size() < 12 || d.compare(0, 4, "RIFF") != 0 || d.compare(8, 4, "WAVE") != 0) return w;
    // The first chunk follows the 12-byte header: RIFF, a size, WAVE.
    std::size_t at = 12;
    while (at + 8 <= d.size()) {
        const std::string id = d.substr(at, 4);
        const std::uint32_t size = Le(d, at + 4, 4);
        // A chunk that claims more bytes than are left ends the walk, so a file cut off inside its
        // data keeps ok false.
        if (at + 8 + size > d.size()) return w;
        if (id == "fmt ") {
            w.format = static_cast<std::uint16_t>(Le(d, at + 8, 2));
            w.channels = static_cast<std::uint16_t>(Le(d, at + 10, 2));
            w.rate = Le(d, at + 12, 4);
            w.bits = static_cast<std::uint16_t>(Le(d, at + 22, 2));
        } else if (id == "data" && w.bits == 16 && w.channels == 1 && size >= 2) {
            // One mono 16-bit sample takes two bytes. The data branch needs bits and channels
            // already set, so a data chunk placed before the fmt chunk is passed over.
            w.samples = size / 2;
            // The cast to int16_t brings the sign back: 0xFFFE is read as 65534 and becomes -2.
            w.first = static_cast<std::int16_t>(Le(d, at + 8, 2));
            w.last = static_cast<std::int16_t>(Le(d, at + 8 + size - 2, 2));
            w.ok = w.format == 1;
        }
        // RIFF pads chunks to an even length, and the pad byte is not part of size. A chunk of 5
        // bytes moves on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return w;
}

// These three types have no clip, and the table test requires that they stay without one.
bool Played(SoundType type) {
    return type != SoundType::None && type != SoundType::New_element && type != SoundType::God_element_37;
}

bool IsMusic(SoundType type) {
    return type == SoundType::BGHome1 || type == SoundType::BGInGame;
}

// Comparing Contains with Played works both ways: a played type without a clip fails, and so does
// a clip for an excluded type.
TEST(ShippedSounds, EveryPlayedSoundHasAClipInTheRightTable) {
    const SoundTables tables = LoadShippedSoundTables();
    for (int i = 0; i < kSoundTypeCount; ++i) {
        const auto type = static_cast<SoundType>(i);
        const SoundData& table = IsMusic(type) ? tables.musicData : tables.effectSoundData;
        const SoundData& other = IsMusic(type) ? tables.effectSoundData : tables.musicData;
        EXPECT_EQ(table.soundCollection.Contains(type), Played(type)) << SoundTypeName(type);
        EXPECT_FALSE(other.soundCollection.Contains(type)) << SoundTypeName(type);
    }
    // The totals 2 and 25 come back in the generator test below and as 27 in the playback test. A
    // new sound changes them all.
    EXPECT_EQ(tables.musicData.soundCollection.Size(), 2u);
    EXPECT_EQ(tables.effectSoundData.soundCollection.Size(), 25u);
}

TEST(ShippedSounds, ClipsAreShortDistinctMonoWavsAndTheLoopsLoopCleanly) {
    const SoundTables tables = LoadShippedSoundTables();
    std::set<std::string> contents;
    std::uintmax_t total = 0;
    for (const SoundData* table : {&tables.musicData, &tables.effectSoundData}) {
        for (const auto& [type, path] : table->soundCollection) {
            const Wav wav = ReadWav(path);
            // Stops at the first unreadable clip, because the measurements below would be
            // meaningless for it.
            ASSERT_TRUE(wav.ok) << path;
            EXPECT_EQ(wav.channels, 1) << path;
            EXPECT_EQ(wav.rate, 22050u) << path;
            // Samples over rate: 11025 samples at 22050 Hz last 0.5 s, and an effect may have at
            // most 44100 samples.
            const double seconds = static_cast<double>(wav.samples) / wav.rate;
            if (IsMusic(type)) {
                EXPECT_GE(seconds, 8.0) << path;
                EXPECT_LE(seconds, 40.0) << path;
                // A loop that starts and ends near silence does not click at the seam.
                EXPECT_LT(std::abs(wav.first), 1000) << path;
                // Full scale is 32767, so 1000 is about 3 percent of it.
                EXPECT_LT(std::abs(wav.last), 1000) << path;
            } else {
                EXPECT_GE(seconds, 0.02) << path;
                EXPECT_LE(seconds, 2.0) << path;
            }
            // The set spans both tables, and insert reports false for bytes it already holds. Only
            // identical files collide, not clips that merely sound alike.
            EXPECT_TRUE(contents.insert(content_test::ReadFile(path)).second)
                << path << " sounds like another clip";
            total += std::filesystem::file_size(path);
        }
    }
    EXPECT_LT(total, 4u * 1024 * 1024);
}

TEST(SoundData, AMissingClipLogsAndGivesNothing) {
    const SoundTables tables = LoadShippedSoundTables();
    // Capturing starts after the shipped tables are loaded, so the exact list expected below holds
    // just the message of the failed lookup.
    engine::LogCapture log;
    EXPECT_EQ(tables.effectSoundData.GetSound(SoundType::New_element), "");
    EXPECT_EQ(log.Texts(engine::LogLevel::Error),
              std::vector<std::string>{"SoundCollection does not have New_element"});
    EXPECT_NE(tables.effectSoundData.GetSound(SoundType::Button_normal), "");

    test_support::TempDir dir("content-sounds");
    // Wrong top-level type, a missing effects table, a music table of the wrong type, and text
    // that does not parse. Each must leave both tables empty, even where one half was usable.
    for (const char* text : {"[]", "{\"music\": {}}", "{\"music\": [], \"effects\": {}}", "not json"}) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the load. Opening it again truncates the previous document.
        std::ofstream(dir.path() / "bad.json") << text;
        // A fresh capture per document keeps an earlier error from satisfying the check for a
        // later one.
        engine::LogCapture bad;
        const SoundTables read = LoadSoundTables((dir.path() / "bad.json").string());
        EXPECT_TRUE(read.musicData.soundCollection.Empty() && read.effectSoundData.soundCollection.Empty())
            << text;
        EXPECT_TRUE(bad.ContainsError("sound tables")) << text;
    }
    std::ofstream(dir.path() / "partly.json")
        << R"({"music": {"BGHome1": "a.wav", "Bogus": "b.wav"}, "effects": {"Click": 3}})";
    // Here the structure is right and single entries are bad: the unknown name and the numeric
    // path are dropped while BGHome1 survives.
    engine::LogCapture partly;
    const SoundTables read = LoadSoundTables((dir.path() / "partly.json").string());
    // A clip path is resolved against the directory of the JSON file, not the working directory.
    EXPECT_EQ(read.musicData.GetSound(SoundType::BGHome1), (dir.path() / "a.wav").string());
    EXPECT_EQ(read.musicData.soundCollection.Size(), 1u);
    EXPECT_TRUE(read.effectSoundData.soundCollection.Empty());
    EXPECT_TRUE(partly.ContainsError("skipping entry Bogus"));
}

TEST(SoundGenerator, WritesExactlyTheCommittedClips) {
    test_support::TempDir dir("content-soundgen");
    const auto run = content_test::RunGenerator("content/scripts/make_sounds.py", dir.path());
    // Only a missing interpreter skips the test. Any other outcome than Ran fails the assertion
    // that follows.
    if (run == content_test::Generator::NoPython)
        GTEST_SKIP() << "python3 is not available to run the generator";
    ASSERT_EQ(run, content_test::Generator::Ran);
    const std::filesystem::path shipped = content_test::SourcePath("content/sounds");
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path())) {
        if (!entry.is_regular_file()) continue;
        const auto relative = std::filesystem::relative(entry.path(), dir.path());
        EXPECT_EQ(content_test::ReadFile(entry.path()), content_test::ReadFile(shipped / relative))
            << relative << " differs from what the generator writes: run the script";
        ++files;
    }
    // 27 clips and one more file make 28. Without the count, a script that wrote nothing would
    // pass, as the loop would compare nothing.
    EXPECT_EQ(files, 2 + 25 + 1);
}

TEST(ShippedNotifications, EachKindOfDayHasAFewFriendlyTexts) {
    const NotificationConfig config = LoadShippedNotificationConfig();
    EXPECT_EQ(config.GetByType(NotiType::NONE), nullptr);
    // One set serves titles and descriptions of all three kinds, so no text may appear twice
    // anywhere.
    std::set<std::string> seen;
    for (NotiType type : {NotiType::Monday_Thursday, NotiType::Friday, NotiType::Weekend}) {
        const NotiData* data = config.GetByType(type);
        ASSERT_NE(data, nullptr) << NotiTypeName(type);
        EXPECT_EQ(data->NotiType, type);
        EXPECT_GE(data->NotiContents.size(), 3u) << NotiTypeName(type);
        for (const NotiContent& content : data->NotiContents) {
            EXPECT_FALSE(content.Tittle.empty());
            EXPECT_FALSE(content.Des.empty());
            // The limits count bytes, not characters: an emoji of four UTF-8 bytes uses up four of
            // the 40.
            EXPECT_LE(content.Tittle.size(), 40u) << content.Tittle;
            EXPECT_LE(content.Des.size(), 110u) << content.Des;
            EXPECT_TRUE(seen.insert(content.Tittle).second) << content.Tittle;
            EXPECT_TRUE(seen.insert(content.Des).second) << content.Des;
        }
    }
}

TEST(NotificationConfig, FirstOfAKindAndDamagedFiles) {
    NotificationConfig config;
    EXPECT_EQ(config.GetByType(NotiType::Friday), nullptr);
    // Two entries of the same kind: the lookup must return the earlier one, with title "a", and
    // not merge them or take the last.
    config._datas = {{NotiType::Friday, {{"a", "b"}}}, {NotiType::Friday, {{"c", "d"}}}};
    ASSERT_NE(config.GetByType(NotiType::Friday), nullptr);
    EXPECT_EQ(config.GetByType(NotiType::Friday)->NotiContents[0].Tittle, "a");

    test_support::TempDir dir("content-noti");
    // Unlike the sound tables, one bad entry rejects the whole document: an unknown kind or a
    // content without its description leaves _datas empty.
    const char* documents[] = {
        "[]",
        R"({"_datas": {}})",
        R"({"_datas": [{"NotiType": "Caturday", "NotiContents": []}]})",
        R"({"_datas": [{"NotiType": "Friday", "NotiContents": [{"Tittle": "only a title"}]}]})",
        R"({"_datas": [{"NotiType": "Friday", "NotiContents": 5}]})",
        "{",
    };
    for (const char* text : documents) {
        std::ofstream(dir.path() / "n.json") << text;
        engine::LogCapture log;
        EXPECT_TRUE(LoadNotificationConfig((dir.path() / "n.json").string())._datas.empty()) << text;
        EXPECT_TRUE(log.ContainsError("notification texts")) << text;
    }
}

}  // namespace
