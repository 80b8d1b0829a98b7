// Labels that give way before they are cut: smaller first, then two lines, then "…". Measured here
// by a face whose every character is half its size wide, so each case's numbers can be worked out.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/ui/text_measure.h"

namespace engine {
namespace {

class HalfWidthFace final : public TextMeasure {
  public:
    float Width(std::string_view text, std::string_view, float size, bool) override {
        // Whole pixel sizes, as the renderer lays text out; "…" counts as one character.
        std::size_t characters = 0;
        for (unsigned char c : text) characters += (c & 0xC0) != 0x80;
        return static_cast<float>(characters) * static_cast<float>(static_cast<int>(size + 0.5f)) * 0.5f;
    }
};

struct FitCase {
    const char* name;
    const char* text;
    float width;
    int max_lines;
    const char* shown;
    float size;
};

class FitLabelCases : public testing::TestWithParam<FitCase> {};

TEST_P(FitLabelCases, ShrinkThenWrapThenCut) {
    const FitCase& c = GetParam();
    HalfWidthFace face;
    const FittedText fitted = FitLabel(face, c.text, "", 36, 32, c.max_lines, c.width);
    EXPECT_EQ(fitted.text, c.shown);
    EXPECT_FLOAT_EQ(fitted.size, c.size);
    EXPECT_LE(fitted.width, c.width);
}

// At 36 a character is 18 wide, at 32 it is 16.
INSTANTIATE_TEST_SUITE_P(
    TextFit, FitLabelCases,
    testing::Values(FitCase{"fits_whole", "Gunpowder", 170, 2, "Gunpowder", 36},       // 162
                    FitCase{"shrinks_to_fit", "Gunpowder", 150, 2, "Gunpowder", 33},   // 9 x 16.5 = 148.5
                    FitCase{"smallest_size_on_one_line", "Gunpowder", 144, 2, "Gunpowder", 32},
                    FitCase{"two_lines_at_the_smallest", "Primordial Soup", 170, 2, "Primordial\nSoup", 32},
                    FitCase{"the_most_even_break", "Big Bad Wolf Den", 130, 2, "Big Bad\nWolf Den", 32},
                    FitCase{"one_line_only_is_cut", "Primordial Soup", 170, 1, "Primordia…", 32},
                    FitCase{"one_long_word_is_cut", "Atmospheres", 160, 2, "Atmospher…", 32},
                    FitCase{"second_line_cut", "Primordial Soup Kitchen", 170, 2, "Primordial\nSoup Kitc…", 32}),
    [](const testing::TestParamInfo<FitCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace engine
