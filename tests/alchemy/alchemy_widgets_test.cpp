// The small widgets of the play screen: the idle chat bubble and the settings popup.
#include <gtest/gtest.h>

#include "alchemy/PlayWidgets.h"
#include "platform/engine/game_object.h"
#include "platform/services/save_store.h"
#include "platform/services/vendors/vendor_services.h"
#include "shell/PlayerPrefParameter.h"
#include "tests/alchemy/alchemy_fixture.h"

namespace {

using alchemy_test::AlchemyScene;

const std::string kBubble = "AlchemyCanvas/Game/GamePlay/ChatBubble";
const std::string kBalloon = "AlchemyCanvas/Game/GamePlay/Hint/RedBalloon";
const std::string kSettings = "AlchemyCanvas/PopupSetting/Card/";

bool Active(AlchemyScene& scene, const std::string& path) {
    engine::GameObject* object = scene.H().Find(path);
    return object != nullptr && object->ActiveInHierarchy();
}

void TouchTheBench(AlchemyScene& scene) {
    scene.H().Auto().TapAt(scene.H().Ui().CanvasToScreen({300, 1500}));
}

TEST(AlchemyIdleBubble, ComesAfterTenQuietSecondsStaysFiveAndLeavesTheBalloon) {
    AlchemyScene scene;
    TouchTheBench(scene);
    scene.H().Wait(9.8);
    EXPECT_FALSE(Active(scene, kBubble));
    // A touch just before the ten seconds starts the wait again.
    TouchTheBench(scene);
    scene.H().Wait(9.8);
    EXPECT_FALSE(Active(scene, kBubble));
    scene.H().Wait(0.4);
    EXPECT_TRUE(Active(scene, kBubble));
    EXPECT_FALSE(Active(scene, kBalloon));
    scene.H().Wait(5.1);
    EXPECT_FALSE(Active(scene, kBubble));
    EXPECT_TRUE(Active(scene, kBalloon));
    // Opening the hint popup takes the balloon away.
    ASSERT_TRUE(scene.H().Tap("AlchemyCanvas/Game/GamePlay/Hint/HintReady"));
    scene.H().Wait(0.3);
    EXPECT_FALSE(Active(scene, kBalloon));
}

TEST(AlchemyIdleBubble, TappingTheBubbleHidesItAtOnceAndShowsTheBalloon) {
    AlchemyScene scene;
    TouchTheBench(scene);
    scene.H().Wait(10.3);
    ASSERT_TRUE(Active(scene, kBubble));
    ASSERT_TRUE(scene.H().Tap(kBubble));
    scene.H().Frames(1);
    EXPECT_FALSE(Active(scene, kBubble));
    EXPECT_TRUE(Active(scene, kBalloon));
}

// While the guide talks the hint is hidden: a quiet player gets no bubble pointing at it and no
// balloon on its empty place.
TEST(AlchemyIdleBubble, StaysAwayDuringTheTutorial) {
    AlchemyScene scene(AlchemyScene::NewPlayer());
    ASSERT_TRUE(Active(scene, "AlchemyCanvas/Game/GamePlay/Tutorial/God"));
    scene.H().Wait(16);
    EXPECT_FALSE(Active(scene, kBubble));
    EXPECT_FALSE(Active(scene, kBalloon));
}

TEST(AlchemySettings, SwitchesAreStoredAndReadBackEachTimeThePopupOpens) {
    AlchemyScene scene;
    ASSERT_TRUE(scene.H().Tap("AlchemyCanvas/Game/GamePlay/TopBar/Settings"));
    scene.H().Wait(0.4);
    ASSERT_TRUE(scene.IsOpen("PopupSetting"));
    EXPECT_EQ(scene.Text(kSettings + "Music/State"), "On");

    ASSERT_TRUE(scene.H().Tap(kSettings + "Music"));
    scene.H().Frames(2);
    EXPECT_EQ(scene.Text(kSettings + "Music/State"), "Off");
    EXPECT_FALSE(scene.Store().LoadBool(PlayerPrefParameter::MUSIC, true));

    // Sound goes off 0.3 s after the tap, so the tap itself is still heard.
    ASSERT_TRUE(scene.H().Tap(kSettings + "Sound"));
    scene.H().Frames(1);
    EXPECT_EQ(scene.Text(kSettings + "Sound/State"), "Off");
    EXPECT_TRUE(scene.Store().LoadBool(PlayerPrefParameter::SOUND, true));
    scene.H().Wait(0.4);
    EXPECT_FALSE(scene.Store().LoadBool(PlayerPrefParameter::SOUND, true));

    ASSERT_TRUE(scene.H().Tap(kSettings + "Close"));
    scene.H().Wait(0.4);
    EXPECT_FALSE(scene.IsOpen("PopupSetting"));
    ASSERT_TRUE(scene.H().Tap("AlchemyCanvas/Game/GamePlay/TopBar/Settings"));
    scene.H().Wait(0.4);
    EXPECT_EQ(scene.Text(kSettings + "Music/State"), "Off");
    EXPECT_EQ(scene.Text(kSettings + "Sound/State"), "Off");
    EXPECT_EQ(scene.Text(kSettings + "Vibration/State"), "On");
}

// The privacy choices can be reopened from the settings wherever the consent service requires it,
// and only there; the card grows by the button's row only while it shows.
TEST(AlchemySettings, PrivacyOptionsShowOnlyWhereConsentRequiresThemAndOpenTheForm) {
    using Region = services::StandInAdSettings::Region;
    for (const Region region : {Region::Eea, Region::Other}) {
        SCOPED_TRACE(region == Region::Eea ? "consent region" : "elsewhere");
        alchemy_test::AlchemyScene::Options options;
        options.configure = [region](ServiceOptions& services) {
            services.vendors.ads.region = region;
            services.vendors.ads.form_answer = services::StandInAdSettings::FormAnswer::Accept;
            services.vendors.ads.form_delay = 0;
        };
        alchemy_test::AlchemyScene scene(options);
        const bool required = region == Region::Eea;
        ASSERT_TRUE(scene.H().Tap("AlchemyCanvas/Game/GamePlay/TopBar/Settings"));
        scene.H().Wait(0.5);
        engine::GameObject* button = scene.H().Find(kSettings + "PrivacyOptions");
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->ActiveInHierarchy(), required);
        const engine::GameObject* card = scene.H().Find("AlchemyCanvas/PopupSetting/Card");
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->Transform().Size().y, required ? 1500.f : 1300.f);
        if (!required) continue;
        const int shown = scene.Game2().Vendors().Consent().FormsShown();
        ASSERT_TRUE(scene.H().Tap(kSettings + "PrivacyOptions"));
        scene.H().Wait(0.2);
        EXPECT_EQ(scene.Game2().Vendors().Consent().FormsShown(), shown + 1);
    }
}

}  // namespace
