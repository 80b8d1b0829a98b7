/*
 * Checks the PNG decoder and encoder against a folder of public conformance images and against
 * pictures made in memory. SuiteFiles maps image names to paths and ReadFile loads the bytes
 * handed to DecodePng; the three suite tests skip when that map is empty. The remaining tests need
 * no files: Gradient supplies pixels, EncodePng turns them into bytes, and those bytes are decoded
 * back, cut short or patched to see what is refused and with which reason.
 */
#include "platform/services/png_codec.h"
#include "platform/engine/log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

namespace {

using services::DecodePng;
using services::EncodePng;
using services::Image;

// The public conformance images are read where they lie, beside the project (never copied into
// it); MIXMERGE_SHARED_TESTDATA in the environment points elsewhere for a checkout without them
// next door.
std::filesystem::path SuiteFolder() {
    const char* configured = std::getenv("MIXMERGE_SHARED_TESTDATA");
    // A variable that is set but empty counts as unset, so the path compiled in through the macro
    // is used.
    const std::filesystem::path root =
        configured != nullptr && *configured != '\0' ? configured : MIXMERGE_SHARED_TESTDATA;
    return root / "pngsuite" / "png";
}

// Set once during static initialisation, so changing the environment variable inside a test has no
// effect on the folder.
const std::filesystem::path kSuite = SuiteFolder();

// A file that cannot be opened gives an empty vector, not an exception; DecodePng refuses empty
// input, so the failure shows up in the calling test.
std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::map<std::string, std::filesystem::path> SuiteFiles() {
    std::map<std::string, std::filesystem::path> files;
    // Iterating a folder that does not exist would throw; the empty map returned here is what the
    // tests turn into a skip.
    if (!std::filesystem::is_directory(kSuite)) return files;
    for (const auto& entry : std::filesystem::directory_iterator(kSuite)) {
        if (entry.path().extension() == ".png") files[entry.path().filename().string()] = entry.path();
    }
    return files;
}

// Alpha varies independently of colour, so fully transparent pixels can still carry colour and a
// round trip that dropped it would be noticed. In a 533 x 533 picture the pixel at x = 200, y = 56
// has alpha 256 % 256 = 0, yet red 95, green 26 and blue 240.
Image Gradient(int width, int height) {
    Image image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            // The divisor is at least 1, so a picture one pixel wide or high does not divide by
            // zero; its only coordinate there is 0, which gives 0.
            p[0] = static_cast<std::uint8_t>(x * 255 / std::max(1, width - 1));
            p[1] = static_cast<std::uint8_t>(y * 255 / std::max(1, height - 1));
            p[2] = static_cast<std::uint8_t>((x ^ y) & 0xff);
            p[3] = static_cast<std::uint8_t>((x + y) % 256);
        }
    }
    return image;
}

TEST(PngSuite, EveryValidImageDecodesAndEveryCorruptOneIsRefused) {
    const auto files = SuiteFiles();
    if (files.empty())
        GTEST_SKIP() << "PngSuite not found at " << kSuite
                     << " (set MIXMERGE_SHARED_TESTDATA to its testdata folder)";
    int valid = 0, corrupt = 0;
    for (const auto& [name, path] : files) {
        engine::LogCapture log;
        std::string error;
        const auto image = DecodePng(ReadFile(path), &error);
        if (name[0] == 'x') {
            ++corrupt;
            EXPECT_FALSE(image) << name << " is corrupt and must be refused";
            EXPECT_FALSE(error.empty()) << name;
            EXPECT_TRUE(log.ContainsError("Picture: cannot decode")) << name;
            continue;
        }
        ++valid;
        ASSERT_TRUE(image) << name << ": " << error;
        // The s-series encode their size in the name (s01 .. s40); three cd* files are small;
        // the rest are 32 x 32.
        const std::map<std::string, std::pair<int, int>> odd_sizes = {
            {"cdfn2c08.png", {8, 32}}, {"cdhn2c08.png", {32, 8}}, {"cdsn2c08.png", {8, 8}}};
        // For "s05i3p02.png" the two characters after the 's' are "05", so the side is 5. The
        // odd_sizes table takes precedence over this value on the next line.
        const int side = name[0] == 's' ? std::stoi(name.substr(1, 2)) : 32;
        const auto [width, height] = odd_sizes.count(name) ? odd_sizes.at(name) : std::pair{side, side};
        EXPECT_EQ(image->width, width) << name;
        EXPECT_EQ(image->height, height) << name;
        EXPECT_EQ(image->rgba.size(), static_cast<std::size_t>(width) * height * 4) << name;
    }
    // Both totals guard against an incomplete folder, where the loop would otherwise pass after
    // checking only a few files.
    EXPECT_EQ(corrupt, 14);
    EXPECT_GT(valid, 150);
}

