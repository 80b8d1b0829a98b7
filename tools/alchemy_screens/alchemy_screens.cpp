// alchemy_screens OUT_DIR [WIDTHxHEIGHT]: plays a short Alchemy session headless and writes
// OUT_DIR/alchemy_<moment>.png at each moment worth looking at.
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "ads/AdsManager.h"
#include "alchemy/ElementTree.h"
#include "alchemy/GameController.h"
#include "alchemy/Hints.h"
#include "alchemy/Popups.h"
#include "alchemy/PanelHomeController.h"
#include "alchemy/PrefabDatas.h"
#include "alchemy/Tutorial.h"
#include "platform/engine/game_object.h"
#include "platform/engine/option_parser.h"
#include "platform/engine/ui/scroll_rect.h"
#include "platform/engine/ui/scroll_snap.h"
#include "platform/engine/ui/ui_system.h"
#include "tests/alchemy/alchemy_fixture.h"
#include "tests/alchemy/alchemy_library_seed.h"
#include "tests/support/temp_dir.h"

namespace {

// Writes FOLDER/alchemy_<name>.png of the scene as it stands (after two frames, so what was just
// asked for is drawn) and counts the pictures that could not be written.
class Shots {
  public:
    Shots(alchemy_test::AlchemyScene& scene, std::string folder) : scene_(scene), folder_(std::move(folder)) {}
    void operator()(const std::string& name) {
        scene_.H().Frames(2);
        const std::string path = folder_ + "/alchemy_" + name + ".png";
        const bool ok = scene_.H().Screenshot(path);
        std::printf("%s: %s\n", path.c_str(), ok ? "written" : "FAILED");
        failures_ += ok ? 0 : 1;
    }
    int Failures() const { return failures_; }

