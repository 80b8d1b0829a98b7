// The picture cache on a real folder: bounded in bytes with the least recently used going first,
// the order of use kept across a restart, damaged files dropped rather than shown.
#include "platform/services/picture_cache.h"
#include "platform/services/png_codec.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using services::Image;
using services::PictureCache;

// A picture of noise (so the PNG barely compresses and sizes differ), distinct per seed.
std::vector<std::uint8_t> NoisePng(unsigned seed, int side) {
    std::mt19937 random(seed);
    Image image;
    image.width = side;
    image.height = side;
    image.rgba.resize(static_cast<std::size_t>(side) * static_cast<std::size_t>(side) * 4);
    for (std::uint8_t& byte : image.rgba) byte = static_cast<std::uint8_t>(random());
    return services::EncodePng(image);
}

std::string NameOf(int i) {
    return "u" + std::to_string(0x1f600 + i) + "_u1f3d6-ufe0f.png";
}

// What the folder really holds, not what the cache believes.
std::uint64_t BytesOnDisk(const fs::path& folder) {
    std::uint64_t total = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file()) total += entry.file_size();
    }
    return total;
}

TEST(PictureCache, AThousandPicturesStayUnderTheLimitAndTheLeastRecentlyUsedGoFirst) {
    test_support::TempDir dir("picture-cache");
    const fs::path folder = dir / "mixed-pictures";
    constexpr std::uint64_t kLimit = PictureCache::Megabytes(1);
    PictureCache cache(folder, kLimit);

    const std::vector<std::uint8_t> kept = NoisePng(7777, 24);
    ASSERT_TRUE(cache.Store("kept.png", kept));
    std::uint64_t stored = 0;
    for (int i = 0; i < 1000; ++i) {
        const std::vector<std::uint8_t> png = NoisePng(static_cast<unsigned>(i), 12 + i % 24);
        ASSERT_TRUE(cache.Store(NameOf(i), png)) << i;
        stored += png.size();
        // One picture used all along is never the least recently used.
        if (i % 50 == 0) {
            ASSERT_TRUE(cache.Load("kept.png")) << "evicted although used, at " << i;
        }
        ASSERT_LE(BytesOnDisk(folder), kLimit) << "over the limit after picture " << i;
        ASSERT_EQ(cache.Bytes(), BytesOnDisk(folder)) << "the cache's count drifted at " << i;
    }
    ASSERT_GT(stored, 2 * kLimit) << "the test must overfill the cache to mean anything";
    EXPECT_GE(cache.Bytes(), kLimit - PictureCache::Megabytes(1) / 8) << "eviction removes only what it must";

    // The newest are all there, the oldest all gone, and what is there is whole.
    EXPECT_FALSE(cache.Contains(NameOf(0)));
    EXPECT_FALSE(cache.Contains(NameOf(100)));
    for (int i = 990; i < 1000; ++i) {
        const auto hit = cache.Load(NameOf(i));
        ASSERT_TRUE(hit) << i;
        EXPECT_EQ(hit->png, NoisePng(static_cast<unsigned>(i), 12 + i % 24)) << i;
        EXPECT_EQ(hit->image.width, 12 + i % 24);
    }
    const auto hit = cache.Load("kept.png");
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->png, kept);
}

TEST(PictureCache, TheOrderOfUseAndTheContentsSurviveARestart) {
    test_support::TempDir dir("picture-cache");
    const fs::path folder = dir / "mixed-pictures";
    std::vector<std::vector<std::uint8_t>> pngs;
    {
        PictureCache cache(folder, PictureCache::Megabytes(1));
        for (int i = 0; i < 4; ++i) {
            pngs.push_back(NoisePng(static_cast<unsigned>(i), 20));
            ASSERT_TRUE(cache.Store(NameOf(i), pngs.back()));
        }
        // Stored in the order 0 1 2 3; used since: 0, so the least recent is now 1.
        ASSERT_TRUE(cache.Load(NameOf(0)));
    }
    // A left-over partial write from a crash is not a picture and is cleared away.
    { std::ofstream(folder / ".u1_u2.png.part") << "half"; }

    // Room for three of the four: the next run keeps the three used most recently.
    const std::uint64_t size = pngs[0].size();
    PictureCache again(folder, 3 * size + size / 2);
    EXPECT_EQ(again.Count(), 3u);
    EXPECT_FALSE(again.Contains(NameOf(1))) << "the least recently used goes first, across runs too";
    for (int i : {0, 2, 3}) {
        const auto hit = again.Load(NameOf(i));
        ASSERT_TRUE(hit) << i;
        EXPECT_EQ(hit->png, pngs[static_cast<std::size_t>(i)]);
    }
    EXPECT_FALSE(fs::exists(folder / ".u1_u2.png.part"));
    EXPECT_EQ(again.Bytes(), BytesOnDisk(folder));
}

