// Nothing jumps: every popup of both modes, opened with the medium rectangle loaded, keeps each of
// its buttons where it first settled for the first two seconds, while its ad arrives (at once, or
// 0.9 s later for the new-category offer), and no button lies under the ad.
#include <gtest/gtest.h>

#include "ads/AdOverlays.h"
#include "alchemy/Popups.h"
#include "alchemy/PrefabDatas.h"
#include "ads/AdmobManager.h"
#include "analytics/RemoteConfigControl.h"
#include "ads/AdsManager.h"
#include "kit/Accessibility.h"
#include "kit/PopupPanel.h"
#include "kit/Theme.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/world.h"
#include "platform/services/save_store.h"
#include "shell/KeyES3Manager.h"
#include "shell/SceneIndex.h"
#include "kit/LookKit.h"
#include "tests/ads/ads_test_support.h"
#include "tests/support/game_harness.h"
#include "tests/support/look_check.h"
#include "tests/support/screen_checks.h"
#include "tests/support/ui_builder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

using test_support::GameHarness;
using test_support::GameHarnessOptions;

GameHarnessOptions ReturningPlayerWithAds() {
    GameHarnessOptions options;
    options.before_start = [](services::SaveStore& store) { store.SaveBool(KeyES3Manager::KeyTuT, true); };
    options.configure = [](ServiceOptions& service) {
        service.vendors.ads.load_latency = 0.2;
        service.vendors.ads.fill_rate = 1;
    };
    return options;
}

