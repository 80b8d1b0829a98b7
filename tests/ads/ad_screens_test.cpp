// The ad moments of the look, drawn by the real renderer at both phone sizes: the new-category
// offer before and after its medium rectangle arrives (its buttons where they were), and the home
// screen with the collapsible banner open and folded. MIXMERGE_AD_SHOTS names a folder to keep the
// pictures in, for people to look at.
#include <gtest/gtest.h>

#include "ads/AdOverlays.h"
#include "ads/AdmobManager.h"
#include "ads/AdsManager.h"
#include "emoji/GameController.h"
#include "emoji/PopoupCompleted.h"
#include "emoji/PopupNewCatergory.h"
#include "kit/Theme.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/button.h"
#include "platform/services/save_store.h"
#include "shell/KeyES3Manager.h"
#include "shell/SceneIndex.h"
#include "tests/support/game_harness.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using test_support::GameHarness;
using test_support::GameHarnessOptions;

GameHarnessOptions WithAds(int width, int height) {
    GameHarnessOptions options;
    options.width = width;
    options.height = height;
    options.screen = true;
    options.before_start = [](services::SaveStore& store) {
        store.SaveBool(KeyES3Manager::KeyTuT, true);
        store.SaveBool("IS_SHOW_RATE", true);
    };
    options.configure = [](ServiceOptions& service) {
        service.vendors.ads.load_latency = 0.2;
        service.vendors.ads.fill_rate = 1;
    };
    return options;
}

void Shot(GameHarness& game, const std::string& name, int width) {
    if (const char* dir = std::getenv("MIXMERGE_AD_SHOTS")) {
        EXPECT_TRUE(game.Screenshot(std::string(dir) + "/" + name + "_" + std::to_string(width) + ".png"));
    }
}

// A canvas point (y down) in the frame's pixels (y down).
bool PixelIs(GameHarness& game, int width, float x, float y, engine::Color expected) {
    const float scale = static_cast<float>(width) / theme::kCanvasWidth;
    const std::optional<engine::Color> pixel =
        game.Engine().PixelAt(static_cast<int>(x * scale), static_cast<int>(y * scale));
    return pixel && std::fabs(pixel->r - expected.r) < 0.03f && std::fabs(pixel->g - expected.g) < 0.03f &&
           std::fabs(pixel->b - expected.b) < 0.03f;
}

struct Size {
    int width;
    int height;
};

TEST(AdScreens, TheNewCategoryOfferBeforeAndAfterItsMrecArrives) {
    for (const Size size : {Size{540, 960}, Size{1080, 1920}}) {
        SCOPED_TRACE(size.width);
        GameHarness game(WithAds(size.width, size.height));
        ASSERT_TRUE(game.RunUntil([] { return AdsManager::Instance && AdsManager::Instance->IsMrecLoaded(); }, 10));
        game.GetWorld().LoadSceneAsync(kEmojiSceneIndex);
        ASSERT_TRUE(game.WaitForScene(kEmojiSceneIndex, 15));
        game.Wait(3);
        Emoji::PopupNewCatergory* offer = Emoji::GameController::Instance->PopoupCompleted.Get()->_popupNewCatergory.Get();
        ASSERT_NE(offer, nullptr);
        offer->Show(3);
        game.Wait(0.5);
        engine::GameObject* unlock = &offer->btnOkay.Get()->Owner();
        const engine::Rect before = unlock->Transform().WorldRect();
        EXPECT_FALSE(game.Find("AdOverlays/Mrec")) << "the ad comes 0.9 s after the offer";
        Shot(game, "offer_before_mrec", size.width);
        // Where the ad will be, the dim for now.
        EXPECT_FALSE(PixelIs(game, size.width, 540, 1014, theme::kAdFrame));

        game.Wait(1.0);
        ASSERT_NE(game.Find("AdOverlays/Mrec"), nullptr);
        const engine::Rect after = unlock->Transform().WorldRect();
        EXPECT_FLOAT_EQ(after.y, before.y) << "\"Unlock now\" stays where it was";
        EXPECT_FLOAT_EQ(after.x, before.x);
        Shot(game, "offer_with_mrec", size.width);
        EXPECT_TRUE(PixelIs(game, size.width, 540, 1014, theme::kAdFrame)) << "the ad fills the kept space";
    }
}

TEST(AdScreens, TheHomeScreenWithTheCollapsibleBannerOpenAndFolded) {
    for (const Size size : {Size{540, 960}, Size{1080, 1920}}) {
        SCOPED_TRACE(size.width);
        GameHarness game(WithAds(size.width, size.height));
        // The start-up's app-open ad, closed as soon as it can be; then the banner the start asks for.
        ASSERT_TRUE(game.RunUntil([] { return AdOverlays::Default().FullScreenShowing(); }, 15));
        game.Wait(2.2);
        ASSERT_TRUE(game.Tap("AdOverlays/FullScreenAd/Close"));
        ASSERT_TRUE(game.RunUntil([&] { return AdmobManager::Instance->IsCollapsibleShow(); }, 15));
        game.Wait(1.2);
        engine::GameObject* banner = game.Find("AdOverlays/NetworkBanner");
        ASSERT_NE(banner, nullptr);
        EXPECT_FLOAT_EQ(banner->Transform().SizeDelta().y, theme::kAdCollapsibleExpanded);
        Shot(game, "home_banner_open", size.width);
        EXPECT_TRUE(PixelIs(game, size.width, 20, 1500, theme::kAdFrame));

        ASSERT_TRUE(game.Tap("AdOverlays/NetworkBanner/Strip/Fold"));
        game.Wait(0.5);
        EXPECT_FLOAT_EQ(banner->Transform().SizeDelta().y, theme::kAdBanner);
        Shot(game, "home_banner_folded", size.width);
        EXPECT_FALSE(PixelIs(game, size.width, 20, 1500, theme::kAdFrame));
        EXPECT_TRUE(PixelIs(game, size.width, 20, 1900, theme::kAdFrame));
    }
}

}  // namespace
