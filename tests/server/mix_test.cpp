// The mixed pictures: the base emojis' drawings, the composer's rule for each kind of pair, and the
// checks that tell a designed mix from a bad one, run over every listed pair.
#include "content/content_dir.h"
#include "emoji/EmojiCatalogues.h"
#include "platform/engine/log.h"
#include "server/mix_checks.h"
#include "server/mix_composer.h"
#include "server/pair_data.h"
#include "server/svg_raster.h"
#include "server/vector_art.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kStride = 16;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr std::size_t kStride = 16;
#else
constexpr std::size_t kStride = 1;
#endif
#else
constexpr std::size_t kStride = 1;
#endif

using services::CodePoints;
using services::Image;
using services::Leave;
using services::MixComposer;
using services::MixRule;
using services::VectorArt;

CodePoints Emoji(const char* code_point_form) {
    return services::ParseCodePointForm(code_point_form).value();
}

const VectorArt& Art() {
    static const VectorArt art = VectorArt::Load(content::ContentPath("emoji/vectors.json"));
    return art;
}

// A mix with everything it is judged against, drawn at `size`.
services::MixPictures Pictures(MixComposer& composer, const CodePoints& left, const CodePoints& right, int size) {
    return {composer.DrawMix(left, right, size).value_or(Image{}), composer.DrawBase(left, size).value_or(Image{}),
            composer.DrawBase(right, size).value_or(Image{}),
            composer.DrawMix(left, right, size, Leave::Left).value_or(Image{}),
            composer.DrawMix(left, right, size, Leave::Right).value_or(Image{})};
}

bool Mentions(const std::vector<std::string>& faults, const std::string& words) {
    return std::any_of(faults.begin(), faults.end(),
                       [&](const std::string& fault) { return fault.find(words) != std::string::npos; });
}

std::string Joined(const std::vector<std::string>& faults) {
    std::string text;
    for (const std::string& fault : faults) text += fault + "; ";
    return text;
}

// The picture enlarged or shrunk to `size` by bilinear sampling, as a bitmap font's glyph is enlarged.
Image Resized(const Image& from, int size) {
    Image out{size, size, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 4)};
    const float scale = static_cast<float>(from.width) / size;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float fx = std::clamp((x + 0.5f) * scale - 0.5f, 0.0f, from.width - 1.0f);
            const float fy = std::clamp((y + 0.5f) * scale - 0.5f, 0.0f, from.height - 1.0f);
            const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
            const int x1 = std::min(x0 + 1, from.width - 1), y1 = std::min(y0 + 1, from.height - 1);
            const float tx = fx - x0, ty = fy - y0;
            for (int c = 0; c < 4; ++c) {
                auto at = [&](int u, int v) { return from.rgba[(static_cast<std::size_t>(v) * from.width + u) * 4 + c]; };
                const float value = (at(x0, y0) * (1 - tx) + at(x1, y0) * tx) * (1 - ty) +
                                    (at(x0, y1) * (1 - tx) + at(x1, y1) * tx) * ty;
                out.rgba[(static_cast<std::size_t>(y) * size + x) * 4 + c] = static_cast<std::uint8_t>(std::lround(value));
            }
        }
    }
    return out;
}

// A box blur of the given radius, as a soft upload or a careless resize leaves a picture.
Image Blurred(const Image& from, int radius) {
    Image out = from;
    for (int y = 0; y < from.height; ++y) {
        for (int x = 0; x < from.width; ++x) {
            for (int c = 0; c < 4; ++c) {
                int sum = 0, count = 0;
                for (int dy = -radius; dy <= radius; ++dy) {
                    for (int dx = -radius; dx <= radius; ++dx) {
                        const int u = std::clamp(x + dx, 0, from.width - 1), v = std::clamp(y + dy, 0, from.height - 1);
                        sum += from.rgba[(static_cast<std::size_t>(v) * from.width + u) * 4 + c];
                        ++count;
                    }
                }
                out.rgba[(static_cast<std::size_t>(y) * from.width + x) * 4 + c] = static_cast<std::uint8_t>(sum / count);
            }
        }
    }
    return out;
}

// The old way of mixing: the left picture's left half beside the right one's right half.
Image HalfAndHalf(const Image& left, const Image& right) {
    Image out = left;
    for (int y = 0; y < out.height; ++y) {
        for (int x = out.width / 2; x < out.width; ++x) {
            for (int c = 0; c < 4; ++c) {
                const std::size_t i = (static_cast<std::size_t>(y) * out.width + x) * 4 + c;
                out.rgba[i] = right.rgba[i];
            }
        }
    }
    return out;
}