bool SameRect(const engine::Rect& a, const engine::Rect& b) {
    return std::fabs(a.x - b.x) < 0.01f && std::fabs(a.y - b.y) < 0.01f && std::fabs(a.w - b.w) < 0.01f &&
           std::fabs(a.h - b.h) < 0.01f;
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

std::string PathOf(const engine::GameObject& object) {
    std::string path = object.Name();
    for (const engine::GameObject* up = object.Parent(); up; up = up->Parent()) path = up->Name() + "/" + path;
    return path;
}

std::vector<kit::PopupPanel*> ScenePopups(engine::World& world) {
    std::vector<kit::PopupPanel*> popups;
    for (const auto& root : world.Roots()) {
        if (root->IsDestroyPending() || root->Name() == "AdOverlays") continue;
        for (kit::PopupPanel* popup : root->GetComponentsInChildren<kit::PopupPanel>(true)) popups.push_back(popup);
    }
    return popups;
}

// Opens every popup of the loaded scene in turn and watches it for two seconds.
void CheckEveryPopup(GameHarness& game, int& with_ad) {
    const std::vector<kit::PopupPanel*> popups = ScenePopups(game.GetWorld());
    ASSERT_FALSE(popups.empty());
    for (kit::PopupPanel* popup : popups) {
        const std::string name = PathOf(popup->Owner());
        SCOPED_TRACE(name);
        engine::Handle<kit::PopupPanel> handle(popup);
        popup->Open();
        const engine::Vec2 first_place = popup->Card()->Transform().AnchoredPosition();
        std::map<const engine::Button*, engine::Rect> settled;
        bool saw_ad = false;
        const double frame = 1.0 / 60;
        for (double t = 0; t < 2.0; t += frame) {
            game.Step(frame);
            if (!handle.Get()) break;
            const engine::Vec2 place = popup->Card()->Transform().AnchoredPosition();
            EXPECT_FLOAT_EQ(place.y, first_place.y) << "the card moved at " << t << " s";
            engine::GameObject* mrec = AdOverlays::Default().Root() ? AdOverlays::Default().Root()->Find("Mrec") : nullptr;
            const bool ad_up = mrec && mrec->ActiveInHierarchy();
            saw_ad = saw_ad || ad_up;
            // From the end of the opening motion on, every button stays put.
            if (t < theme::kPopupOpenSeconds + 0.02) continue;
            for (engine::Button* button : popup->Card()->GetComponentsInChildren<engine::Button>()) {
                const engine::Rect rect = button->Owner().Transform().WorldRect();
                auto [it, fresh] = settled.emplace(button, rect);
                if (!fresh) {
                    EXPECT_TRUE(SameRect(it->second, rect))
                        << button->Owner().Name() << " moved at " << t << " s: y " << it->second.y << " -> " << rect.y;
                    it->second = rect;
                }
                if (ad_up) {
                    EXPECT_FALSE(Overlap(rect, mrec->Transform().WorldRect()))
                        << button->Owner().Name() << " is under the ad at " << t << " s";
                }
            }
        }
        EXPECT_FALSE(settled.empty()) << "a popup without buttons";
        if (handle.Get()) {
            test_support::ExpectLookPasses(game, name + (saw_ad ? " over the medium rectangle" : ""));
        }
        if (saw_ad) ++with_ad;
        if (kit::PopupPanel* open = handle.Get(); open && open->IsOpen()) open->Close();
        game.Wait(0.5);
    }
}

TEST(PopupAdSpace, EveryPopupOfBothModesKeepsItsButtonsStillWhileItsAdArrives) {
    for (const int scene : {kEmojiSceneIndex, kAlchemySceneIndex}) {
        SCOPED_TRACE(scene);
        GameHarnessOptions options = ReturningPlayerWithAds();
        // Drawn, so each popup is held to the look sheet as it shows, shrunk over its ad or not.
        options.screen = true;
        GameHarness game(options);
        ASSERT_TRUE(game.RunUntil([] { return AdsManager::Instance && AdsManager::Instance->IsMrecLoaded(); }, 10));
        game.GetWorld().LoadSceneAsync(scene);
        ASSERT_TRUE(game.WaitForScene(scene, 15));
        game.Wait(8);  // past the mode's loading cover
        int with_ad = 0;
        CheckEveryPopup(game, with_ad);
        EXPECT_GE(with_ad, 3) << "the popups that bring the ad showed it";
    }
}

// At both phone sizes and every text step every popup of both modes, opened over its ad where it
// brings one, passes the look check: its texts grew by their rules and none runs out of its card,
// and a card shrunk above the ad keeps finger-sized buttons.
class PopupLook : public testing::TestWithParam<std::tuple<test_support::ScreenSize, kit::TextStep>> {};

TEST_P(PopupLook, EveryPopupOfBothModesPassesTheLookCheck) {
    const auto [size, step] = GetParam();
    const std::string where = " at " + std::to_string(size.width) + "x" + std::to_string(size.height) +
                              ", text step " + kit::TextStepName(step);
    for (const int scene : {kEmojiSceneIndex, kAlchemySceneIndex}) {
        SCOPED_TRACE(scene);
        GameHarnessOptions options = ReturningPlayerWithAds();
        options.screen = true;
        options.width = size.width;
        options.height = size.height;
        options.before_start = [step = step](services::SaveStore& store) {
            store.SaveBool(KeyES3Manager::KeyTuT, true);
            store.SaveInt(kit::kTextSizeKey, static_cast<int>(step));
        };
        GameHarness game(options);
        ASSERT_EQ(kit::CurrentTextStep(), step);
        ASSERT_TRUE(game.RunUntil([] { return AdsManager::Instance && AdsManager::Instance->IsMrecLoaded(); }, 10));
        game.GetWorld().LoadSceneAsync(scene);
        ASSERT_TRUE(game.WaitForScene(scene, 15));
        game.Wait(8);  // past the mode's loading cover
        const std::vector<kit::PopupPanel*> popups = ScenePopups(game.GetWorld());
        ASSERT_FALSE(popups.empty());
        int with_ad = 0;
        for (kit::PopupPanel* popup : popups) {
            const std::string name = PathOf(popup->Owner());
            engine::Handle<kit::PopupPanel> handle(popup);
            popup->Open();
            // Past the opening and past the latest ad (the new-category offer's, 0.9 s on).
            game.Wait(1.2);
            if (!handle.Get()) continue;
            engine::GameObject* mrec = AdOverlays::Default().Root() ? AdOverlays::Default().Root()->Find("Mrec") : nullptr;
            const bool ad_up = mrec && mrec->ActiveInHierarchy();
            with_ad += ad_up ? 1 : 0;
            test_support::ExpectLookPasses(game, name + (ad_up ? " over the medium rectangle" : "") + where);
            if (ad_up && step == kit::TextStep::AsNow) {
                // Pictures of the cards shrunk above the ad, for looking at them.
                std::string shot = "over-mrec-" + name;
                std::replace(shot.begin(), shot.end(), '/', '-');
                EXPECT_TRUE(game.Screenshot(test_support::ShotPath(game, shot, size)));
            }
            if (kit::PopupPanel* open = handle.Get(); open && open->IsOpen()) open->Close();
            game.Wait(0.5);
        }
        EXPECT_GE(with_ad, 2) << "the popups that bring the ad showed it";
    }
}

INSTANTIATE_TEST_SUITE_P(
    SizesAndSteps, PopupLook,
    testing::Combine(testing::Values(test_support::ScreenSize{540, 960}, test_support::ScreenSize{1080, 1920}),
                     testing::Values(kit::TextStep::AsNow, kit::TextStep::Larger, kit::TextStep::Largest)),
    [](const testing::TestParamInfo<PopupLook::ParamType>& param) {
        return std::to_string(std::get<0>(param.param).width) + "_" + kit::TextStepName(std::get<1>(param.param));
    });

engine::GameObject* CollapsibleBanner() {
    engine::GameObject* root = AdOverlays::Default().Root();
    return root ? root->Find("NetworkBanner") : nullptr;
}

bool BannerOpenAndTakingTaps() {
    engine::GameObject* banner = CollapsibleBanner();
    engine::GameObject* fold = banner ? banner->Find("Strip/Fold") : nullptr;
    const auto* group = banner ? banner->GetComponent<engine::CanvasGroup>() : nullptr;
    return fold && fold->ActiveInHierarchy() && group && group->BlocksRaycasts() &&
           std::fabs(banner->Transform().SizeDelta().y - theme::kAdCollapsibleExpanded) < 0.5f;
}

// The collapsible banner open tall at the bottom, its tab taking taps, and then each popup of both
// modes opens over it (the rating prompt and the settings sit low): the banner folds to its strip at
// once, none of the card's buttons lies under it, the look check passes, and once the popup has gone
// the banner opens again. Pictures of the rating prompt over it go with the run.
TEST(PopupAdSpace, APopupOpenedOverTheOpenCollapsibleBannerFoldsItAndNoButtonLiesUnderIt) {
    for (const test_support::ScreenSize size : {test_support::ScreenSize{540, 960}, test_support::ScreenSize{1080, 1920}}) {
        for (const int scene : {kEmojiSceneIndex, kAlchemySceneIndex}) {
            SCOPED_TRACE(std::to_string(size.width) + " scene " + std::to_string(scene));
            GameHarnessOptions options = ReturningPlayerWithAds();
            options.screen = true;
            options.width = size.width;
            options.height = size.height;
            GameHarness game(options);
            game.GetWorld().LoadSceneAsync(scene);
            ASSERT_TRUE(game.WaitForScene(scene, 15));
            game.Wait(8);  // past the mode's loading cover
            // The banner stays collapsible for the whole test instead of giving way after 6 s.
            RemoteConfigControl::Instance->time_auto_close_collap_banner = 600;
            int over_banner = 0;
            for (kit::PopupPanel* popup : ScenePopups(game.GetWorld())) {
                const std::string name = PathOf(popup->Owner());
                SCOPED_TRACE(name);
                AdmobManager::Instance->ShowBanner();
                // Open, and past the half second after growing in which it lets touches through.
                ASSERT_TRUE(game.RunUntil([] { return BannerOpenAndTakingTaps(); }, 5));
                engine::Handle<kit::PopupPanel> handle(popup);
                popup->Open();
                game.Step();
                // A popup that brings the medium rectangle takes the collapsible banner away (the
                // mediation one stands in); any other finds it folded at once.
                if (!AdsManager::Instance->IsMrecShow()) {
                    engine::GameObject* banner = CollapsibleBanner();
                    ASSERT_NE(banner, nullptr);
                    EXPECT_FLOAT_EQ(banner->Transform().SizeDelta().y, theme::kAdBanner) << "folded at once";
                    ++over_banner;
                }
                game.Wait(1.2);
                if (!handle.Get() || !popup->IsOpen()) continue;
                // An MREC popup replaces the collapsible banner by the mediation one; either way
                // nothing of an ad covers a button.
                for (const char* piece : {"NetworkBanner", "MediationBanner", "Mrec"}) {
                    engine::GameObject* ad = AdOverlays::Default().Root()->Find(piece);
                    if (!ad || !ad->ActiveInHierarchy()) continue;
                    for (engine::Button* button : popup->Card()->GetComponentsInChildren<engine::Button>()) {
                        EXPECT_FALSE(Overlap(button->Owner().Transform().WorldRect(), ad->Transform().WorldRect()))
                            << PathOf(button->Owner()) << " lies under " << piece;
                    }
                }
                test_support::ExpectLookPasses(game, name + " over the collapsible banner");
                if (name.ends_with("PanelRating")) {
                    const std::string mode = scene == kEmojiSceneIndex ? "emoji" : "alchemy";
                    EXPECT_TRUE(game.Screenshot(test_support::ShotPath(game, "rating-over-collapsible-" + mode, size)));
                }
                popup->Close();
                if (AdmobManager::Instance->IsCollapsibleShow()) {
                    EXPECT_TRUE(game.RunUntil([] { return BannerOpenAndTakingTaps(); }, 2))
                        << "a quiet moment again: the banner opens";
                }
            }
            EXPECT_GE(over_banner, 2) << "the rating prompt and the settings met the folded banner";
        }
    }
}

// The Alchemy information popup is the tallest card; over the medium rectangle, with an element
// of several recipes (its paging row shows, after the card has opened), the row of arrows and the
// row of actions beneath it both keep finger-sized buttons that do not meet, at both phone sizes.
TEST(PopupAdSpace, TheAlchemyInformationPopupWithItsRecipePagesOverTheMrec) {
    for (const test_support::ScreenSize size : {test_support::ScreenSize{540, 960}, test_support::ScreenSize{1080, 1920}}) {
        SCOPED_TRACE(size.width);
        GameHarnessOptions options = ReturningPlayerWithAds();
        options.screen = true;
        options.width = size.width;
        options.height = size.height;
        GameHarness game(options);
        ASSERT_TRUE(game.RunUntil([] { return AdsManager::Instance && AdsManager::Instance->IsMrecLoaded(); }, 10));
        game.GetWorld().LoadSceneAsync(kAlchemySceneIndex);
        ASSERT_TRUE(game.WaitForScene(kAlchemySceneIndex, 15));
        game.Wait(8);  // past the mode's loading cover
        engine::GameObject* root = game.Find("AlchemyCanvas/PopupInfomationElement");
        ASSERT_NE(root, nullptr);
        auto* info = root->GetComponent<Little::PopupInfomationElement>();
        ASSERT_NE(info, nullptr);
        const Little::ElementData* several = nullptr;
        for (const auto& [type, entry] : Little::PrefabDatas::I()->elementDataAll.Datas) {
            if (entry.recipes.size() >= 3) {
                several = &entry;
                break;
            }
        }
        ASSERT_NE(several, nullptr);
        info->SetUp(*several, false, false, std::vector<bool>(several->recipes.size(), true));
        game.Wait(1.2);
        engine::GameObject* mrec = AdOverlays::Default().Root()->Find("Mrec");
        ASSERT_TRUE(mrec && mrec->ActiveInHierarchy()) << "it brings the medium rectangle";
        ASSERT_TRUE(game.Find("AlchemyCanvas/PopupInfomationElement/Card/Paging")->ActiveInHierarchy());
        EXPECT_LT(info->Owner().GetComponent<kit::PopupPanel>()->Card()->Transform().LocalScale().x, 0.8f)
            << "a card shrunk well below its made size";
        test_support::ExpectLookPasses(game, "the Alchemy information popup with its recipe pages over the MREC");
        const engine::Rect next = game.Find("AlchemyCanvas/PopupInfomationElement/Card/Paging/Next")->Transform().WorldRect();
        const engine::Rect favourite = game.Find("AlchemyCanvas/PopupInfomationElement/Card/Favorite")->Transform().WorldRect();
        EXPECT_GE(next.h, theme::kMinTouch - 0.5f);
        EXPECT_GE(favourite.h, theme::kMinTouch - 0.5f);
        // World rects run up: the arrows' row stands above the actions' row.
        EXPECT_GE(next.y, favourite.y + favourite.h) << "the rows do not meet";
        EXPECT_TRUE(game.Screenshot(test_support::ShotPath(game, "over-mrec-alchemy-information-with-pages", size)));
    }
}

// The two ways a card meets an ad that comes after it opened: a popup that said it would bring one
// sits clear of it from its first frame and the ad shows at once; a popup laid out without one
// keeps its place, and the ad waits until that card has gone rather than cover its buttons.
TEST(PopupAdSpace, AnAdAfterTheOpeningNeverCoversAnOpenCard) {
    for (const bool expects : {true, false}) {
        SCOPED_TRACE(expects);
        ads_test::RunOptions options;
        options.screen = true;
        options.overlays = true;
        ads_test::AdsRun run(options);
        engine::GameObject* screen = engine::MakeCanvas("Game");
        kit::PopupPanel* popup = kit::MakePopup(screen, "Popup", 900, theme::kEmoji, true);
        popup->SetExpectsAd(expects);
        engine::Button* okay = kit::MakeButton(popup->Card(), "Okay", {250, 700, 400, theme::kButtonHeight}, "OK", theme::kEmoji);
        run.Wait(1.5);
        ASSERT_TRUE(AdsManager::Instance->IsMrecLoaded());
        popup->Open();
        run.Wait(0.5);
        const engine::Rect before = okay->Owner().Transform().WorldRect();
        AdsManager::Instance->ShowMRec();
        run.Wait(0.5);
        engine::GameObject* mrec = AdOverlays::Default().Root()->Find("Mrec");
        EXPECT_TRUE(SameRect(okay->Owner().Transform().WorldRect(), before)) << "the card stays where it opened";
        if (expects) {
            ASSERT_NE(mrec, nullptr) << "the room was kept: the ad comes at once";
            EXPECT_FALSE(Overlap(okay->Owner().Transform().WorldRect(), mrec->Transform().WorldRect()));
        } else {
            EXPECT_EQ(mrec, nullptr) << "it would cover OK: it waits";
            popup->Close();
            run.Wait(0.5);
            EXPECT_NE(AdOverlays::Default().Root()->Find("Mrec"), nullptr) << "the card has gone: the ad comes";
        }
    }
}

}  // namespace
