#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "emoji/TypeEmoji.h"
#include "server/picture_server.h"
#include "tests/support/game_harness.h"

namespace services {
class SaveStore;
}

namespace Emoji {
class Element;
class GameController;
class PrefabDatas;
}  // namespace Emoji

namespace test_support {
class TempDir;
}

namespace emoji_test {

struct EmojiGameOptions {
    bool screen = false;
    int width = 540;
    int height = 960;
    // A returning player (a tutorial done) unless false.
    bool tutorialDone = true;
    // Runs on the store before the game starts, after the tutorial flag.
    std::function<void(services::SaveStore&)> before_start;
    std::filesystem::path data_dir;
    // Start as the app does (the loading bar decides where to go) instead of opening the Emoji
    // scene at once.
    bool throughLoading = false;
    // Adjusts the run's service options (the stand-in ad networks, say) after the picture server's.
    std::function<void(ServiceOptions&)> configure;
};

// The real game on a temp data dir with the picture server in process on 127.0.0.1, opened
// straight into the Emoji scene.
class EmojiGame {
  public:
    explicit EmojiGame(EmojiGameOptions options = {});
    ~EmojiGame();

    test_support::GameHarness& Game() { return *game_; }
    services::PictureServer& Server() { return *server_; }
    // Where the gallery saves this run's pictures.
    const std::filesystem::path& PicturesDir() const;
    Emoji::GameController& Controller();
    Emoji::PrefabDatas& Datas();

    // The menu slot's path of a base emoji, its current piece, and a workspace piece.
    static std::string SlotPath(Emoji::TypeEmoji emoji);
    Emoji::Element* MenuPiece(Emoji::TypeEmoji emoji);
    // Drags the emoji's menu piece onto the workspace at a canvas point (top-left, y down).
    Emoji::Element* PlaceOnWorkspace(Emoji::TypeEmoji emoji, float x, float y);
    // Drags a workspace piece to a canvas point (top-left, y down).
    void MoveTo(Emoji::Element& piece, float x, float y);
    // Drags one workspace piece onto another.
    void DropOnto(Emoji::Element& dragged, Emoji::Element& target);
    // Steps frames no faster than about one per 2 ms of real time until `done` holds.
    bool RunPaced(const std::function<bool()>& done, double seconds);
    // Waits until no merge waits for its picture.
    bool WaitForMerges(double seconds = 15);
    // Places both and merges target + dragged, then closes the new-emoji popup with OK and waits for
    // the icon to land. False when the merge did not make an emoji.
    bool MakeEmoji(Emoji::TypeEmoji target, Emoji::TypeEmoji dragged);
    // Shows page `index` of the menu and waits for the snap.
    void GoToPage(int index);

    // A listed pair whose members sit on the always-shown pages, and one more for each call.
    std::pair<Emoji::TypeEmoji, Emoji::TypeEmoji> NextListedPair();

  private:
    std::unique_ptr<test_support::TempDir> pictures_;
    std::unique_ptr<services::PictureServer> server_;
    std::unique_ptr<test_support::GameHarness> game_;
    std::set<std::pair<Emoji::TypeEmoji, Emoji::TypeEmoji>> handedOut_;
};

}  // namespace emoji_test
