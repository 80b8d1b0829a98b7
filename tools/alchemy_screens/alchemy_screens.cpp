// alchemy_screens OUT_DIR [WIDTHxHEIGHT]: plays a short Alchemy session headless and writes
// OUT_DIR/alchemy_<moment>.png at each moment worth looking at.
#include <cstdio>
#include <optional>
#include <string>

#include "alchemy/GameController.h"
#include "alchemy/PanelHomeController.h"
#include "alchemy/PrefabDatas.h"
#include "alchemy/Tutorial.h"
#include "platform/engine/game_object.h"
#include "platform/engine/option_parser.h"
#include "platform/engine/ui/scroll_rect.h"
#include "platform/engine/ui/scroll_snap.h"
#include "tests/alchemy/alchemy_fixture.h"

namespace {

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
    int failures = 0;
    auto shot = [&](const std::string& name) {
        scene.H().Frames(2);
        const std::string path = folder + "/alchemy_" + name + ".png";
        const bool ok = scene.H().Screenshot(path);
        std::printf("%s: %s\n", path.c_str(), ok ? "written" : "FAILED");
        failures += ok ? 0 : 1;
    };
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
    scene.H().Wait(1.0);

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
    return failures;
}

// A new player's first visit: the intro, then the tutorial's steps.
int Tutorial(const std::string& folder, int width, int height) {
    alchemy_test::AlchemyScene::Options options = alchemy_test::AlchemyScene::NewPlayer();
    options.screen = true;
    options.width = width;
    options.height = height;
    // Opened as it comes: the intro first, then the cover lifts onto the tutorial.
    options.settle = false;
    int failures = 0;
    auto shotOf = [&](alchemy_test::AlchemyScene& scene, const std::string& name) {
        scene.H().Frames(2);
        const std::string path = folder + "/alchemy_" + name + ".png";
        const bool ok = scene.H().Screenshot(path);
        std::printf("%s: %s\n", path.c_str(), ok ? "written" : "FAILED");
        failures += ok ? 0 : 1;
    };
    alchemy_test::AlchemyScene scene(options);
    scene.H().Wait(2);
    shotOf(scene, "intro");
    scene.H().Tap("AlchemyCanvas/History/Skip");
    scene.H().Wait(Little::PanelLoading::kSeconds + 1.5);
    shotOf(scene, "tutorial_step1");
    scene.H().Tap("AlchemyCanvas/Game/GamePlay/Tutorial/God/Next");
    scene.H().Wait(1.5);
    shotOf(scene, "tutorial_step2");
    scene.DragOut(TypeElement::Tier00_T01_Air, {540, 1500});
    scene.H().Wait(1.2);
    shotOf(scene, "tutorial_step3");
    scene.DragOnto(TypeElement::Tier00_T02_Earth, TypeElement::Tier00_T01_Air);
    scene.ConfirmPopups();
    scene.H().Wait(1.2);
    shotOf(scene, "tutorial_step5");
    return failures;
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder = "/tmp";
    int width = 540, height = 960;
    engine::OptionParser parser;
    parser.Positional("FOLDER", "where the screenshots go (default /tmp)", [&folder](std::string_view value) {
        folder = std::string(value);
        return true;
    });
    parser.Positional(
        "WxH", "their size in pixels, each side up to 4096 (default 540x960)",
        [&](std::string_view value) { return engine::ParseSize(value, width, height, 1, 4096); });
    parser.AddHelp();
    if (const std::optional<int> exit_code = parser.ParseCommandLine(
            argc, argv, "alchemy_screens",
            "  Plays the Alchemy screens headless and writes a screenshot of each into FOLDER."))
        return *exit_code;
    int failures = Play(folder, width, height);
    failures += Tutorial(folder, width, height);
    return failures == 0 ? 0 : 1;
}
