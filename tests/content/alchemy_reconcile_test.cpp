#include <gtest/gtest.h>

#include <vector>

#include "alchemy/DataUser.h"
#include "alchemy/ElementDataAll.h"
#include "alchemy/RecipeBook.h"
#include "alchemy/ReconcileDataUser.h"
#include "platform/engine/log.h"

namespace {

using Little::TypeElement;
constexpr TypeElement Air = TypeElement::Tier00_T01_Air;
constexpr TypeElement Earth = TypeElement::Tier00_T02_Earth;
constexpr TypeElement Fire = TypeElement::Tier00_T03_Fire;
constexpr TypeElement Water = TypeElement::Tier00_T04_Water;
constexpr TypeElement Dust = TypeElement::Tier01_T01_Dust;
constexpr TypeElement Energy = TypeElement::Tier01_T02_Energy;
constexpr TypeElement Mud = TypeElement::Tier01_T06_Mud;
constexpr TypeElement Gunpowder = TypeElement::Tier02_T07_Gunpowder;

// A catalogue whose entries have the given numbers of recipes (recipe content does not matter here).
Little::ElementDataAll Catalogue(const std::vector<std::pair<TypeElement, int>>& entries) {
    Little::ElementDataAll all;
    for (const auto& [type, count] : entries) {
        Little::ElementData data;
        data.TypeElement = type;
        data.recipes.assign(static_cast<std::size_t>(count), Little::Recipe(Air, Air));
        all.Datas.Insert(type, data);
    }
    return all;
}

std::vector<TypeElement> RecipeKeys(const Little::DataUser& user) {
    std::vector<TypeElement> keys;
    for (const auto& [key, value] : user.DataRecipes) keys.push_back(key);
    return keys;
}

TEST(ReconcileDataUser, AMatchingRecordIsLeftAlone) {
    const auto all = Catalogue({{Air, 0}, {Dust, 1}, {Gunpowder, 2}});
    Little::DataUser user(all);
    Little::AddUserRecipesData(user, Gunpowder, 1);
    const Little::DataUser before = user;
    engine::LogCapture log;
    EXPECT_FALSE(Little::ReconcileDataUser(user, all));
    EXPECT_EQ(user, before);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(ReconcileDataUser, FitsAStoredRecordToAChangedCatalogue) {
    // The record was built when Dust had 1 recipe, Gunpowder 3 and Mud existed; the player found Dust's
    // recipe (Dust done) and Gunpowder's recipes 0 and 2, and discovered Dust and Gunpowder.
    const auto old_catalogue = Catalogue({{Air, 0}, {Earth, 0}, {Dust, 1}, {Mud, 1}, {Gunpowder, 3}});
    Little::DataUser user(old_catalogue);
    Little::AddUserElementData(user, Dust);
    Little::AddUserElementData(user, Gunpowder);
    Little::AddUserRecipesData(user, Dust, 0);
    Little::AddUserRecipesData(user, Gunpowder, 0);
    Little::AddUserRecipesData(user, Gunpowder, 2);
    const auto discovered = user.AllElements;

    // Now: Energy is new (and listed before Dust), Dust has 2 recipes, Gunpowder 2, Mud is gone.
    const auto new_catalogue = Catalogue({{Air, 0}, {Earth, 0}, {Energy, 1}, {Dust, 2}, {Gunpowder, 2}});
    engine::LogCapture log;
    EXPECT_TRUE(Little::ReconcileDataUser(user, new_catalogue));

    EXPECT_EQ(RecipeKeys(user), (std::vector<TypeElement>{Air, Earth, Energy, Dust, Gunpowder}));
    EXPECT_EQ(user.DataRecipes.At(Energy).ListIsRecipes, std::vector<bool>{false});
    EXPECT_FALSE(user.DataRecipes.At(Energy).IsDone);
    // Grown: the found flag stays, the new recipe is not found, so Dust is no longer done.
    EXPECT_EQ(user.DataRecipes.At(Dust).ListIsRecipes, (std::vector<bool>{true, false}));
    EXPECT_FALSE(user.DataRecipes.At(Dust).IsDone);
    // Cut: the flag of the removed third recipe goes.
    EXPECT_EQ(user.DataRecipes.At(Gunpowder).ListIsRecipes, (std::vector<bool>{true, false}));
    EXPECT_FALSE(user.DataRecipes.Contains(Mud));
    // Nothing discovered is lost.
    EXPECT_EQ(user.AllElements, discovered);
    EXPECT_TRUE(log.Contains("Tier01_T02_Energy was missing"));
    EXPECT_TRUE(log.Contains("Tier02_T07_Gunpowder: 3 recipe flags fitted to 2"));

    // Every look-up the merge path makes now finds its flag.
    for (const auto& [type, data] : new_catalogue.Datas) {
        for (std::size_t i = 0; i < data.recipes.size(); ++i) {
            EXPECT_TRUE(Little::AddUserRecipesData(user, type, static_cast<int>(i)));
        }
    }
    EXPECT_TRUE(user.DataRecipes.At(Gunpowder).IsDone);
}

TEST(ReconcileDataUser, RecomputesDoneFlagsAndEmptyListsAreNeverDone) {
    const auto all = Catalogue({{Air, 0}, {Fire, 1}, {Water, 1}});
    Little::DataUser user(all);
    user.DataRecipes.At(Air).IsDone = true;            // a stored record claiming an element
    user.DataRecipes.At(Fire).ListIsRecipes = {true};  // without recipes done, and one whose
    user.DataRecipes.At(Water).IsDone = true;          // flags disagree with IsDone
    EXPECT_TRUE(Little::ReconcileDataUser(user, all));
    EXPECT_FALSE(user.DataRecipes.At(Air).IsDone);
    EXPECT_TRUE(user.DataRecipes.At(Fire).IsDone);
    EXPECT_FALSE(user.DataRecipes.At(Water).IsDone);
}

TEST(ReconcileDataUser, RestoresCatalogueOrderOfAnOlderRecord) {
    const auto all = Catalogue({{Air, 0}, {Earth, 0}});
    Little::DataUser user;
    user.DataRecipes.Insert(Earth, Little::UserRecipesData(0));
    user.DataRecipes.Insert(Air, Little::UserRecipesData(0));
    EXPECT_TRUE(Little::ReconcileDataUser(user, all));
    EXPECT_EQ(RecipeKeys(user), (std::vector<TypeElement>{Air, Earth}));
}

}  // namespace