Image Shifted(const Image& from, int dx) {
    Image out{from.width, from.height, std::vector<std::uint8_t>(from.rgba.size(), 0)};
    for (int y = 0; y < from.height; ++y) {
        for (int x = 0; x < from.width; ++x) {
            const int u = x + dx;
            if (u < 0 || u >= from.width) continue;
            std::copy_n(&from.rgba[(static_cast<std::size_t>(y) * from.width + u) * 4], 4,
                        &out.rgba[(static_cast<std::size_t>(y) * from.width + x) * 4]);
        }
    }
    return out;
}

TEST(VectorArt, EveryBaseEmojiHasADrawingAndFacesHaveTheirParts) {
    ASSERT_TRUE(Art().Loaded());
    const Emoji::EmojiCatalogues catalogues = Emoji::LoadShippedEmojiCatalogues();
    int checked = 0;
    for (int page = 0; page < Emoji::kMenuPageCount; ++page) {
        for (const auto& [type, picture] : catalogues.Page(page)->Datas) {
            const std::string form = Emoji::ToCodePointForm(Emoji::GetName(type));
            const services::VectorDrawing* drawing = Art().Find(Emoji(form.c_str()));
            ASSERT_NE(drawing, nullptr) << form;
            ++checked;
            if (!drawing->face) continue;
            // A face lends its eyes or its mouth to another; its disc carries another's.
            EXPECT_TRUE(drawing->Has(services::PartRole::Disc)) << form;
            EXPECT_TRUE(drawing->Has(services::PartRole::Eyes) || drawing->Has(services::PartRole::Mouth)) << form;
            EXPECT_GT(drawing->head.Width(), 80) << form;
        }
    }
    EXPECT_EQ(checked, 144);
    EXPECT_EQ(Art().Size(), 144u) << "only the base emojis are kept";

    const std::pair<const char*, bool> kinds[] = {
        {"1f600", true},  {"1f920", true},  {"1f618", true},  {"1f923", true},  {"1f47b", false},
        {"1f916", false}, {"1f410", false}, {"1f31c", false}, {"2764-fe0f", false},
    };
    for (const auto& [form, face] : kinds) EXPECT_EQ(Art().Find(Emoji(form))->face, face) << form;
}

// The import reads the pinned npm package; a test run has no network, so this runs where an unpacked
// copy of it is named by MIXMERGE_NOTO_PACKAGE (npm pack @iconify-json/noto@1.2.9, then untar).
TEST(VectorArt, TheImportScriptWritesExactlyTheCommittedDrawings) {
    const char* package = std::getenv("MIXMERGE_NOTO_PACKAGE");
    if (package == nullptr || std::system("python3 --version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "set MIXMERGE_NOTO_PACKAGE to an unpacked copy of the pinned package (and have python3)";
    test_support::TempDir dir("vectors");
    const std::filesystem::path source = MIXMERGE_SOURCE_DIR;
    const std::string command = "python3 '" + (source / "content/scripts/import_emoji_vectors.py").string() +
                                "' --package '" + package + "' --out '" + (dir.path() / "vectors.json").string() +
                                "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    auto read = [](const std::filesystem::path& file) {
        std::ifstream stream(file, std::ios::binary);
        std::ostringstream text;
        text << stream.rdbuf();
        return text.str();
    };
    EXPECT_EQ(read(dir.path() / "vectors.json"), read(source / "content/emoji/vectors.json"))
        << "content/emoji/vectors.json differs from what the import writes: run the script";
}

TEST(VectorArt, MalformedDrawingsAreSkippedAndBrokenDocumentsRefused) {
    engine::LogCapture log;
    const VectorArt art = VectorArt::Parse(R"({"size": 128, "emojis": {
        "1f600": {"kind": "face", "box": [0,0,128,128], "head": [8,8,120,120], "defs": "",
                  "parts": [{"role": "disc", "box": [8,8,120,120], "svg": "<circle cx=\"64\" cy=\"64\" r=\"56\"/>"}]},
        "1f601": {"kind": "face", "box": [0,0,128,128], "head": [8,8,120,120],
                  "parts": [{"role": "nose", "box": [8,8,120,120], "svg": "<circle r=\"1\"/>"}]},
        "1f602": {"kind": "face", "box": [0,0,128], "head": [8,8,120,120], "parts": []},
        "zz": {}}})");
    EXPECT_EQ(art.Size(), 1u);
    EXPECT_NE(art.Find(Emoji("1f600")), nullptr);
    EXPECT_TRUE(log.ContainsError("skipping the malformed drawing \"1f601\""));
    EXPECT_TRUE(log.ContainsError("skipping the malformed drawing \"zz\""));
    for (const char* broken : {"", "[]", "{\"emojis\": []}", "{\"emojis\": {"}) {
        EXPECT_FALSE(VectorArt::Parse(broken).Loaded()) << broken;
    }
    EXPECT_FALSE(VectorArt::Load("/nonexistent/vectors.json").Loaded());
}

