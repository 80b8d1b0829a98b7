// The shipped Alchemy catalogue: every rule the game's code relies on, so that a content edit that breaks
// one fails here.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "alchemy/DataUser.h"
#include "alchemy/ElementDataAll.h"
#include "alchemy/RecipeBook.h"
#include "content/code_points.h"
#include "content_test_util.h"
#include "font_cmap.h"
#include "tests/support/temp_dir.h"

namespace {

using Little::TypeElement;

// Loads the shipped catalogue once for the whole suite and hands it to the tests as const, so they
// can share it without affecting each other.
class ShippedAlchemyCatalogue : public ::testing::Test {
  protected:
    // Runs once before the suite's first test. The path leads to the source tree, so the committed
    // file itself is checked.
    static void SetUpTestSuite() {
        all_ = new Little::ElementDataAll(
            Little::LoadElementDataAll(content_test::SourcePath("content/alchemy/elements.json")));
    }
    static void TearDownTestSuite() {
        delete all_;
        all_ = nullptr;
    }
    static const Little::ElementDataAll& All() { return *all_; }
    static const Little::ElementData& Of(TypeElement type) { return All().Datas.At(type); }

  private:
    // A pointer, because the catalogue can only be loaded once the suite starts; inline lets the
    // static member be defined inside the class.
    static inline Little::ElementDataAll* all_ = nullptr;
};

// Iteration must give the enum values 0 to 111 without a gap, and each entry's own type must equal
// its key. A new element therefore needs the count here changed as well.
TEST_F(ShippedAlchemyCatalogue, HoldsAll112ElementsInEnumOrder) {
    ASSERT_EQ(All().Datas.Size(), 112u);
    int value = 0;
    for (const auto& [type, data] : All().Datas) {
        EXPECT_EQ(static_cast<int>(type), value) << data.name;
        EXPECT_EQ(data.TypeElement, type);
        ++value;
    }
    // A player record built from the catalogue gets one recipe entry per element, those without
    // recipes included.
    EXPECT_EQ(Little::DataUser(All()).DataRecipes.Size(), 112u);
}

TEST_F(ShippedAlchemyCatalogue, NamesAreUniqueAndTheTutorialNamesMatch) {
    EXPECT_EQ(Of(TypeElement::Tier00_T01_Air).name, "Air");
    EXPECT_EQ(Of(TypeElement::Tier00_T02_Earth).name, "Earth");
    EXPECT_EQ(Of(TypeElement::Tier00_T03_Fire).name, "Fire");
    EXPECT_EQ(Of(TypeElement::Tier00_T04_Water).name, "Water");
    std::set<std::string> names;
    for (const auto& [type, data] : All().Datas) {
        EXPECT_FALSE(data.name.empty());
        // The length is counted in bytes, so a letter outside ASCII uses up more than one of the
        // 16.
        EXPECT_LE(data.name.size(), 16u) << data.name << " is too long for a 60-unit card";
        EXPECT_TRUE(names.insert(data.name).second) << data.name << " is used twice";
    }
}

TEST_F(ShippedAlchemyCatalogue, TheTutorialRecipesMakeWhatTheTutorialSays) {
    struct Case {
        TypeElement a, b, result;
    };
    // Air with Earth and Dust with Energy are listed both ways round, since a player may drop
    // either element on the other.
    const Case cases[] = {
        {TypeElement::Tier00_T01_Air, TypeElement::Tier00_T02_Earth, TypeElement::Tier01_T01_Dust},
        {TypeElement::Tier00_T02_Earth, TypeElement::Tier00_T01_Air, TypeElement::Tier01_T01_Dust},
        {TypeElement::Tier00_T03_Fire, TypeElement::Tier00_T03_Fire, TypeElement::Tier01_T02_Energy},
        {TypeElement::Tier01_T01_Dust, TypeElement::Tier01_T02_Energy, TypeElement::Tier02_T07_Gunpowder},
        {TypeElement::Tier01_T02_Energy, TypeElement::Tier01_T01_Dust, TypeElement::Tier02_T07_Gunpowder},
        {TypeElement::Tier00_T03_Fire, TypeElement::Tier00_T04_Water, TypeElement::Tier01_T10_Steam},
    };
    for (const Case& c : cases) {
        auto match = Little::FindRecipe(All(), {c.a, c.b});
        // Has to stop the test on failure, as the match is dereferenced next.
        ASSERT_TRUE(match) << Little::TypeElementName(c.a) << " + " << Little::TypeElementName(c.b);
        EXPECT_EQ(match->elementData->TypeElement, c.result);
        if (c.result == TypeElement::Tier02_T07_Gunpowder) {
            // The tutorial lets Gunpowder through only from a recipe without Fire.
            const Little::Recipe& found = match->elementData->recipes[static_cast<std::size_t>(match->index)];
            EXPECT_NE(found.id1, TypeElement::Tier00_T03_Fire);
            EXPECT_NE(found.id2, TypeElement::Tier00_T03_Fire);
        }
    }
}

TEST_F(ShippedAlchemyCatalogue, EveryRecipeIsReachedByTheFirstMatchSearch) {
    // A pair listed twice would make the later recipe unreachable (and its progress flag unfindable).
    for (const auto& [type, data] : All().Datas) {
        for (std::size_t i = 0; i < data.recipes.size(); ++i) {
            const Little::Recipe& recipe = data.recipes[i];
            EXPECT_TRUE(Little::IsElement(recipe.id1) && Little::IsElement(recipe.id2));
            // Looks each recipe up by its own pair and expects to land on the same element and
            // index. If one pair stood under two elements, the search would return the first for
            // both, and the check for the second would fail.
            auto match = Little::FindRecipe(All(), recipe);
            ASSERT_TRUE(match);
            EXPECT_EQ(match->elementData->TypeElement, type)
                << data.name << " recipe " << i << " is shadowed by " << match->elementData->name;
            EXPECT_EQ(match->index, static_cast<int>(i)) << data.name;
        }
    }
}

// Grows the set of makeable elements from the four basics until a full pass adds nothing. An
// element joins as soon as one of its recipes has both parts in the set, so Fire with Fire gives
// Energy, Air with Earth gives Dust, and those two then give Gunpowder. Elements that only need
// each other never join and are reported at the end.
TEST_F(ShippedAlchemyCatalogue, EveryElementIsReachableFromTheFourBasics) {
    std::set<TypeElement> known = {TypeElement::Tier00_T01_Air, TypeElement::Tier00_T02_Earth,
                                   TypeElement::Tier00_T03_Fire, TypeElement::Tier00_T04_Water};
    for (TypeElement basic : known) EXPECT_TRUE(Of(basic).recipes.empty()) << Of(basic).name;
    bool grew = true;
    // Ends for certain: a pass repeats only if it added an element, and known ones are skipped.
    while (grew) {
        grew = false;
        for (const auto& [type, data] : All().Datas) {
            if (known.count(type)) continue;
            for (const Little::Recipe& recipe : data.recipes) {
                if (known.count(recipe.id1) && known.count(recipe.id2)) {
                    known.insert(type);
                    grew = true;
                    break;
                }
            }
        }
    }
    for (const auto& [type, data] : All().Datas) {
        EXPECT_TRUE(known.count(type)) << data.name << " cannot be made from the basics";
    }
}

TEST_F(ShippedAlchemyCatalogue, IconsAreDistinctAndDrawnFromTheEmojiFont) {
    const auto font = content_test::FontCodePoints(content_test::kEmojiFont);
    if (font.empty()) GTEST_SKIP() << "no emoji font at " << content_test::kEmojiFont;
    // Icons are compared by their glyphs alone, so the same two glyphs in another order, place or
    // size still count as the same icon. A multiset keeps repeats: one glyph used twice differs
    // from the glyph used once.
    std::set<std::multiset<std::string>> seen;
    for (const auto& [type, data] : All().Datas) {
        const auto& layers = data.icon.layers;
        ASSERT_GE(layers.size(), 1u) << data.name;
        ASSERT_LE(layers.size(), 2u) << data.name;
        std::multiset<std::string> glyphs;
        for (const Little::IconGlyph& layer : layers) {
            EXPECT_GT(layer.scale, 0.3f) << data.name;
            EXPECT_LE(layer.scale, 1.0f) << data.name;
            // The square reaches 0.5 from its centre to each side, with 0.01 left for rounding. A
            // layer of scale 0.6 may sit at x = 0.2 (0.2 + 0.3 = 0.5), but at 0.25 it reaches 0.55
            // and fails.
            EXPECT_LE(std::abs(layer.x) + layer.scale / 2, 0.51f) << data.name << " leaves its square";
            EXPECT_LE(std::abs(layer.y) + layer.scale / 2, 0.51f) << data.name << " leaves its square";
            // Checked before the loop below, because std::stoul throws on text that does not start
            // with a number.
            auto utf8 = content::Utf8FromCodePoints(layer.glyph, '-');
            ASSERT_TRUE(utf8) << data.name << ": " << layer.glyph;
            std::size_t start = 0;
            // Walks the hex codes between the dashes. For "1f3d6-fe0f" the first end is 5 and
            // start moves to 6; then no dash is left, end is capped at the length 10, and start
            // becomes 11, which stops the loop.
            while (start <= layer.glyph.size()) {
                const std::size_t end = std::min(layer.glyph.find('-', start), layer.glyph.size());
                const auto cp = static_cast<std::uint32_t>(
                    std::stoul(layer.glyph.substr(start, end - start), nullptr, 16));
                // The variation selector and the zero width joiner only steer how their neighbours
                // are drawn, so the font need not list them.
                if (cp != 0xFE0F && cp != 0x200D) {
                    EXPECT_TRUE(font.count(cp))
                        << data.name << ": U+" << layer.glyph << " is not in the font";
                }
                start = end + 1;
            }
            glyphs.insert(layer.glyph);
        }
        EXPECT_TRUE(seen.insert(glyphs).second) << data.name << " shares its icon with another element";
    }
}

// Runs the generator into a temporary directory and compares the result with the committed file,
// which is itself left untouched. A machine without Python skips the test, while a generator that
// fails to run fails it.
TEST(AlchemyCatalogueGenerator, WritesExactlyTheCommittedFile) {
    test_support::TempDir dir("content-alchemy");
    const auto out = dir.path() / "elements.json";
    const auto run = content_test::RunGenerator("content/scripts/make_alchemy_catalogue.py", out);
    if (run == content_test::Generator::NoPython)
        GTEST_SKIP() << "python3 is not available to run the generator";
    ASSERT_EQ(run, content_test::Generator::Ran);
    EXPECT_EQ(content_test::ReadFile(out),
              content_test::ReadFile(content_test::SourcePath("content/alchemy/elements.json")))
        << "content/alchemy/elements.json was edited by hand or the generator changed: run the script";
}

}  // namespace
