// A new player's first visit: the intro, the loading cover, and the God's tutorial played through
// by drags and taps to the saved flag; a returning player's visit: the cover, then the library.
#include <gtest/gtest.h>

#include "alchemy/Element.h"
#include "alchemy/GameController.h"
#include "alchemy/PrefabDatas.h"
#include "alchemy/SuccessfulMergeElement.h"
#include "alchemy/Tutorial.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/hole_cover.h"
#include "platform/services/save_store.h"
#include "platform/services/vendors/event_log.h"
#include "platform/services/vendors/vendor_services.h"
#include "shell/KeyES3Manager.h"
#include "tests/alchemy/alchemy_fixture.h"

namespace {

using alchemy_test::AlchemyScene;
using Little::TypeElement;

const std::string kGod = "AlchemyCanvas/Game/GamePlay/Tutorial/God/";
const std::string kMask = "AlchemyCanvas/Game/GamePlay/Tutorial/GuideMaskController";
const std::string kHintReady = "AlchemyCanvas/Game/GamePlay/Hint/HintReady";

bool Active(AlchemyScene& scene, const std::string& path) {
    engine::GameObject* object = scene.H().Find(path);
    return object != nullptr && object->ActiveInHierarchy();
}

std::string Said(AlchemyScene& scene) {
    scene.H().Wait(1.2);
    return scene.Text(kGod + "ChatBox/Text");
}

// Each move of the mask takes effect on its hole at once, before the frame's touches are read.
TEST(AlchemyTutorial, EachMoveOfTheMaskTakesEffectOnItsHoleAtOnce) {
    AlchemyScene scene(AlchemyScene::NewPlayer());
    ASSERT_TRUE(Active(scene, kMask));
    const Little::GuideMaskController& controller =
        *scene.H().Find(kMask)->GetComponent<Little::GuideMaskController>();
    auto& cover = *controller.guideMask->GetComponent<engine::HoleCover>();
    auto inHole = [&](TypeElement type) {
        const engine::Vec2 centre = scene.H().Find(scene.SlotElement(type))->Transform().WorldRect().Center();
        return cover.InHole(cover.Transform().InverseTransformPoint(centre));
    };
    ASSERT_TRUE(inHole(TypeElement::Tier00_T03_Fire)) << "the first row of the menu shows";
    // The step that narrows the hole to Air's slot; no frame runs between it and the questions.
    scene.H().Find(kGod)->GetComponent<Little::GodController>()->Step2Tut();
    EXPECT_TRUE(inHole(TypeElement::Tier00_T01_Air));
    EXPECT_FALSE(inHole(TypeElement::Tier00_T03_Fire)) << "the hole is on Air alone before the next frame";
}

TEST(AlchemyTutorial, ANewPlayerIsWalkedThroughThreeMergesKeepsProgressOnlyThenAndReachesLevelThreeByHints) {
    AlchemyScene scene(AlchemyScene::NewPlayer());
    EXPECT_TRUE(scene.SawIntro());
    EXPECT_NEAR(scene.CoverSeconds(), Little::PanelLoading::kSeconds, 0.2);
    // The cover lifts onto the play screen, where the God waits.
    ASSERT_TRUE(Active(scene, "AlchemyCanvas/Game/GamePlay"));
    ASSERT_TRUE(Active(scene, kGod));
    ASSERT_TRUE(Active(scene, kMask));
    EXPECT_EQ(Said(scene), "Here are four basic elements I give you");
    EXPECT_FALSE(Active(scene, "AlchemyCanvas/Game/GamePlay/Library"));
    // The hole lies on the first row of the menu, over the four starting elements.
    {
        const Little::GuideMaskController* mask =
            scene.H().Find(kMask)->GetComponent<Little::GuideMaskController>();
        ASSERT_TRUE(mask && mask->guideMask.Get() && mask->guideMask->target_area.Get());
        const engine::Rect hole = mask->guideMask->target_area.Get()->Transform().WorldRect();
        for (TypeElement type : {TypeElement::Tier00_T01_Air, TypeElement::Tier00_T04_Water}) {
            const engine::Rect slot = scene.H().Find(scene.SlotElement(type))->Transform().WorldRect();
            EXPECT_TRUE(hole.Contains(slot.Center()))
                << Little::TypeElementName(type) << " is outside the hole";
        }
    }
    // Ads are off, so a hint would be ready at once; the tutorial shows no play-screen button.
    EXPECT_FALSE(Active(scene, kHintReady));

    ASSERT_TRUE(scene.H().Tap(kGod + "Next"));
    EXPECT_EQ(Said(scene), "Drag Air into your workspace above");
    // The hole is on Air's slot: a double tap on Fire beside it lands on the mask and does nothing.
    ASSERT_TRUE(scene.H().DoubleTap(scene.SlotElement(TypeElement::Tier00_T03_Fire)));
    scene.H().Frames(5);
    EXPECT_EQ(scene.WorkspaceCount(), 0);
    // Through the hole, Air comes out and goes to its spot.
    ASSERT_TRUE(scene.DragOut(TypeElement::Tier00_T01_Air, {540, 1500}));
    EXPECT_EQ(Said(scene), "Good, now drag Earth over Air");
    ASSERT_TRUE(scene.DragOnto(TypeElement::Tier00_T02_Earth, TypeElement::Tier00_T01_Air));
    scene.ConfirmPopups();
    EXPECT_EQ(Said(scene), "You can add an element quickly by double tapping on it!");
    EXPECT_FALSE(Active(scene, kHintReady)) << "a tutorial merge brought the hint button back";

    ASSERT_TRUE(scene.H().DoubleTap(scene.SlotElement(TypeElement::Tier00_T03_Fire)));
    EXPECT_EQ(Said(scene), "Nice, now add one more Fire");
    ASSERT_TRUE(scene.DragOnto(TypeElement::Tier00_T03_Fire, TypeElement::Tier00_T03_Fire));
    scene.ConfirmPopups();
    EXPECT_EQ(Said(scene), "Excellent! Now combine two new elements you just created");
    // Nothing of it is stored yet.
    scene.Pause();
    EXPECT_FALSE(scene.Store().KeyExists(KeyES3Manager::Little_KeyDataUser));
    EXPECT_FALSE(scene.Store().LoadBool(KeyES3Manager::KeyTuT, false));

    ASSERT_TRUE(scene.H().Drag(scene.WorkspaceElement(TypeElement::Tier01_T02_Energy),
                               scene.WorkspaceElement(TypeElement::Tier01_T01_Dust)));
    scene.ConfirmPopups();
    EXPECT_TRUE(scene.Store().LoadBool(KeyES3Manager::KeyTuT, false));
    EXPECT_FALSE(Active(scene, kGod));
    EXPECT_FALSE(Active(scene, kMask));
    EXPECT_TRUE(Active(scene, "AlchemyCanvas/Game/GamePlay/Library"));
    EXPECT_TRUE(scene.Datas().dataUser.AllElements.Contains(TypeElement::Tier02_T07_Gunpowder));
    scene.H().Wait(1.1);
    EXPECT_TRUE(scene.Store().KeyExists(KeyES3Manager::Little_KeyDataUser));
    EXPECT_EQ(scene.Game().SuccessfulMergeElement->Level, 2);
    EXPECT_TRUE(Active(scene, kHintReady)) << "the tutorial's end brings the hint back";

    // On to level 3 by following hints: each one names a pair, the player makes it.
    auto typeNamed = [&scene](const std::string& name) {
        for (const auto& [type, data] : scene.Catalogue().Datas) {
            if (data.name == name) return type;
        }
        return TypeElement::None;
    };
    for (int merge = 0; merge < 3; ++merge) {
        ASSERT_TRUE(scene.H().Tap(kHintReady)) << "hint " << merge;
        scene.H().Wait(0.5);
        const std::string card = "AlchemyCanvas/PopupHint/Card/";
        const TypeElement first = typeNamed(scene.Text(card + "Show0/Name"));
        const TypeElement second = typeNamed(scene.Text(card + "Show1/Name"));
        const std::string result = scene.Text(card + "Show2/Name");
        ASSERT_NE(first, TypeElement::None);
        ASSERT_NE(second, TypeElement::None);
        ASSERT_TRUE(scene.H().Tap(card + "Okay"));
        scene.H().Wait(0.4);
        ASSERT_TRUE(scene.MergeFromMenu(first, second));
        EXPECT_TRUE(scene.Datas().dataUser.AllElements.Contains(typeNamed(result))) << result;
    }
    EXPECT_EQ(scene.Game().SuccessfulMergeElement->Level, 3);

    // Coming back: no intro and no tutorial, the cover, then the library with everything found.
    scene.Restart();
    EXPECT_FALSE(scene.SawIntro());
    EXPECT_NEAR(scene.CoverSeconds(), Little::PanelLoading::kSeconds, 0.2);
    EXPECT_FALSE(Active(scene, kGod));
    EXPECT_TRUE(scene.Datas().dataUser.AllElements.Contains(TypeElement::Tier02_T07_Gunpowder));
}

TEST(AlchemyTutorial, AReturningPlayerSeesTheCoverThenTheLibrary) {
    AlchemyScene::Options options;
    options.pressPlay = false;
    AlchemyScene scene(options);
    EXPECT_TRUE(scene.SawIntro()) << "the first opening of the mode tells the story";
    scene.Restart();
    EXPECT_FALSE(scene.SawIntro());
    EXPECT_NEAR(scene.CoverSeconds(), Little::PanelLoading::kSeconds, 0.2);
    EXPECT_TRUE(Active(scene, "AlchemyCanvas/Game/PanelHome"));
    // The first play from this library asks for no interstitial and opens the play screen.
    ASSERT_TRUE(scene.H().Tap("AlchemyCanvas/Game/PanelHome/Play"));
    scene.H().Frames(3);
    EXPECT_FALSE(Active(scene, "AlchemyCanvas/Game/PanelHome"));
    EXPECT_TRUE(Active(scene, "AlchemyCanvas/Game/GamePlay"));
}

TEST(AlchemyTutorial, TheIntroClosesByItselfAfterEighteenSeconds) {
    AlchemyScene::Options options;
    options.skipIntro = false;
    AlchemyScene scene(options);
    EXPECT_TRUE(scene.SawIntro());
    EXPECT_NEAR(scene.IntroSeconds(), Little::HistoryController::kSeconds, 0.2);
    EXPECT_TRUE(Active(scene, "AlchemyCanvas/Game/GamePlay"));
}

}  // namespace