TEST(SvgRaster, DrawsAtTheAskedSizeWithStraightAlphaAndRefusesBrokenDocuments) {
    engine::LogCapture log;
    const auto half_red = services::RasterSvg(
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect width="5" height="10" fill="#ff0000" fill-opacity="0.5"/></svg>)",
        40);
    ASSERT_TRUE(half_red.has_value());
    ASSERT_EQ(half_red->width, 40);
    const std::uint8_t* inside = &half_red->rgba[(20 * 40 + 5) * 4];
    EXPECT_EQ(inside[0], 255) << "colour stays whole under partial alpha";
    EXPECT_EQ(inside[1], 0);
    EXPECT_NEAR(inside[3], 128, 1);
    EXPECT_EQ(half_red->rgba[(20 * 40 + 35) * 4 + 3], 0) << "outside the rect is clear";
    EXPECT_FALSE(services::RasterSvg("<svg", 40).has_value());
    EXPECT_FALSE(services::RasterSvg("<svg xmlns=\"http://www.w3.org/2000/svg\"/>", 0).has_value());
}

TEST(MixComposer, EachKindOfPairGetsItsRule) {
    MixComposer composer(Art());
    struct Case {
        const char* left;
        const char* right;
        MixRule rule;
    };
    const Case cases[] = {
        {"1f600", "1f602", MixRule::FaceFace},    // two faces
        {"1f920", "1f62d", MixRule::FaceFace},    // a face with a hat, a crying face
        {"1f600", "2615", MixRule::FaceHolds},    // a face first holds the cup
        {"1f410", "1f644", MixRule::FaceDressed}, // a face second wears the goat
        {"1f437", "1f98a", MixRule::Recoloured},  // the pig in the fox's orange
        {"2615", "26bd", MixRule::Stacked},       // white on white: nothing to paint
        {"1f48b", "1f43c", MixRule::Stacked},     // the panda's greys lend no colour
        {"1f43c", "1f48b", MixRule::Recoloured},  // but the lips' red does
        {"1f410", "1f410", MixRule::Self},
        {"1f600", "1f600", MixRule::Self},
    };
    for (const Case& c : cases) {
        const auto rule = composer.RuleFor(Emoji(c.left), Emoji(c.right));
        ASSERT_TRUE(rule.has_value());
        EXPECT_EQ(*rule, c.rule) << c.left << " + " << c.right << ": " << services::MixRuleName(*rule);
    }
    EXPECT_FALSE(composer.RuleFor(Emoji("1f600"), Emoji("1f1e6")).has_value()) << "no drawing, no rule";
    EXPECT_FALSE(composer.Compose(Emoji("1f1e6"), Emoji("1f600")).has_value());
}

TEST(MixComposer, APairAlwaysGivesTheSamePictureAndTheOrderCanChangeIt) {
    MixComposer composer(Art());
    MixComposer fresh(Art());
    const std::pair<const char*, const char*> pairs[] = {
        {"1f600", "1f62d"}, {"1f600", "1f437"}, {"1f437", "1f98a"}, {"1f41d", "1f41d"}};
    for (const auto& [a, b] : pairs) {
        const auto first = composer.Compose(Emoji(a), Emoji(b));
        ASSERT_TRUE(first.has_value());
        EXPECT_EQ(first, composer.Compose(Emoji(a), Emoji(b))) << a << " + " << b;
        EXPECT_EQ(first, fresh.Compose(Emoji(a), Emoji(b))) << a << " + " << b;
        if (std::string_view(a) == b) continue;
        const Image forward = composer.DrawMix(Emoji(a), Emoji(b), 96).value();
        const Image backward = composer.DrawMix(Emoji(b), Emoji(a), 96).value();
        EXPECT_GT(services::ChangedShare(forward, backward), 0.05) << a << " + " << b << " against its reverse";
    }
}

// Face + face keeps the left one's head and eyes and takes the right one's mouth: the top of the mix
// matches the left face, the bottom does not.
TEST(MixComposer, TwoFacesMakeOneFaceWithFeaturesOfBoth) {
    MixComposer composer(Art());
    const CodePoints grin = Emoji("1f600"), cry = Emoji("1f62d");
    const services::MixPictures pictures = Pictures(composer, grin, cry, 128);
    // The mix drawn without the crying face's mouth is the grinning face's head and eyes alone.
    const Image& without_mouth = pictures.without_right;
    EXPECT_GT(services::ChangedShare(pictures.mix, without_mouth), 0.02);
    EXPECT_GT(services::ChangedShare(pictures.mix, pictures.left), 0.05);
    EXPECT_TRUE(services::CheckMix(pictures).empty()) << Joined(services::CheckMix(pictures));
}