  private:
    alchemy_test::AlchemyScene& scene_;
    std::string folder_;
    int failures_ = 0;
};

using Little::TypeElement;


// A returning player's session: merges, a refusal, the popups, the library, the hint.
int Play(const std::string& folder, int width, int height) {
    alchemy_test::AlchemyScene::Options options;
    options.screen = true;
    options.width = width;
    options.height = height;
    // A player where consent is asked (and given at once), so the settings show the privacy row.
    options.configure = [](ServiceOptions& services) {
        services.vendors.ads.region = services::StandInAdSettings::Region::Eea;
        services.vendors.ads.form_answer = services::StandInAdSettings::FormAnswer::Accept;
        services.vendors.ads.form_delay = 0;
    };
    alchemy_test::AlchemyScene scene(options);
    Shots shot(scene, folder);
    shot("start");

    // A first page filled with finds (level 3, two of its three merges made) and a few elements
    // lying on the bench.
    using T = TypeElement;
    const std::pair<T, T> finds[] = {
        {T::Tier00_T01_Air, T::Tier00_T02_Earth},  {T::Tier00_T03_Fire, T::Tier00_T03_Fire},
        {T::Tier00_T02_Earth, T::Tier00_T02_Earth}, {T::Tier00_T01_Air, T::Tier00_T04_Water},
        {T::Tier00_T02_Earth, T::Tier00_T04_Water}, {T::Tier00_T01_Air, T::Tier00_T01_Air},
        {T::Tier00_T04_Water, T::Tier00_T04_Water}, {T::Tier00_T01_Air, T::Tier00_T03_Fire},
    };
    for (const auto& [a, b] : finds) scene.MergeFromMenu(a, b);
    scene.DragOut(T::Tier00_T01_Air, {260, 1500});
    scene.DragOut(T::Tier00_T04_Water, {560, 1380});
    scene.DragOut(T::Tier01_T03_Land, {820, 1560});
    scene.DragOut(T::Tier01_T02_Energy, {420, 1180});
    scene.H().Wait(0.5);
    shot("play");

    // A refusal: Earth onto Air again makes Dust, which the player has found that way already.
    scene.DragOnto(T::Tier00_T02_Earth, T::Tier00_T01_Air);
    scene.H().Wait(0.12);
    shot("refusal");
    // Once shaken, the refused Earth settles where it hides nothing.
    scene.H().Wait(1.0);
    shot("refusal_settled");

    // The third merge of the level: its popup, then the level-completed popup.
    scene.DragOnto(T::Tier00_T03_Fire, T::Tier00_T04_Water);
    scene.H().Wait(1.2);
    shot("new_element");
    scene.H().Tap("AlchemyCanvas/PopupNewElement/Card/Okay");
    scene.H().Wait(0.9);
    shot("level_completed");
    scene.H().Tap("AlchemyCanvas/PopoupCompleted/Card/Continue");
    scene.H().Wait(0.5);

    // Continent by both of its recipes, for an information popup with two pages.
    scene.MergeFromMenu(T::Tier01_T03_Land, T::Tier01_T03_Land);
    scene.MergeFromMenu(T::Tier01_T03_Land, T::Tier00_T02_Earth);
    scene.H().Tap("AlchemyCanvas/Game/GamePlay/Library");
    scene.H().Wait(0.5);
    shot("library");
    // Continent is the last card: the grid scrolls down to it.
    if (auto* grid = scene.H().Find("AlchemyCanvas/Game/PanelHome/AllPage")) {
        grid->GetComponent<engine::ScrollRect>()->SetNormalizedPosition({0, 0});
        scene.H().Frames(3);
    }
    shot("library_scrolled");
    scene.H().Tap("AlchemyCanvas/Game/PanelHome/AllPage/Grid/Continent/Back");
    scene.H().Wait(0.5);
    shot("information");
    scene.H().Tap("AlchemyCanvas/PopupInfomationElement/Card/Paging/Next");
    scene.H().Wait(0.6);
    shot("information_page2");
    scene.H().Tap("AlchemyCanvas/PopupInfomationElement/Card/Favorite");
    scene.H().Tap("AlchemyCanvas/PopupInfomationElement/Card/Close");
    scene.H().Wait(0.5);
    if (auto* grid = scene.H().Find("AlchemyCanvas/Game/PanelHome/AllPage")) {
        grid->GetComponent<engine::ScrollRect>()->SetNormalizedPosition({0, 1});
        scene.H().Frames(3);
    }
    scene.H().Tap("AlchemyCanvas/Game/PanelHome/AllPage/Grid/Dust/Back");
    scene.H().Wait(0.5);
    scene.H().Tap("AlchemyCanvas/PopupInfomationElement/Card/Favorite");
    scene.H().Tap("AlchemyCanvas/PopupInfomationElement/Card/Close");
    scene.H().Wait(0.5);
    scene.H().Tap("AlchemyCanvas/Game/PanelHome/TabFavorites");
    scene.H().Wait(0.3);
    shot("favourites");
    scene.H().Tap("AlchemyCanvas/Game/PanelHome/Settings");
    scene.H().Wait(0.5);
    shot("settings");
    scene.H().Tap("AlchemyCanvas/PopupSetting/Card/Close");
    scene.H().Wait(0.4);
    scene.H().Tap("AlchemyCanvas/Game/PanelHome/Play");
    scene.H().Wait(0.4);

    // A hint: the popup revealing it, then the strip in the level bar's place.
    scene.H().Tap("AlchemyCanvas/Game/GamePlay/Hint/HintReady");
    scene.H().Wait(0.6);
    shot("hint");
    scene.H().Tap("AlchemyCanvas/PopupHint/Card/Okay");
    scene.H().Wait(0.5);
    shot("hint_strip");
    return shot.Failures();
}

// A new player's first visit: the intro, then every step of the tutorial, the God's face with it.
int Tutorial(const std::string& folder, int width, int height) {
    alchemy_test::AlchemyScene::Options options = alchemy_test::AlchemyScene::NewPlayer();
    options.screen = true;
    options.width = width;
    options.height = height;
    // Opened as it comes: the intro first, then the cover lifts onto the tutorial.
    options.settle = false;
    alchemy_test::AlchemyScene scene(options);
    Shots shot(scene, folder);
    scene.H().Wait(2);
    shot("intro");
    scene.H().Tap("AlchemyCanvas/History/Skip");
    scene.H().Wait(Little::PanelLoading::kSeconds + 1.5);
    shot("tutorial_step1");
    scene.H().Tap("AlchemyCanvas/Game/GamePlay/Tutorial/God/Next");
    scene.H().Wait(1.5);
    shot("tutorial_step2");
    scene.DragOut(TypeElement::Tier00_T01_Air, {540, 1500});
    scene.H().Wait(1.2);
    shot("tutorial_step3");
    scene.DragOnto(TypeElement::Tier00_T02_Earth, TypeElement::Tier00_T01_Air);
    scene.ConfirmPopups();
    scene.H().Wait(1.2);
    shot("tutorial_step5");
    scene.H().Auto().DoubleTap(scene.SlotElement(TypeElement::Tier00_T03_Fire), 0.05);
    scene.H().Wait(1.2);
    shot("tutorial_step6");
    scene.DragOnto(TypeElement::Tier00_T03_Fire, TypeElement::Tier00_T03_Fire);
    scene.ConfirmPopups();
    scene.H().Wait(1.2);
    shot("tutorial_step8");
    scene.H().Drag(scene.WorkspaceElement(TypeElement::Tier01_T02_Energy),
                   scene.WorkspaceElement(TypeElement::Tier01_T01_Dust));
    scene.H().Wait(1.2);
    shot("tutorial_last_find");
    return shot.Failures();
}

// A crowded bench, made by copies and refusals; the longest names in the menu and on the bench;
// a new way to a known element.
int Crowd(const std::string& folder, int width, int height) {
    alchemy_test::AlchemyScene::Options options;
    options.screen = true;
    options.width = width;
    options.height = height;
    alchemy_test::AlchemyScene scene(options);
    Shots shot(scene, folder);
    using T = TypeElement;
    scene.MergeFromMenu(T::Tier00_T01_Air, T::Tier00_T02_Earth);
    scene.DragOut(T::Tier01_T01_Dust, {540, 1340});
    scene.DragOut(T::Tier00_T04_Water, {300, 1500});
    for (int i = 0; i < 6; ++i) {
        scene.H().Auto().DoubleTap(scene.SlotElement(T::Tier00_T03_Fire), 0.05);
        scene.H().Wait(0.4);
        // Water onto Dust makes nothing: refused, it settles beside.
        scene.H().Drag(scene.SlotElement(T::Tier00_T04_Water), scene.WorkspaceElement(T::Tier01_T01_Dust));
        scene.H().Wait(0.8);
        if (scene.IsOpen("PopupHint")) {
            scene.H().Tap("AlchemyCanvas/PopupHint/Card/Close");
            scene.H().Wait(0.5);
        }
        scene.H().Auto().DoubleTap(scene.WorkspaceElement(T::Tier00_T04_Water), 0.05);
        scene.H().Wait(0.4);
    }
    shot("crowded");

    // A known element by a new recipe: Continent from Land + Land, then from Land + Earth.
    scene.Game().ClearAllElementClone();
    scene.MergeFromMenu(T::Tier00_T02_Earth, T::Tier00_T02_Earth);
    scene.MergeFromMenu(T::Tier01_T03_Land, T::Tier01_T03_Land);
    scene.DragOut(T::Tier01_T03_Land, {540, 1340});
    scene.DragOnto(T::Tier00_T02_Earth, T::Tier01_T03_Land);
    scene.H().Wait(1.2);
    shot("new_recipe");
    scene.ConfirmPopups();
    scene.Game().ClearAllElementClone();
    scene.H().Wait(1.5);

    // The longest names: in the menu (the whole catalogue in it) and on the bench.
    for (const auto& [type, data] : scene.Catalogue().Datas) scene.Game().AddElementInMenu(type);
    scene.H().Frames(2);
    const T longest[] = {T::Tier05_T26_PrimodialSoup, T::Tier04_T18_MountainRange, T::Tier05_T38_SwimmingPool,
                         T::Tier05_T36_SpaceStation, T::Tier04_T01_Atmosphere, T::Tier02_T03_Earthquake};
    const engine::Vec2 spots[] = {{200, 1500}, {480, 1500}, {760, 1500}, {200, 1250}, {480, 1250}, {760, 1250}};
    for (std::size_t i = 0; i < std::size(longest); ++i) scene.DragOut(longest[i], spots[i]);
    scene.H().Wait(0.6);
    scene.ShowSlot(T::Tier05_T26_PrimodialSoup);
    shot("long_names");
    return shot.Failures();
}

// With the medium rectangle filling its place under modal popups: the hint and information popups
// above it, the added-to-menu toast over the information popup, and the settings popup.
int WithMrec(const std::string& folder, int width, int height) {
    alchemy_test::AlchemyScene::Options options;
    options.screen = true;
    options.width = width;
    options.height = height;
    alchemy_test::AlchemyScene scene(options);
    // Past the start (whose app-open ad would hold the scene), every ad fills: the medium
    // rectangle is loaded again for the popups.
    scene.Game2().Vendors().Mediation().SetFillRate(1);
    if (AdsManager::Instance) AdsManager::Instance->LoadMREC();
    scene.H().Wait(1);
    Shots shot(scene, folder);
    // Any full-screen ad a button brings is closed the way a player closes it.
    auto closeAds = [&scene] {
        for (int i = 0; i < 3; ++i) {
            scene.H().Wait(3.5);
            bool closed = false;
            for (const char* close : {"AdOverlays/FullScreenAd/Close", "BtnCloseMrecFake"}) {
                engine::GameObject* button = scene.H().Find(close);
                if (!closed && button && button->ActiveInHierarchy()) closed = scene.H().Tap(close);
            }
            if (!closed) break;
        }
        scene.H().Wait(0.5);
    };
    using T = TypeElement;
    scene.MergeFromMenu(T::Tier00_T01_Air, T::Tier00_T02_Earth);
    scene.MergeFromMenu(T::Tier00_T02_Earth, T::Tier00_T02_Earth);
    scene.MergeFromMenu(T::Tier01_T03_Land, T::Tier01_T03_Land);
    closeAds();
    // The popups are opened as their buttons open them once an interstitial has come and gone.
    if (Little::PopupHint* hint = scene.Game().popupHint.Get()) {
        Little::OpenPopup(hint->Owner());
        hint->ActiionButtonHint();
    }
    scene.H().Wait(0.8);
    shot("hint_mrec");
    scene.H().Tap("AlchemyCanvas/PopupHint/Card/Okay");
    scene.H().Wait(0.5);
    scene.Game().Owner().SetActive(false);
    scene.Game().panelHomeController->ShowPanel();
    scene.H().Wait(0.5);
    scene.H().Tap("AlchemyCanvas/Game/PanelHome/AllPage/Grid/Continent/Back");
    scene.H().Wait(0.8);
    shot("information_mrec");
    scene.H().Tap("AlchemyCanvas/PopupInfomationElement/Card/RemoveFromMenu");
    scene.H().Wait(0.3);
    scene.H().Tap("AlchemyCanvas/PopupInfomationElement/Card/AddToMenu");
    scene.H().Wait(0.3);
    shot("toast_information");
    // The settings over the information popup (the settings take the medium rectangle away).
    scene.Game().panelHomeController->OnClickBtnSetting();
    scene.H().Wait(0.6);
    shot("settings_mrec");
    return shot.Failures();
}

// A player half through the catalogue: the library's search, filters and sort, what is left in
// the information popup, the tree page, the finished dots in the menu and a tried pair's mark.
int Library(const std::string& folder, int width, int height) {
    test_support::TempDir dir("screens-library");
    const Little::ElementDataAll catalogue = Little::LoadShippedElementDataAll();
    alchemy_test::StoreSeededPlayer(dir / "data", alchemy_test::SeededPlayer(catalogue, 80), true);
    alchemy_test::AlchemyScene::Options options = alchemy_test::AlchemyScene::OnFolder(dir / "data");
    options.screen = true;
    options.width = width;
    options.height = height;
    options.pressPlay = false;
    alchemy_test::AlchemyScene scene(options);
    Shots shot(scene, folder);
    const std::string panel = "AlchemyCanvas/Game/PanelHome/";
    shot("library_browse");
    scene.H().Auto().Type(panel + "Search", "so");
    shot("library_search");
    scene.H().Tap(panel + "Search/Clear");
    scene.H().Tap(panel + "FilterFinished");
    shot("library_finished");
    scene.H().Tap(panel + "FilterAll");
    scene.H().Tap(panel + "Sort");
    shot("library_sorted");
    scene.H().Tap(panel + "Sort");
    // The information popup of the deepest element found, then its tree.
    TypeElement deepest = TypeElement::None;
    int rows = 0;
    for (const auto& [type, value] : scene.Datas().dataUser.AllElements) {
        const int r = Little::BuildElementTree(scene.Catalogue(), scene.Datas().dataUser, type).rows;
        if (r > rows) {
            rows = r;
            deepest = type;
        }
    }
    const std::string name = scene.Catalogue().Datas.Find(deepest)->name;
    scene.H().Tap(panel + "Search/Clear");
    scene.H().Auto().Type(panel + "Search", name);
    scene.H().Frames(2);
    scene.H().Tap(panel + "AllPage/Grid/" + name + "/Back");
    scene.H().Wait(0.5);
    shot("information_left");
    scene.H().Tap("AlchemyCanvas/PopupInfomationElement/Card/TreeButton");
    shot("tree");
    if (auto* view = scene.H().Find("AlchemyCanvas/PopupInfomationElement/Card/Tree/View")) {
        view->GetComponent<engine::ScrollRect>()->SetNormalizedPosition({0, 0});
    }
    shot("tree_scrolled");
    scene.H().Tap("AlchemyCanvas/PopupInfomationElement/Card/Close");
    scene.H().Wait(0.5);
    scene.H().Tap(panel + "Search/Clear");
    scene.H().Tap(panel + "Play");
    scene.H().Wait(0.5);
    // The menu's pages, with a finished dot on each element that has nothing left.
    if (auto* snap = scene.Game().ScrollSnap()) {
        snap->GoToPage(1, false);
        shot("menu_finished");
        snap->GoToPage(0, false);
        scene.H().Frames(2);
    }
    // A refused pair (Earth onto Air makes Dust, found already), then Earth held over Air again.
    scene.DragOut(TypeElement::Tier00_T01_Air, alchemy_test::kBenchLeft);
    scene.DragOnto(TypeElement::Tier00_T02_Earth, TypeElement::Tier00_T01_Air);
    scene.H().Wait(1.2);
    scene.ShowSlot(TypeElement::Tier00_T02_Earth);
    engine::UiSystem& ui = scene.H().Ui();
    if (auto from = scene.H().Auto().ScreenPointOf(scene.SlotElement(TypeElement::Tier00_T02_Earth))) {
        const engine::Vec2 to = ui.CanvasToScreen({alchemy_test::kBenchLeft.x + 40, alchemy_test::kBenchLeft.y - 30});
        ui.QueuePointerDown(*from, engine::PointerSource::Touch);
        scene.H().Frames(1);
        for (int step = 1; step <= 10; ++step) {
            ui.QueuePointerMove(*from + (to - *from) * (static_cast<float>(step) / 10), engine::PointerSource::Touch);
            scene.H().Frames(1);
        }
        shot("tried_mark");
        ui.QueuePointerUp(ui.CanvasToScreen({540, 1050}), engine::PointerSource::Touch);
        scene.H().Frames(2);
    }
    return shot.Failures();
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder = "/tmp";
    int width = 540, height = 960;
    std::string part = "all";
    engine::OptionParser parser;
    parser.Positional("FOLDER", "where the screenshots go (default /tmp)", [&folder](std::string_view value) {
        folder = std::string(value);
        return true;
    });
    parser.Positional(
        "WxH", "their size in pixels, each side up to 4096 (default 540x960)",
        [&](std::string_view value) { return engine::ParseSize(value, width, height, 1, 4096); });
    parser.Positional("PART",
                      "play, tutorial, crowd, mrec (the medium rectangle under the popups), library or all (the default)",
                      [&part](std::string_view value) {
                          part = std::string(value);
                          return part == "all" || part == "play" || part == "tutorial" || part == "crowd" ||
                                 part == "mrec" || part == "library";
                      });
    parser.AddHelp();
    if (const std::optional<int> exit_code = parser.ParseCommandLine(
            argc, argv, "alchemy_screens",
            "  Plays the Alchemy screens headless and writes a screenshot of each into FOLDER."))
        return *exit_code;
    int failures = 0;
    if (part == "all" || part == "play") failures += Play(folder, width, height);
    if (part == "all" || part == "tutorial") failures += Tutorial(folder, width, height);
    if (part == "all" || part == "crowd") failures += Crowd(folder, width, height);
    if (part == "all" || part == "mrec") failures += WithMrec(folder, width, height);
    if (part == "all" || part == "library") failures += Library(folder, width, height);
    return failures == 0 ? 0 : 1;
}