namespace {

// Interstitial requests so far (every request is logged, shown or not).
int InterstitialRequests(AlchemyScene& scene) {
    scene.Game2().Vendors().Log().Pump();
    int count = 0;
    for (const services::LoggedEvent& event : scene.Game2().Vendors().Log().Recent(2000)) {
        if (event.name == "inters_call_show") ++count;
    }
    return count;
}

TEST(AlchemyLibraryAds, PlayOnTheFirstShowingOfTheLibraryAsksForNoInterstitialButLaterOnesDo) {
    AlchemyScene::Options options;
    options.pressPlay = false;
    AlchemyScene scene(options);
    ASSERT_TRUE(Active(scene, "AlchemyCanvas/Game/PanelHome"));
    const int before = InterstitialRequests(scene);
    // A library card's information asks for none either.
    ASSERT_TRUE(scene.H().Tap("AlchemyCanvas/Game/PanelHome/AllPage/Grid/Air/Back"));
    scene.H().Wait(0.4);
    EXPECT_EQ(InterstitialRequests(scene), before);
    ASSERT_TRUE(scene.H().Tap("AlchemyCanvas/PopupInfomationElement/Card/Favorite"));
    ASSERT_TRUE(scene.H().Tap("AlchemyCanvas/PopupInfomationElement/Card/Close"));
    scene.H().Wait(0.4);
    const int closed = InterstitialRequests(scene);
    EXPECT_EQ(closed, before + 1) << "closing the information popup is a paced request";
    // A favourites card's information always asks.
    ASSERT_TRUE(scene.H().Tap("AlchemyCanvas/Game/PanelHome/TabFavorites"));
    scene.H().Frames(2);
    ASSERT_TRUE(scene.H().Tap("AlchemyCanvas/Game/PanelHome/FavoritesPage/Grid/Air/Back"));
    scene.H().Wait(0.4);
    EXPECT_EQ(InterstitialRequests(scene), closed + 1);
    ASSERT_TRUE(scene.H().Tap("AlchemyCanvas/PopupInfomationElement/Card/Close"));
    scene.H().Wait(0.4);
    const int beforePlay = InterstitialRequests(scene);
    ASSERT_TRUE(scene.H().Tap("AlchemyCanvas/Game/PanelHome/Play"));
    scene.H().Frames(3);
    EXPECT_EQ(InterstitialRequests(scene), beforePlay) << "the first showing's play asks for no ad";
    // Back in the library and out again: now play asks (the library button asked too).
    ASSERT_TRUE(scene.H().Tap("AlchemyCanvas/Game/GamePlay/Library"));
    scene.H().Frames(3);
    EXPECT_EQ(InterstitialRequests(scene), beforePlay + 1);
    ASSERT_TRUE(scene.H().Tap("AlchemyCanvas/Game/PanelHome/Play"));
    scene.H().Frames(3);
    EXPECT_EQ(InterstitialRequests(scene), beforePlay + 2);
}

}  // namespace