TEST(MixChecks, CatchHalvesBlurEnlargedBitmapsCrowdedEdgesAndAMissingIngredient) {
    MixComposer composer(Art());
    constexpr int kSize = 256;
    const CodePoints smile = Emoji("1f60a"), burger = Emoji("1f354"), goat = Emoji("1f410");
    const services::MixPictures good = Pictures(composer, smile, burger, kSize);
    ASSERT_FALSE(good.mix.Empty());
    ASSERT_TRUE(services::CheckMix(good).empty()) << Joined(services::CheckMix(good));

    struct Case {
        const char* what;
        services::MixPictures pictures;
        const char* fault;
    };
    const Image smile_alone = composer.DrawBase(smile, kSize).value();
    // The self-pair as it was drawn: half the face beside the other half of the same face.
    const Image old_self = HalfAndHalf(smile_alone, smile_alone);
    const Image goat_twins = composer.DrawMix(goat, goat, kSize).value();
    const Image small_mix = composer.DrawMix(smile, burger, 68).value();
    const Case cases[] = {
        {"half and half of one face", {old_self, smile_alone, smile_alone, smile_alone, smile_alone},
         "differs from the left emoji"},
        {"blurred by two pixels", {Blurred(good.mix, 2), good.left, good.right, good.without_left, good.without_right},
         "is blurred"},
        {"enlarged from a small bitmap", {Resized(small_mix, kSize), good.left, good.right, good.without_left, good.without_right},
         "is blurred"},
        {"pushed against a side", {Shifted(good.mix, 40), good.left, good.right, good.without_left, good.without_right},
         "pixels from a side"},
        // Goat twins offered as the goat with a diamond: nothing of the diamond shows.
        {"one ingredient missing", {goat_twins, composer.DrawBase(goat, kSize).value(),
                                    composer.DrawBase(Emoji("1f48e"), kSize).value(), goat_twins, goat_twins},
         "shows too little of the right emoji"},
    };
    for (const Case& c : cases) {
        const auto faults = services::CheckMix(c.pictures);
        EXPECT_TRUE(Mentions(faults, c.fault)) << c.what << ": " << Joined(faults);
    }
}

// Every listed pair, drawn small so the run fits in the suite (the picture is vector-drawn, so what
// holds at 96 pixels holds at 533; mix_check runs them all at the served size).
TEST(MixChecks, EveryListedPairMakesAMixThatPassesTheChecks) {
    const services::PairData pairs = services::PairData::Load(content::ContentPath("emoji/pair_data.json"));
    ASSERT_GT(pairs.Size(), 8000u);
    ASSERT_TRUE(Art().Loaded());
    MixComposer composer(Art());
    constexpr int kSize = 96;
    std::map<CodePoints, Image> bases;
    for (const auto& [left, right] : pairs.Pairs()) {
        for (const CodePoints* emoji : {&left, &right}) {
            if (!bases.count(*emoji)) bases[*emoji] = composer.DrawBase(*emoji, kSize).value_or(Image{});
        }
    }
    std::vector<std::pair<CodePoints, CodePoints>> list;
    // Under the sanitizers every sixteenth pair and every emoji with itself (a fixed sample): the
    // unoptimised, instrumented build is some thirty times slower, and the plain build runs them all.
    std::size_t index = 0;
    for (const auto& pair : pairs.Pairs()) {
        if (index++ % kStride == 0 || pair.first == pair.second) list.push_back(pair);
    }
    std::mutex mutex;
    std::vector<std::string> failures;
    std::map<MixRule, int> rules;
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < list.size(); i = next++) {
            const auto& [left, right] = list[i];
            services::MixPictures pictures{composer.DrawMix(left, right, kSize).value_or(Image{}), bases.at(left),
                                           bases.at(right),
                                           composer.DrawMix(left, right, kSize, Leave::Left).value_or(Image{}),
                                           composer.DrawMix(left, right, kSize, Leave::Right).value_or(Image{})};
            const auto faults = pictures.mix.Empty() ? std::vector<std::string>{"no picture"} : services::CheckMix(pictures);
            std::lock_guard lock(mutex);
            ++rules[*composer.RuleFor(left, right)];
            if (!faults.empty()) failures.push_back(services::PictureFileName(left, right) + ": " + Joined(faults));
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t) threads.emplace_back(work);
    work();
    for (std::thread& thread : threads) thread.join();
    EXPECT_TRUE(failures.empty()) << failures.size() << " failed, first: " << failures.front();
    // Every rule is in use: the pair data has pairs of every kind.
    for (const MixRule rule : {MixRule::Self, MixRule::FaceFace, MixRule::FaceHolds, MixRule::FaceDressed,
                               MixRule::Recoloured, MixRule::Stacked})
        EXPECT_GT(rules[rule], kStride == 1 ? 50 : 5) << services::MixRuleName(rule);
}

}  // namespace
