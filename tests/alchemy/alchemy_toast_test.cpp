// The Alchemy information popup's confirmation: "… was added to menu" is the game's one toast,
// drawn over the popup that asked for it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "kit/Theme.h"
#include "kit/ToastView.h"
#include "platform/engine/game_object.h"
#include "tests/alchemy/alchemy_fixture.h"

namespace {

using alchemy_test::AlchemyScene;

const std::string kLibrary = "AlchemyCanvas/Game/PanelHome";
const std::string kInfo = "AlchemyCanvas/PopupInfomationElement/Card/";

TEST(AlchemyToast, AddedToMenuFromTheInformationPopupIsDrawnOverThePopup) {
    AlchemyScene::Options options;
    options.screen = true;
    AlchemyScene scene(options);
    ASSERT_TRUE(scene.H().Tap("AlchemyCanvas/Game/GamePlay/Library"));
    scene.H().Frames(3);
    // Water out of the menu from its card, then back in from its information popup.
    ASSERT_TRUE(scene.H().Tap(kLibrary + "/AllPage/Grid/Water/Back/RemoveFromMenu")) << scene.H().Auto().LastError();
    scene.H().Frames(3);
    ASSERT_TRUE(scene.H().Tap(kLibrary + "/AllPage/Grid/Water/Back"));
    scene.H().Wait(0.4);
    ASSERT_TRUE(scene.IsOpen("PopupInfomationElement"));
    ASSERT_TRUE(scene.H().Tap(kInfo + "AddToMenu")) << scene.H().Auto().LastError();
    scene.H().Frames(2);

    EXPECT_EQ(kit::ToastView::Ensure().Shown(), "WATER was added to menu");
    engine::GameObject* pill = scene.H().Find("KitLayer/Toast");
    ASSERT_NE(pill, nullptr);
    ASSERT_TRUE(pill->ActiveInHierarchy());
    ASSERT_TRUE(scene.IsOpen("PopupInfomationElement")) << "the popup stays open under its toast";
    // Inside the pill, above its text: the toast's own colour (90 % opaque over whatever is under
    // it), not the popup's dim or card.
    const engine::Vec2 middle = scene.H().Auto().ScreenPointOf(*pill);  // pixels, y up
    scene.H().Step();
    const engine::FramePixels frame = scene.H().ReadFrame();
    const float above = pill->Transform().Size().y / 3 * static_cast<float>(frame.height) / 1920;
    const engine::Color drawn =
        scene.H().PixelAt(static_cast<int>(middle.x), frame.height - 1 - static_cast<int>(middle.y + above)).value();
    const engine::Color toast = theme::kToastBackground;
    EXPECT_TRUE(std::abs(drawn.r - toast.r) < 0.11f && std::abs(drawn.g - toast.g) < 0.11f &&
                std::abs(drawn.b - toast.b) < 0.11f)
        << "drawn " << drawn.r << ", " << drawn.g << ", " << drawn.b;
    if (const char* dir = std::getenv("MIXMERGE_SCREENSHOT_DIR")) {
        scene.H().Screenshot(std::string(dir) + "/alchemy_added_to_menu_toast.png");
    }
}

}  // namespace