TEST(PictureCache, ADamagedFileIsDroppedAndNeverReturned) {
    struct Damage {
        const char* what;
        std::function<void(const fs::path&, const std::vector<std::uint8_t>&)> apply;
    };
    const auto cutTo = [](std::size_t keep) {
        return [keep](const fs::path& file, const std::vector<std::uint8_t>& png) {
            fs::resize_file(file, std::min<std::size_t>(keep, png.size()));
        };
    };
    const Damage damages[] = {
        {"cut in half", [](const fs::path& file, const std::vector<std::uint8_t>& png) {
             fs::resize_file(file, png.size() / 2);
         }},
        {"missing its last byte", [](const fs::path& file, const std::vector<std::uint8_t>& png) {
             fs::resize_file(file, png.size() - 1);
         }},
        {"only the signature", cutTo(8)},
        {"empty", cutTo(0)},
        {"not a PNG", [](const fs::path& file, const std::vector<std::uint8_t>&) {
             std::ofstream(file, std::ios::trunc) << "<html>an error page</html>";
         }},
        {"gone", [](const fs::path& file, const std::vector<std::uint8_t>&) { fs::remove(file); }},
    };
    for (const Damage& damage : damages) {
        test_support::TempDir dir("picture-cache");
        PictureCache cache(dir / "mixed-pictures", PictureCache::Megabytes(1));
        const std::vector<std::uint8_t> png = NoisePng(3, 32);
        ASSERT_TRUE(cache.Store("u1f600_u1f601.png", png));
        ASSERT_TRUE(cache.Store("u1f602_u1f603.png", NoisePng(4, 32)));
        damage.apply(cache.Folder() / "u1f600_u1f601.png", png);

        EXPECT_FALSE(cache.Load("u1f600_u1f601.png")) << damage.what;
        EXPECT_FALSE(cache.Contains("u1f600_u1f601.png")) << damage.what << ": still listed";
        EXPECT_FALSE(fs::exists(cache.Folder() / "u1f600_u1f601.png")) << damage.what << ": file left";
        EXPECT_TRUE(cache.Load("u1f602_u1f603.png")) << damage.what << ": the other picture suffered";
        EXPECT_EQ(cache.Bytes(), BytesOnDisk(cache.Folder())) << damage.what;
        // Stored again (what a new download does), it is whole once more.
        ASSERT_TRUE(cache.Store("u1f600_u1f601.png", png)) << damage.what;
        const auto hit = cache.Load("u1f600_u1f601.png");
        ASSERT_TRUE(hit) << damage.what;
        EXPECT_EQ(hit->png, png) << damage.what;
    }
}

TEST(PictureCache, NamesComeFromTheAddressAndStayInsideTheFolder) {
    // The picture's file name behind the root's hash: one root, one hash; another root, another.
    const std::pair<const char*, const char*> addresses[] = {
        {"http://127.0.0.1:8765/u1f600_u1f3d6-ufe0f.png", "-u1f600_u1f3d6-ufe0f.png"},
        {"http://127.0.0.1:8765/u1f600_u1f601.png?v=2#x", "-u1f600_u1f601.png"},
        {"https://pictures.example.com/deep/root/u1f600_u1f601.png", "-u1f600_u1f601.png"},
        {"http://127.0.0.1:8765/", ""},
        {"http://127.0.0.1:8765/..", ""},
        {"http://127.0.0.1:8765/.hidden.png", ""},
        {"u1f600_u1f601.png", ""},
        {"", ""},
    };
    for (const auto& [url, ending] : addresses) {
        const std::string name = PictureCache::NameForUrl(url);
        if (std::string(ending).empty()) {
            EXPECT_EQ(name, "") << url;
            continue;
        }
        EXPECT_EQ(name.size(), 16 + std::string(ending).size()) << url;
        EXPECT_TRUE(name.ends_with(ending)) << url << " -> " << name;
    }
    const std::string local = PictureCache::NameForUrl("http://127.0.0.1:8765/u1f600_u1f601.png");
    EXPECT_EQ(PictureCache::NameForUrl("http://127.0.0.1:8765/u1f600_u1f601.png?v=3"), local);
    EXPECT_NE(PictureCache::NameForUrl("http://127.0.0.1:8766/u1f600_u1f601.png"), local);
    EXPECT_NE(PictureCache::NameForUrl("https://pictures.example.com/v2/u1f600_u1f601.png"),
              PictureCache::NameForUrl("https://pictures.example.com/v1/u1f600_u1f601.png"));

    test_support::TempDir dir("picture-cache");
    PictureCache cache(dir / "mixed-pictures", PictureCache::Megabytes(1));
    const std::vector<std::uint8_t> png = NoisePng(1, 16);
    for (const char* bad : {"../escape.png", "a/b.png", "..", ".", "", ".u1.png.part"}) {
        EXPECT_FALSE(cache.Store(bad, png)) << bad;
    }
    EXPECT_FALSE(fs::exists(dir / "escape.png"));
    EXPECT_EQ(cache.Count(), 0u);
    // A picture larger than the whole cache is not kept and pushes nothing out.
    ASSERT_TRUE(cache.Store("small.png", png));
    PictureCache tiny(dir / "tiny", png.size() - 1);
    EXPECT_FALSE(tiny.Store("small.png", png));
    EXPECT_EQ(tiny.Bytes(), 0u);
}

}  // namespace