TEST(PngSuite, InterlacedAndCompressionVariantsDecodeToTheSamePixels) {
    const auto files = SuiteFiles();
    if (files.empty())
        GTEST_SKIP() << "PngSuite not found at " << kSuite
                     << " (set MIXMERGE_SHARED_TESTDATA to its testdata folder)";
    int compared = 0;
    for (const auto& [name, path] : files) {
        // basi* / s..i* are the Adam7 twins of basn* / s..n*.
        std::string twin = name;
        // In both naming schemes the interlace letter is at index 3, so "basi0g01.png" pairs with
        // "basn0g01.png" and "s05i3p02.png" with "s05n3p02.png". Names of any other form have no
        // twin and are skipped.
        if (name.rfind("basi", 0) == 0)
            twin[3] = 'n';
        else if (name[0] == 's' && name[3] == 'i')
            twin[3] = 'n';
        else
            continue;
        ASSERT_TRUE(files.count(twin)) << twin;
        const auto interlaced = DecodePng(ReadFile(path));
        const auto plain = DecodePng(ReadFile(files.at(twin)));
        ASSERT_TRUE(interlaced && plain) << name;
        EXPECT_EQ(*interlaced, *plain) << name << " vs " << twin;
        ++compared;
    }
    EXPECT_GT(compared, 30);
    const auto level0 = DecodePng(ReadFile(files.at("z00n2c08.png")));
    ASSERT_TRUE(level0);
    for (const char* other : {"z03n2c08.png", "z06n2c08.png", "z09n2c08.png"}) {
        // Compares optionals: level0 is known to hold a picture, so a variant that fails to decode
        // compares unequal and fails too.
        EXPECT_EQ(DecodePng(ReadFile(files.at(other))), level0) << other;
    }
}

TEST(PngSuite, LowBitDepthGreyExpandsToFullRange) {
    const auto files = SuiteFiles();
    if (files.empty())
        GTEST_SKIP() << "PngSuite not found at " << kSuite
                     << " (set MIXMERGE_SHARED_TESTDATA to its testdata folder)";
    // A sample of n bits is scaled by 255 / (2^n - 1): one bit gives 0 and 255, two bits give
    // steps of 85. The sets are compared for equality, so a missing grey level fails just as an
    // unexpected one does.
    const std::pair<const char*, std::set<int>> cases[] = {
        {"basn0g01.png", {0, 255}},
        {"basn0g02.png", {0, 85, 170, 255}},
    };
    for (const auto& [name, allowed] : cases) {
        const auto image = DecodePng(ReadFile(files.at(name)));
        ASSERT_TRUE(image) << name;
        std::set<int> seen;
        for (std::size_t i = 0; i < image->rgba.size(); i += 4) {
            seen.insert(image->rgba[i]);
            EXPECT_EQ(image->rgba[i], image->rgba[i + 1]);
            EXPECT_EQ(image->rgba[i + 3], 255);
        }
        EXPECT_EQ(seen, allowed) << name;
    }
}

TEST(PngCodec, EncodeThenDecodeGivesTheSamePixels) {
    for (const auto& [width, height] : {std::pair{1, 1}, std::pair{533, 533}, std::pair{7, 300}}) {
        const Image original = Gradient(width, height);
        const auto bytes = EncodePng(original);
        ASSERT_TRUE(services::LooksLikePng(bytes));
        const auto decoded = DecodePng(bytes);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(*decoded, original) << width << "x" << height;
    }
}

