// The confirmations a player must see after saving or sharing a made emoji: the game's one toast,
// over every popup and the medium-rectangle ad, whatever has closed since.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "emoji/GameController.h"
#include "emoji/PanelLibrary.h"
#include "emoji/PopupInfomationElement.h"
#include "emoji/PrefabDatas.h"
#include "kit/Theme.h"
#include "kit/ToastView.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/ui_system.h"
#include "platform/services/device_services.h"
#include "platform/services/reachability.h"
#include "platform/services/save_store.h"
#include "platform/services/share_sheet.h"
#include "platform/services/vendors/ad_mediation_service.h"
#include "platform/services/vendors/vendor_services.h"
#include "shell/KeyES3Manager.h"
#include "tests/emoji/emoji_game.h"

namespace {

using emoji_test::EmojiGame;
using emoji_test::EmojiGameOptions;

constexpr const char* kToast = "KitLayer/Toast";
constexpr const char* kSave = "PopupInfomationElement/Card/Actions/BtnSave";
constexpr const char* kShare = "PopupInfomationElement/Card/Actions/BtnShare";

void Shoot(EmojiGame& emoji, const std::string& name) {
    const char* dir = std::getenv("MIXMERGE_SCREENSHOT_DIR");
    if (dir && *dir) emoji.Game().Screenshot(std::string(dir) + "/" + name + ".png");
}

// Makes one emoji and opens it from the library, as a player does.
Emoji::PopupInfomationElement& OpenMadeEmoji(EmojiGame& emoji) {
    auto [target, dragged] = emoji.NextListedPair();
    EXPECT_TRUE(emoji.MakeEmoji(target, dragged));
    // With ads on, OK may have brought an interstitial: the player closes it.
    services::StandInAdMediation& mediation = emoji.Game().Vendors().Mediation();
    if (mediation.ShowingFullScreen()) {
        mediation.CloseShownAd();
        emoji.Game().Wait(0.5);
    }
    EXPECT_TRUE(emoji.Game().Tap("BtnMenu"));
    emoji.Game().Wait(0.5);
    Emoji::PanelLibrary& library = *emoji.Controller().panelLibrary.Get();
    EXPECT_TRUE(emoji.RunPaced([&] { return library.PicturesOnTheWay() == 0; }, 5));
    EXPECT_TRUE(emoji.Game().Tap("PanelLibrary/Scroll/Content/" + library.KeyAt(0)));
    emoji.Game().Wait(0.5);
    return *library._popupInfomation.Get();
}

// The message on show (the label may show a long line cut to fit).
std::string ToastText(EmojiGame& /*emoji*/) {
    return kit::ToastView::Ensure().Shown();
}

bool ToastShows(EmojiGame& emoji, const std::string& text) {
    const engine::GameObject* pill = emoji.Game().Find(kToast);
    return pill && pill->ActiveInHierarchy() && ToastText(emoji) == text;
}

// The colour drawn inside the toast pill, above its text (the last frame; needs a screen).
engine::Color PixelAtToast(EmojiGame& emoji) {
    engine::GameObject& pill = *emoji.Game().Find(kToast);
    const engine::Vec2 middle = emoji.Game().Auto().ScreenPointOf(pill);  // pixels, y up
    emoji.Game().Step();
    const int height = emoji.Game().Engine().ReadFrame().height;
    // A third of the way from the middle to the top edge: the pill's own colour, clear of the text.
    const float above = pill.Transform().Size().y / 3 * static_cast<float>(height) / 1920;
    return emoji.Game().Engine().PixelAt(static_cast<int>(middle.x), height - 1 - static_cast<int>(middle.y + above)).value();
}

bool Near(engine::Color a, engine::Color b, float within = 0.06f) {
    return std::abs(a.r - b.r) < within && std::abs(a.g - b.g) < within && std::abs(a.b - b.b) < within;
}

// With ads on, the information popup brings the medium-rectangle ad; "Successful" must still be
// seen on top of it.
class EmojiSavedToast : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(EmojiSavedToast, TheSavedToastIsDrawnOverTheMediumRectangleAd) {
    EmojiGameOptions options;
    options.screen = true;
    options.width = GetParam().first;
    options.height = GetParam().second;
    options.configure = [](ServiceOptions& service) {
        service.network = services::NetworkReachability::ReachableViaLocalAreaNetwork;
        service.vendors.ads.fill_rate = 1;
    };
    options.before_start = [](services::SaveStore& store) { store.SaveBool(KeyES3Manager::KeyShowAds, true); };
    EmojiGame emoji(options);
    Emoji::PopupInfomationElement& info = OpenMadeEmoji(emoji);
    ASSERT_TRUE(info.Owner().ActiveSelf());
    services::StandInAdMediation& mediation = emoji.Game().Vendors().Mediation();
    ASSERT_TRUE(emoji.Game().RunUntil([&] { return mediation.ViewVisible(services::AdFormat::Mrec); }, 5))
        << "the medium rectangle did not come with the popup";
    emoji.Game().Wait(0.5);

