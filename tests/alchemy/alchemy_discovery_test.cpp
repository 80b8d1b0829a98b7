// Every element of the catalogue can be found by playing: a new player's four basics, then one
// merge after another through the real screen (drags from the menu, the popups confirmed), until the
// library is full.
#include <gtest/gtest.h>

#include "alchemy/GameController.h"
#include "alchemy/PrefabDatas.h"
#include "alchemy/SuccessfulMergeElement.h"
#include "tests/alchemy/alchemy_fixture.h"

namespace {

using alchemy_test::AlchemyScene;
using Little::TypeElement;

// The first undiscovered element, in catalogue order, with a recipe the player can make now.
std::optional<Little::Recipe> NextFind(const AlchemyScene& scene) {
    const auto& known = scene.Datas().dataUser.AllElements;
    for (const auto& [type, data] : scene.Catalogue().Datas) {
        if (known.Contains(type)) continue;
        for (const Little::Recipe& recipe : data.recipes) {
            if (known.Contains(recipe.id1) && known.Contains(recipe.id2)) return recipe;
        }
    }
    return std::nullopt;
}

TEST(AlchemyDiscovery, EveryElementIsFoundByPlayingFromTheFourBasics) {
    AlchemyScene scene;
    const int total = static_cast<int>(scene.Catalogue().Datas.Size());
    ASSERT_EQ(total, Little::kElementCount);
    int merges = 0;
    while (auto recipe = NextFind(scene)) {
        const std::size_t before = scene.Datas().dataUser.AllElements.Size();
        ASSERT_TRUE(scene.MergeFromMenu(recipe->id2, recipe->id1))
            << Little::TypeElementName(recipe->id1) << " + " << Little::TypeElementName(recipe->id2);
        ASSERT_EQ(scene.Datas().dataUser.AllElements.Size(), before + 1)
            << "no find from " << Little::TypeElementName(recipe->id1) << " + " << Little::TypeElementName(recipe->id2);
        ++merges;
    }
    EXPECT_EQ(static_cast<int>(scene.Datas().dataUser.AllElements.Size()), total);
    EXPECT_EQ(merges, total - 4);
    EXPECT_EQ(scene.Text("AlchemyCanvas/Game/PanelHome/CountAll"), "112/112");
    EXPECT_EQ(scene.Game().acountElemntMenu, total);
    // A level every three finds, each confirmed.
    EXPECT_EQ(scene.Game().SuccessfulMergeElement->Level, 1 + merges / 3);
    EXPECT_EQ(scene.WorkspaceCount(), 0);

    // All of it is kept.
    scene.Restart();
    EXPECT_EQ(static_cast<int>(scene.Datas().dataUser.AllElements.Size()), total);
    EXPECT_EQ(scene.Game().SuccessfulMergeElement->Level, 1 + merges / 3);
}

}  // namespace
