#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "alchemy/ElementDataAll.h"
#include "alchemy/TypeElement.h"
#include "platform/engine/math.h"
#include "platform/services/save_store.h"
#include "tests/support/game_harness.h"
#include "tests/support/temp_dir.h"

namespace Little {
class Element;
class GameController;
class PrefabDatas;
}  // namespace Little

namespace alchemy_test {

// The whole game, headless, on a real data folder, opened at the Alchemy scene as a player gets
// there (from the home screen, or after the Emoji tutorial for a new player). Restart quits the
// game and starts it again on the same folder, as leaving and coming back does.
class AlchemyScene {
  public:
    struct Options {
        bool tutorialDone = true;
        // The show-ads flag: with it off the hint never waits.
        bool showAds = false;
        // A returning player opens on the library: press its play button.
        bool pressPlay = true;
        // A first opening shows the intro story: skip it (else it runs its course).
        bool skipIntro = true;
        // Off: the scene is left as it opens (intro or cover up), for whoever drives it next.
        bool settle = true;
        bool screen = false;
        int width = 540;
        int height = 960;
        // The player's data folder; empty: one of the scene's own, removed with it.
        std::filesystem::path dataDir;
        // Adjusts the run's services (the stand-in vendors: consent region, ad fill) before they start.
        std::function<void(ServiceOptions&)> configure;
    };
    // A player who has done a tutorial, on a folder of the scene's own.
    static Options Returning() { return Options{}; }
    static Options NewPlayer() {
        Options options;
        options.tutorialDone = false;
        return options;
    }
    static Options OnFolder(std::filesystem::path folder) {
        Options options;
        options.dataDir = std::move(folder);
        return options;
    }
    AlchemyScene() : AlchemyScene(Options{}) {}
    explicit AlchemyScene(Options options);
    ~AlchemyScene();

    engine::Harness& H() { return game_->Engine(); }
    test_support::GameHarness& Game2() { return *game_; }
    services::SaveStore& Store() { return game_->Store(); }
    Little::GameController& Game() const;
    Little::PrefabDatas& Datas() const;
    const Little::ElementDataAll& Catalogue() const;

    // Closes the scene and loads it again (the store and its file stay).
    void Restart();
    // The app goes to the background and back.
    void Pause();

    // Paths of things the player touches.
    std::string SlotElement(Little::TypeElement type) const;
    std::string WorkspaceElement(Little::TypeElement type, int index = 0) const;
    // Drags the element resting in the menu slot of `type` onto the workspace at a canvas point, and
    // waits the moment it takes to slide to a free place when let go on others.
    bool DragOut(Little::TypeElement type, engine::Vec2 canvas_point);
    // Drags the menu element of `type` onto the workspace element of `target`.
    bool DragOnto(Little::TypeElement type, Little::TypeElement target);
    // Pages the menu so the slot of `type` is in view.
    void ShowSlot(Little::TypeElement type);
    // Taps OK on the new-element popup (and Continue on a level popup that follows), then waits
    // for the flights and popups to settle.
    void ConfirmPopups();
    // Makes one merge from the menu: first dragged onto the workspace, second onto it; then
    // confirms the popups and clears the result away by dropping it onto the menu.
    bool MergeFromMenu(Little::TypeElement first, Little::TypeElement second);

    int WorkspaceCount() const;
    // What keeps the player from seeing every workspace element whole: each pair where one
    // element's icon or name (as drawn) lies over the other's, and each element reaching past the
    // workspace. Empty when all is in view.
    std::vector<std::string> HiddenElements() const;
    // Each pair of workspace elements whose touch squares, as they lie on screen, overlap: where a
    // press could take either. Empty when every press finds one element only.
    std::vector<std::string> SharedTouches() const;
    // What the last opening showed: the intro (and for how long), and how long the loading cover stayed.
    bool SawIntro() const { return saw_intro_; }
    double IntroSeconds() const { return intro_seconds_; }
    double CoverSeconds() const { return cover_seconds_; }
    bool IsOpen(const std::string& popup) const;
    std::string Text(const std::string& path) const;

  private:
    void Open();
    Options options_;
    test_support::TempDir dir_{"alchemy"};
    std::unique_ptr<test_support::GameHarness> game_;
    bool first_ = true;
    bool saw_intro_ = false;
    double intro_seconds_ = 0;
    double cover_seconds_ = 0;
};

inline constexpr engine::Vec2 kBenchLeft{330, 1300};
inline constexpr engine::Vec2 kBenchRight{750, 1300};

}  // namespace alchemy_test