    ASSERT_TRUE(emoji.Game().Tap(kSave));
    ASSERT_TRUE(emoji.RunPaced([&] { return ToastShows(emoji, "Successful"); }, 5)) << ToastText(emoji);
    EXPECT_TRUE(emoji.Game().Find(std::string(kToast) + "/Icon")->ActiveSelf()) << "with its tick";
    // Where the toast lies, the ad lies under it: the pixel there is the toast's, not the ad frame's.
    // The medium rectangle is 900 x 750 in the middle of the lower half (y up: 105 to 855).
    const engine::Vec2 middle = emoji.Game().Find(kToast)->Transform().WorldRect().Center();
    ASSERT_TRUE(middle.y > 105 && middle.y < 855 && middle.x > 90 && middle.x < 990)
        << "the toast is not over the ad, so this test would prove nothing";
    // Drawn on top, the toast (90 % opaque) is within a tenth of its own colour; under the ad it
    // would show the ad's grey-blue.
    const engine::Color drawn = PixelAtToast(emoji);
    EXPECT_TRUE(Near(drawn, theme::kToastBackground, 0.11f))
        << "drawn " << drawn.r << ", " << drawn.g << ", " << drawn.b;
    Shoot(emoji, "emoji_saved_toast_over_mrec_" + std::to_string(options.width) + "x" + std::to_string(options.height));
}

INSTANTIATE_TEST_SUITE_P(Sizes, EmojiSavedToast, ::testing::Values(std::pair{540, 960}, std::pair{1080, 1920}),
                         [](const auto& size) {
                             return std::to_string(size.param.first) + "x" + std::to_string(size.param.second);
                         });

// The gallery may answer once the popup has closed: the toast belongs to the game, not the popup.
TEST(EmojiToast, TheSavedToastShowsWhenTheGalleryAnswersAfterThePopupClosed) {
    EmojiGame emoji;
    Emoji::PopupInfomationElement& info = OpenMadeEmoji(emoji);
    ASSERT_TRUE(emoji.Game().Tap(kSave));
    // Closed before the answer is in (the saving runs on its own thread): as if the player closed
    // it at once and the gallery was slow.
    info.Owner().SetActive(false);
    ASSERT_TRUE(emoji.RunPaced([&] { return ToastShows(emoji, "Successful"); }, 5)) << ToastText(emoji);
}

struct ShareCase {
    const char* name;
    std::vector<std::string> command;  // the desktop's share program; empty: none
    // What the toast must say, with {file} for the shared file's path.
    std::string says;
};

class EmojiShareToast : public ::testing::TestWithParam<ShareCase> {};

// On a desktop no system sheet shows, so the game tells where the picture went.
TEST_P(EmojiShareToast, SharingEndsWithAToastSayingWhereThePictureWent) {
    const ShareCase& share = GetParam();
    EmojiGameOptions options;
    options.screen = std::getenv("MIXMERGE_SCREENSHOT_DIR") != nullptr;
    options.configure = [command = share.command](ServiceOptions& service) { service.share_command = command; };
    EmojiGame emoji(options);
    OpenMadeEmoji(emoji);
    ASSERT_TRUE(emoji.Game().Tap(kShare));
    auto* sheet = dynamic_cast<services::DesktopShareSheet*>(services::Devices().share_sheet);
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(emoji.RunPaced([&] { return !sheet->Shared().empty(); }, 5));
    std::string says = share.says;
    if (const auto at = says.find("{file}"); at != std::string::npos) {
        says.replace(at, 6, sheet->Shared().back().files.front().string());
    }
    ASSERT_TRUE(emoji.RunPaced([&] { return ToastShows(emoji, says); }, 5)) << "the toast says " << ToastText(emoji);
    emoji.Game().Wait(0.3);
    Shoot(emoji, std::string("emoji_share_toast_") + share.name);
}

INSTANTIATE_TEST_SUITE_P(Desktop, EmojiShareToast,
                         ::testing::Values(ShareCase{"NoProgram", {}, "Your picture is in\n{file}"},
                                           ShareCase{"AProgram", {"true", "{file}"}, "Shared with true"},
                                           ShareCase{"AFailingProgram", {"false", "{file}"},
                                                     "false could not take it. Your picture is in\n{file}"}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