TEST(PngCodec, RefusesMalformedInputCleanly) {
    engine::LogCapture log;
    const auto good = EncodePng(Gradient(40, 40));
    // Half the file still begins with a whole signature, so this input gets past the signature and
    // must be refused further in, unlike the HTML below.
    const std::vector<std::uint8_t> truncated(good.begin(),
                                              good.begin() + static_cast<long>(good.size() / 2));
    const std::vector<std::uint8_t> html = {'<', 'h', 't', 'm', 'l', '>'};
    EXPECT_FALSE(DecodePng(truncated));
    EXPECT_FALSE(DecodePng(html));
    EXPECT_FALSE(DecodePng({}));
    EXPECT_TRUE(EncodePng(Image{}).empty());
    // A 2 x 2 picture needs 2 * 2 * 4 = 16 bytes of pixels, so 3 bytes contradict its stated size.
    EXPECT_TRUE(EncodePng(Image{2, 2, std::vector<std::uint8_t>(3)}).empty());
    EXPECT_TRUE(log.ContainsError("cannot encode a malformed picture"));
}

TEST(PngCodec, RefusesPicturesTooLargeToHold) {
    // A valid header of a 4 x 4 picture announcing a huge size must be refused before the
    // pixels are allocated (8192 x 8192 alone would be 256 MB).
    for (const auto& [width, height] : {std::pair{100000u, 100000u}, std::pair{8192u, 8192u},
                                        std::pair{2049u, 1u}, std::pair{1u, 2049u}}) {
        auto bytes = EncodePng(Gradient(4, 4));
        // PNG integers are big-endian, so the highest byte goes first: 2049 is written as 00 00 08
        // 01.
        auto put32 = [&bytes](std::size_t at, std::uint32_t value) {
            for (int i = 0; i < 4; ++i)
                bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
        };
        // The 8-byte signature, the 4-byte chunk length and the 4-byte chunk type come first,
        // which puts the width at offset 16 and the height at 20.
        put32(16, width);
        put32(20, height);
        // Fix the IHDR checksum so only the size is wrong.
        std::uint32_t crc = 0xffffffffu;
        // The checksum covers the chunk type and its 13 data bytes, offsets 12 to 28, but not the
        // length; the stored value follows at 29.
        for (std::size_t i = 12; i < 29; ++i) {
            crc ^= bytes[i];
            for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
        put32(29, crc ^ 0xffffffffu);
        engine::LogCapture log;
        std::string error;
        EXPECT_FALSE(DecodePng(bytes, &error)) << width << "x" << height;
        // Matching the reason shows that the size caused the refusal, not a checksum mismatch.
        EXPECT_NE(error.find("too large"), std::string::npos) << error;
    }
    // A side of 2048 is still accepted while 2049 x 1 is refused, although it has fewer pixels, so
    // the limit applies to each side and not to the area.
    EXPECT_TRUE(DecodePng(EncodePng(Gradient(2048, 3))));
}

// The game's pictures are PNG, stored and downloaded alike; another format is a failed picture
// with its reason, never handed on to a reader of that format.
TEST(PngCodec, RefusesOtherPictureFormatsWithAReason) {
    engine::LogCapture log;
    const std::vector<std::vector<std::uint8_t>> others = {
        {0xff, 0xd8, 0xff, 0xe0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0x00},  // a JPEG's start
        {'G', 'I', 'F', '8', '9', 'a', 0x01, 0x00, 0x01, 0x00},
        {'B', 'M', 0x3a, 0x00, 0x00, 0x00},
        {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a},  // one byte short of the signature
    };
    for (const auto& bytes : others) {
        std::string error;
        EXPECT_FALSE(DecodePng(bytes, &error)) << bytes.size() << " bytes";
        EXPECT_EQ(error, "not a PNG file");
        EXPECT_FALSE(services::LooksLikePng(bytes));
    }
    EXPECT_TRUE(services::LooksLikePng(EncodePng(Gradient(2, 2))));
}

}  // namespace
