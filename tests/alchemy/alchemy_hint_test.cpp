// Hints: the cooldown button on the game clock, the ready button that pays with an interstitial,
// the search order and the recent list, the strip in the level bar's place.
#include <gtest/gtest.h>

#include "alchemy/GameController.h"
#include "alchemy/Hints.h"
#include "alchemy/Tutorial.h"
#include "alchemy/PrefabDatas.h"
#include "alchemy/SuccessfulMergeElement.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/services/save_store.h"
#include "shell/KeyES3Manager.h"
#include "tests/alchemy/alchemy_fixture.h"

namespace {

using alchemy_test::AlchemyScene;
using Little::TypeElement;

const std::string kCooldown = "AlchemyCanvas/Game/GamePlay/Hint/HintCooldown";
const std::string kReady = "AlchemyCanvas/Game/GamePlay/Hint/HintReady";
const std::string kPopup = "AlchemyCanvas/PopupHint/Card/";

bool Active(AlchemyScene& scene, const std::string& path) {
    engine::GameObject* object = scene.H().Find(path);
    return object != nullptr && object->ActiveInHierarchy();
}

// Asks for a hint with the ready button; returns the element the hint names.
std::string AskForHint(AlchemyScene& scene) {
    if (!scene.H().Tap(kReady)) return "(no ready button)";
    scene.H().Wait(0.5);
    const std::string named = scene.Text(kPopup + "Show2/Name");
    scene.H().Tap(kPopup + "Okay");
    scene.H().Wait(0.4);
    return named;
}

TEST(AlchemyHint, WithAdsOffTheReadyButtonShowsAtOnceAndHintsFollowCatalogueOrder) {
    AlchemyScene scene;
    scene.H().Frames(2);
    ASSERT_TRUE(Active(scene, kReady));
    EXPECT_FALSE(Active(scene, kCooldown));

    // A new player: Dust (Air + Earth) is the first makeable element in catalogue order.
    EXPECT_EQ(AskForHint(scene), "Dust");
    EXPECT_EQ(scene.Text(kPopup + "Title"), "HINT");
    // The strip shows it in the level bar's place.
    EXPECT_TRUE(Active(scene, "AlchemyCanvas/Game/GamePlay/TopBar/HintStrip"));
    EXPECT_FALSE(Active(scene, "AlchemyCanvas/Game/GamePlay/TopBar/LevelBar"));
    // Dust is recent now: the next hint is the next element.
    scene.H().Frames(2);
    EXPECT_EQ(AskForHint(scene), "Energy");
    EXPECT_EQ(AskForHint(scene), "Land");
    // A successful merge takes the strip away.
    ASSERT_TRUE(scene.MergeFromMenu(TypeElement::Tier00_T01_Air, TypeElement::Tier00_T02_Earth));
    EXPECT_TRUE(Active(scene, "AlchemyCanvas/Game/GamePlay/TopBar/LevelBar"));
    EXPECT_FALSE(Active(scene, "AlchemyCanvas/Game/GamePlay/TopBar/HintStrip"));
}

TEST(AlchemyHint, TheLatestFindIsNotSuggestedUntilEveryOtherIsRecent) {
    AlchemyScene scene;
    scene.H().Frames(2);
    Little::PopupHint* hint = scene.Game().popupHint.Get();
    ASSERT_NE(hint, nullptr);
    // Energy was just made: the first pass passes over it even though Dust is recent.
    scene.Game().typeNewElement = TypeElement::Tier01_T02_Energy;
    hint->listTypeElementsHint = {TypeElement::Tier01_T01_Dust};
    EXPECT_EQ(AskForHint(scene), "Land");
    // With every element it could name recent, the second pass names the oldest recent one.
    std::vector<TypeElement> all;
    for (const auto& [type, data] : scene.Catalogue().Datas) all.push_back(type);
    hint->listTypeElementsHint = {TypeElement::Tier01_T05_Mist};
    for (TypeElement type : all) {
        if (type != TypeElement::Tier01_T05_Mist) hint->listTypeElementsHint.push_back(type);
    }
    scene.Game().typeNewElement = TypeElement::None;
    EXPECT_EQ(AskForHint(scene), "Mist");
    EXPECT_EQ(std::count(hint->listTypeElementsHint.begin(), hint->listTypeElementsHint.end(),
                         TypeElement::Tier01_T05_Mist),
              0);
}

TEST(AlchemyHint, NothingToSuggestLeavesTheCloseButtonThere) {
    AlchemyScene scene;
    scene.H().Frames(2);
    // Every recipe of known ingredients found: nothing to make now.
    for (auto& [type, progress] : scene.Datas().dataUser.DataRecipes) {
        for (std::size_t j = 0; j < progress.ListIsRecipes.size(); ++j) progress.ListIsRecipes[j] = true;
    }
    ASSERT_TRUE(scene.H().Tap(kReady));
    scene.H().Wait(0.5);
    EXPECT_EQ(scene.Text(kPopup + "Title"), "NEED A HINT?");
    ASSERT_TRUE(Active(scene, kPopup + "Close"));
    ASSERT_TRUE(scene.H().Tap(kPopup + "Close"));
    scene.H().Wait(0.4);
    EXPECT_FALSE(scene.IsOpen("PopupHint"));
}

TEST(AlchemyHint, TheCooldownCountsDownOnTheGameClock) {
    AlchemyScene::Options options;
    options.showAds = true;
    AlchemyScene scene(options);
    // Offline, no interstitial is ever ready: the button waits out its 8 s.
    ASSERT_TRUE(Active(scene, kCooldown));
    EXPECT_FALSE(Active(scene, kReady));
    auto* cooldown = scene.Game().BtnHintOn.Get();
    ASSERT_NE(cooldown, nullptr);
    const float left = cooldown->cooldownTimer;
    EXPECT_EQ(scene.Text(kCooldown + "/Seconds"), std::to_string(static_cast<int>(std::nearbyint(left))));

    // A frozen game clock freezes it.
    scene.H().GetWorld().GetTime().SetTimeScale(0);
    scene.H().Wait(3);
    EXPECT_FLOAT_EQ(cooldown->cooldownTimer, left);
    EXPECT_TRUE(Active(scene, kCooldown));
    scene.H().GetWorld().GetTime().SetTimeScale(1);
    scene.H().Wait(left - 1);
    EXPECT_TRUE(Active(scene, kCooldown));
    scene.H().Wait(1.2);
    EXPECT_FALSE(Active(scene, kCooldown));
    EXPECT_TRUE(Active(scene, kReady));

    // Using the hint starts the wait again.
    EXPECT_EQ(AskForHint(scene), "Dust");
    EXPECT_TRUE(Active(scene, kCooldown));
    EXPECT_NEAR(cooldown->cooldownTimer, cooldown->cooldownTime, 1.0f);
}

}  // namespace
