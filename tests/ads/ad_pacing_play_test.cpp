// Twelve minutes of a returning player's normal play across both modes, scripted through the real
// game (taps and drags as pointer events, the picture server on 127.0.0.1, the stand-in networks
// filling every request, stepped clocks): made emojis and their popups, a level, a hint, the
// library with Save and Share, home, a spell in the background, Alchemy finds, its hint and library,
// and home again. It counts the full-screen ads the player meets under the remote configuration
// mixmerge-server serves by default, and under the built-in values it replaced, and reads what the
// terminal showed meanwhile.
#include <gtest/gtest.h>

#include "ads/AdOverlays.h"
#include "ads/AdsManager.h"
#include "alchemy/Element.h"
#include "alchemy/ElementHolder.h"
#include "alchemy/GameController.h"
#include "alchemy/PrefabDatas.h"
#include "analytics/RemoteConfigControl.h"
#include "content/content_dir.h"
#include "emoji/Element.h"
#include "emoji/ElementHolder.h"
#include "emoji/GameController.h"
#include "emoji/PanelLibrary.h"
#include "emoji/PrefabDatas.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/main_thread.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/scroll_snap.h"
#include "platform/engine/ui/ui_system.h"
#include "platform/engine/world.h"
#include "platform/services/reachability.h"
#include "platform/services/save_store.h"
#include "server/picture_server.h"
#include "shell/KeyES3Manager.h"
#include "shell/SceneIndex.h"
#include "tests/support/game_harness.h"
#include "tests/support/temp_dir.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using test_support::GameHarness;

constexpr double kFrame = 1.0 / 30;
constexpr double kPlaySeconds = 12 * 60;

// The values the remote configuration had before an operator set them: the built-in defaults.
constexpr const char* kBuiltInPacing = R"({
  "inter_ad_capping_time": 15, "open_ad_capping_time": 30, "ads_inters_loop": 30,
  "time_pause_to_show_AOA": 15, "time_refresh_banner": 30, "time_auto_close_collap_banner": 6
})";

struct PlayResult {
    int full_screen = 0;          // counted after the start-up
    std::vector<std::string> kinds;  // what each one was
    std::string terminal;         // what a normal run's terminal showed meanwhile
    std::size_t file_lines = 0;   // the lines of the data dir's log
    int ad_clicks = 0;            // taps that went to an ad
    double played = 0;            // game seconds counted
};

// Plays like a person: looks a few seconds between moves, closes an ad as soon as it can.
class Player {
  public:
    Player(GameHarness& game, std::shared_ptr<std::chrono::system_clock::time_point> wall)
        : game_(game), wall_(std::move(wall)) {}

    bool counting = false;
    int full_screen = 0;
    std::vector<std::string> kinds;

    void Frame(double seconds = kFrame) {
        game_.Step(seconds);
        *wall_ += std::chrono::microseconds(static_cast<long long>(seconds * 1e6));
        Watch();
    }
    void Think(double seconds) {
        for (double t = 0; t < seconds; t += kFrame) Frame();
    }
    // What is waited for (a picture) comes from the server's thread: the world stands still until
    // its answer is on the main thread's queue, then frames go on to `done`. So a slow machine (a
    // sanitizer build) plays the same twelve minutes of game time as a fast one.
    bool UntilAnswered(const std::function<bool()>& done, double real_seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int>(real_seconds * 1000));
        while (!done() && engine::MainThreadQueue::Default().Pending() == 0) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        for (int frame = 0; !done(); ++frame) {
            if (std::chrono::steady_clock::now() > until) return false;
            // Something else answered first: the picture may still be on its way.
            if (frame > 30) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Frame();
        }
        return true;
    }
    bool Until(const std::function<bool()>& done, double seconds) {
        for (double t = 0; t < seconds; t += kFrame) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    bool Active(const std::string& path) {
        engine::GameObject* object = game_.Find(path);
        return object && object->ActiveInHierarchy();
    }
    // Active, for a button interactable, and not covered (by an ad, say): what a player sees as
    // ready to take a tap. A player waits for an ad over it to go rather than tap the ad.
    bool Ready(const std::string& path) {
        engine::GameObject* object = game_.Find(path);
        return object && Ready(*object);
    }
    bool Ready(engine::GameObject& target) {
        engine::GameObject* object = &target;
        if (!object->ActiveInHierarchy()) return false;
        const engine::Button* button = object->GetComponent<engine::Button>();
        if (button && !button->IsInteractable()) return false;
        engine::GameObject* hit = engine::UiSystem::Current()->Raycast(game_.Auto().ScreenPointOf(*object));
        for (engine::GameObject* up = hit; up; up = up->Parent()) {
            if (up == object) return true;
        }
        for (engine::GameObject* up = object; up; up = up->Parent()) {
            if (up == hit) return true;
        }
        return false;
    }
    bool TapWhenUp(const std::string& path, double seconds = 12) {
        if (!Until([&] { return Ready(path); }, seconds)) return false;
        Think(0.4);
        return game_.Tap(path);
    }
    // Waits, as a player does, until no full-screen ad is up.
    bool NoAdUp(double seconds = 20) {
        return Until([] {
            engine::GameObject* fake = AdsManager::Instance ? AdsManager::Instance->_panelIntersFake.Get() : nullptr;
            return !AdOverlays::Default().FullScreenShowing() && !(fake && fake->ActiveInHierarchy());
        }, seconds);
    }
    void Background(double seconds) {
        game_.GetWorld().SendApplicationPause(true);
        *wall_ += std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
        game_.Step(kFrame);
        game_.GetWorld().SendApplicationPause(false);
        Frame();
    }

  private:
    void Watch() {
        AdOverlays& overlays = AdOverlays::Default();
        const bool network_ad = overlays.FullScreenShowing();
        engine::GameObject* fake = AdsManager::Instance ? AdsManager::Instance->_panelIntersFake.Get() : nullptr;
        const bool fake_up = fake && fake->ActiveInHierarchy();
        if (network_ad && !ad_up_) Saw(overlays.Root() && overlays.Root()->Find("FullScreenAd/Caption")
                                          ? *game_.TextOf("AdOverlays/FullScreenAd/Caption")
                                          : "full-screen ad");
        if (fake_up && !fake_up_) Saw("fake interstitial");
        ad_up_ = network_ad;
        fake_up_ = fake_up;
        if (network_ad && Active("AdOverlays/FullScreenAd/Close")) {
            if ((close_wait_ += kFrame) > 0.5) {
                close_wait_ = 0;
                game_.Tap("AdOverlays/FullScreenAd/Close");
            }
        } else if (fake_up) {
            engine::GameObject* close = AdsManager::Instance->_btnCloseMrecFake.Get();
            if (close && close->ActiveInHierarchy()) {
                AdsManager::Instance->CloseIntersFake_OnClick();
            }
        }
    }
    void Saw(const std::string& what) {
        if (!counting) return;
        ++full_screen;
        kinds.push_back(what);
    }

    GameHarness& game_;
    std::shared_ptr<std::chrono::system_clock::time_point> wall_;
    bool ad_up_ = false;
    bool fake_up_ = false;
    double close_wait_ = 0;
};

// ---- the Emoji mode ----

std::optional<std::pair<Emoji::TypeEmoji, Emoji::TypeEmoji>> NextEmojiPair(std::set<std::pair<int, int>>& tried) {
    Emoji::GameController* game = Emoji::GameController::Instance;
    Emoji::PrefabDatas* datas = Emoji::PrefabDatas::I();
    if (!game || !datas) return std::nullopt;
    std::vector<Emoji::TypeEmoji> page;
    for (const auto& [emoji, picture] : datas->Catalogues.DataEmoji.Datas) page.push_back(emoji);
    for (std::size_t i = 0; i < page.size(); ++i) {
        for (std::size_t j = i + 1; j < page.size(); ++j) {
            std::string url;
            if (!game->CanLoadEmojiTexture(page[i], page[j], url) || datas->CheckEmojisAlreadyExist(page[i], page[j]))
                continue;
            if (!tried.insert({static_cast<int>(page[i]), static_cast<int>(page[j])}).second) continue;
            return std::make_pair(page[i], page[j]);
        }
    }
    return std::nullopt;
}

Emoji::Element* EmojiMenuPiece(Emoji::TypeEmoji emoji) {
    Emoji::GameController* game = Emoji::GameController::Instance;
    const auto found = game->DictElementHolder.find(emoji);
    if (found == game->DictElementHolder.end()) return nullptr;
    Emoji::ElementHolder* slot = found->second.Get();
    return slot ? slot->m_CurrentElement.Get() : nullptr;
}

void DragTo(GameHarness& game, engine::GameObject& piece, float x, float y) {

    const engine::Vec2 to = engine::UiSystem::Current()->CanvasToScreen({x, 1920 - y});
    game.Auto().DragBetween(game.Auto().ScreenPointOf(piece), to, 0.3);
    game.Frames(2);
}

// The popups a made emoji or a level may bring, answered as a player does: OK, Continue, and the
// new-category offer closed.
void SettleEmojiPopups(Player& player) {
    for (int round = 0; round < 3; ++round) {
        player.Think(1.2);
        if (player.Active("PopoupCompleted/Card/BtnContinue")) player.TapWhenUp("PopoupCompleted/Card/BtnContinue");
        player.Think(1.5);
        if (player.Active("PopupNewCatergory/Card/Close")) player.TapWhenUp("PopupNewCatergory/Card/Close");
    }
}

bool MakeEmoji(GameHarness& game, Player& player, std::set<std::pair<int, int>>& tried) {
    Emoji::GameController* controller = Emoji::GameController::Instance;
    player.NoAdUp();
    controller->ToggleOnClick(0);
    player.Think(0.8);
    const auto pair = NextEmojiPair(tried);
    if (!pair) return false;
    // A banner open over the menu: the player waits for it to fold.
    Emoji::Element* a = EmojiMenuPiece(pair->first);
    if (!a || !player.Until([&] { return player.Ready(a->Owner()); }, 12)) return false;
    DragTo(game, a->Owner(), 220, 360);
    Emoji::Element* b = EmojiMenuPiece(pair->second);
    if (!b || !player.Until([&] { return player.Ready(b->Owner()); }, 12)) return false;
    DragTo(game, b->Owner(), 860, 360);
    game.Auto().DragBetween(game.Auto().ScreenPointOf(b->Owner()), game.Auto().ScreenPointOf(a->Owner()), 0.3);
    game.Frames(2);
    // The picture comes from the server's thread: frames wait for it in real time.
    Emoji::PrefabDatas* datas = Emoji::PrefabDatas::I();
    const std::size_t made = datas->dataUser.AllElementMerge.Size();
    player.Think(1.5);  // the merge's burst and its half second, then the picture is asked for
    if (!player.UntilAnswered([&] { return datas->dataUser.AllElementMerge.Size() > made; }, 15)) return false;
    if (!player.Until([&] { return player.Ready("PopupNewElement/Card/BtnOkay"); }, 5)) return false;
    player.Think(2);  // a look at the new emoji
    player.TapWhenUp("PopupNewElement/Card/BtnOkay");
    player.Until([&] { return controller->MergesInFlight() == 0; }, 5);
    SettleEmojiPopups(player);
    return true;
}

void PlayEmoji(GameHarness& game, Player& player, std::set<std::pair<int, int>>& tried, int emojis, bool extras,
               double until) {
    // The card's name: its upper half, clear of the collapsible banner's fold tab when it is open.
    ASSERT_TRUE(player.TapWhenUp("HomeCanvas/HomeScreen/EmojiCard/Name", 10));
    ASSERT_TRUE(player.Until([&] { return game.ActiveScene() == kEmojiSceneIndex && Emoji::GameController::Instance &&
                                          !Emoji::GameController::Instance->ListElementHolder.empty(); },
                             15));
    player.Think(3);
    for (int i = 0; i < emojis || (until > 0 && game.Elapsed() < until); ++i) {
        player.Think(10);
        if (!MakeEmoji(game, player, tried)) break;
        if (extras && i == 3) {
            // Stuck for a moment: a hint.
            player.Think(6);
            if (player.Active("BtnHintOff")) {
                player.TapWhenUp("BtnHintOff");
                player.Think(2);
                if (player.Active("PopupHint/Card/BtnShowHint")) player.TapWhenUp("PopupHint/Card/BtnShowHint");
                // The hint shows once its ad has been closed.
                player.TapWhenUp("PopupHint/Card/BtnOkay", 20);
            }
        }
    }
    if (extras) {
        // The library: a made emoji saved and shared, then back to play.
        player.Think(5);
        ASSERT_TRUE(player.TapWhenUp("BtnMenu"));
        // It opens once an ad it brings has been closed.
        ASSERT_TRUE(player.Until([&] { return player.Active("EmojiCanvas/LibraryLayer/PanelLibrary"); }, 15));
        player.Think(3);
        Emoji::PanelLibrary* library = Emoji::GameController::Instance->panelLibrary.Get();
        ASSERT_TRUE(library && library->ItemCount() > 0);
        ASSERT_TRUE(player.TapWhenUp("PanelLibrary/Scroll/Content/" + library->KeyAt(0)));
        player.Think(3);
        player.TapWhenUp("PopupInfomationElement/Card/Actions/BtnSave");
        player.Think(6);
        player.TapWhenUp("PopupInfomationElement/Card/Actions/BtnShare");
        player.Think(6);
        player.TapWhenUp("PopupInfomationElement/Card/Close");
        player.Think(3);
        player.TapWhenUp("PanelLibrary/BtnBack");
    }
    player.Think(6);
    ASSERT_TRUE(player.TapWhenUp("EmojiCanvas/Gameplay/TopBar/BtnHome"));
    ASSERT_TRUE(player.Until([&] { return player.Active("HomeCanvas/HomeScreen"); }, 20));
}

// ---- the Alchemy mode ----

std::optional<Little::Recipe> NextFind() {
    const Little::PrefabDatas* datas = Little::PrefabDatas::I();
    const auto& known = datas->dataUser.AllElements;
    for (const auto& [type, data] : datas->elementDataAll.Datas) {
        if (known.Contains(type)) continue;
        for (const Little::Recipe& recipe : data.recipes) {
            if (known.Contains(recipe.id1) && known.Contains(recipe.id2)) return recipe;
        }
    }
    return std::nullopt;
}

std::string AlchemySlot(Little::TypeElement type) {
    Little::GameController& game = *Little::GameController::Instance;
    const auto* holder = game.DictElementInMenu.Find(type);
    if (!holder || !*holder) return "(no slot)";
    Little::ElementHolder& slot = **holder;
    int page = 0;
    for (std::size_t i = 0; i < game.listContent.size(); ++i) {
        if (slot.Owner().Parent() == game.listContent[i].Get()) page = static_cast<int>(i);
    }
    if (game.ScrollSnap()->CurrentPage() != page) game.ScrollSnap()->GoToPage(page, false);
    return "AlchemyCanvas/Game/GamePlay/Menu/View/Content/Page[" + std::to_string(page) + "]/" + slot.Owner().Name() +
           "/" + slot.m_CurrentElement->Owner().Name();
}

bool AlchemyFind(GameHarness& game, Player& player) {
    const auto recipe = NextFind();
    if (!recipe) return false;
    Little::GameController& controller = *Little::GameController::Instance;
    player.NoAdUp();
    std::string first = AlchemySlot(recipe->id2);
    game.Frames(2);
    if (!game.Auto().DragToCanvasPoint(first, {330, 1300}, 0.3)) return false;
    player.Think(0.5);
    std::vector<Little::Element*> out = controller.ElementsOnWorkspace();
    if (out.empty()) return false;
    std::string second = AlchemySlot(recipe->id1);
    game.Frames(2);
    const auto from = game.Auto().ScreenPointOf(second);
    if (!from) return false;
    game.Auto().DragBetween(*from, game.Auto().ScreenPointOf(out.back()->Owner()), 0.3);
    player.Think(1.5);
    player.TapWhenUp("AlchemyCanvas/PopupNewElement/Card/Okay", 3);
    player.Think(1.2);
    if (player.Active("AlchemyCanvas/PopoupCompleted/Card/Continue"))
        player.TapWhenUp("AlchemyCanvas/PopoupCompleted/Card/Continue");
    player.Think(1);
    // The result goes back to the menu's keeping, as a player clears the bench.
    player.NoAdUp();
    std::vector<Little::Element*> left = controller.ElementsOnWorkspace();
    if (!left.empty() && !controller.ListElementHolder.empty()) {
        const auto to = game.Auto().ScreenPointOf(AlchemySlot(controller.ListElementHolder.front()->m_Data->TypeElement));
        if (to) game.Auto().DragBetween(game.Auto().ScreenPointOf(left.back()->Owner()), *to, 0.2);
    }
    return true;
}

void PlayAlchemy(GameHarness& game, Player& player, int finds) {
    ASSERT_TRUE(player.TapWhenUp("HomeCanvas/HomeScreen/AlchemyCard/Name", 10));
    ASSERT_TRUE(player.Until([&] { return game.ActiveScene() == kAlchemySceneIndex; }, 15));
    // The first visit tells a short story, which the player skips; then the loading cover and the
    // library a returning player lands in.
    player.Until([&] { return player.Ready("AlchemyCanvas/History/Skip") || player.Ready("AlchemyCanvas/Game/PanelHome/Play"); }, 15);
    if (player.Ready("AlchemyCanvas/History/Skip")) player.TapWhenUp("AlchemyCanvas/History/Skip");
    ASSERT_TRUE(player.TapWhenUp("AlchemyCanvas/Game/PanelHome/Play", 15));
    player.Think(2);
    for (int i = 0; i < finds; ++i) {
        player.Think(10);
        if (!AlchemyFind(game, player)) break;
        if (i == 2 && player.Active("AlchemyCanvas/Game/GamePlay/Hint/HintReady")) {
            player.Think(5);
            player.TapWhenUp("AlchemyCanvas/Game/GamePlay/Hint/HintReady");
            player.Think(2);
            if (player.Active("AlchemyCanvas/PopupHint/Card/ShowHint")) player.TapWhenUp("AlchemyCanvas/PopupHint/Card/ShowHint");
            player.TapWhenUp("AlchemyCanvas/PopupHint/Card/Okay", 20);
        }
    }
    // A look at the library and an element's information.
    player.Think(5);
    if (player.TapWhenUp("AlchemyCanvas/Game/GamePlay/Library")) {
        player.Until([&] { return player.Active("AlchemyCanvas/Game/PanelHome/AllPage"); }, 15);
        player.Think(3);
        if (player.TapWhenUp("AlchemyCanvas/Game/PanelHome/AllPage/Grid/Fire/Back")) {
            player.Think(4);
            player.TapWhenUp("AlchemyCanvas/PopupInfomationElement/Card/Close");
        }
        player.Think(2);
        player.TapWhenUp("AlchemyCanvas/Game/PanelHome/Play");
    }
    player.Think(6);
    ASSERT_TRUE(player.TapWhenUp("AlchemyCanvas/Game/GamePlay/TopBar/Home"));
    ASSERT_TRUE(player.Until([&] { return player.Active("HomeCanvas/HomeScreen"); }, 20));
}

// ---- the whole play ----

std::string ReadAll(std::FILE* file) {
    std::rewind(file);
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
    return text;
}

PlayResult Play(const std::string& config_document) {
    PlayResult result;
    test_support::TempDir dir("pacing");
    {
        std::ofstream(dir / "config.json") << config_document;
    }
    services::PictureServerOptions server_options;
    server_options.port = 0;
    server_options.pairs_file = content::ContentPath("emoji/pair_data.json");
    if (!config_document.empty()) server_options.config_file = dir / "config.json";
    services::PictureServer server(server_options);
    EXPECT_TRUE(server.Start());

    // What a normal run's terminal shows, beside the log file that keeps everything.
    std::FILE* terminal = std::tmpfile();
    engine::LogFile::Options log_options;
    log_options.file = dir / "data" / "mixmerge.log";
    log_options.terminal = terminal;
    // MIXMERGE_PACING_VERBOSE=1 shows every line of the play on stderr (to follow a failing script).
    log_options.verbose = std::getenv("MIXMERGE_PACING_VERBOSE") != nullptr;
    if (log_options.verbose) log_options.terminal = stderr;
    auto log = std::make_unique<engine::LogFile>(log_options);

    test_support::GameHarnessOptions options;
    options.data_dir = dir / "data";
    // With a screen the game has its textures (the library's pictures); frames are drawn only
    // when asked, so the run stays quick.
    options.screen = true;
    options.before_start = [](services::SaveStore& store) {
        // A returning player, past the first-launch tutorial; the rating prompt is answered.
        store.SaveBool(KeyES3Manager::KeyTuT, true);
        store.SaveBool("IS_SHOW_RATE", true);
    };
    const std::string root = server.RootUrl();
    const std::filesystem::path pictures = dir / "pictures";
    options.configure = [root, pictures](ServiceOptions& service) {
        service.picture_root = root;
        service.pictures_dir = pictures;
        service.vendors.config_url = root + "config";
        // Online, as `make play` is (the served switches turn the offline gate on); every address
        // of the run is on 127.0.0.1.
        service.network = services::NetworkReachability::ReachableViaLocalAreaNetwork;
        service.vendors.ads.load_latency = 0.5;
        service.vendors.ads.fill_rate = 1;
        service.vendors.ads.seed = 7;
        service.share_command = {"true", "{file}"};
    };
    {
        GameHarness game(options);
        auto wall = std::make_shared<std::chrono::system_clock::time_point>(std::chrono::system_clock::from_time_t(1'800'000'000));
        game.GetWorld().GetTime().SetWallClock([wall] { return *wall; });
        Player player(game, wall);
        std::set<std::pair<int, int>> tried;

        // The start: the loading bar and the start-up app-open ad (the launch's own, not counted),
        // then the home screen with the configuration fetched.
        EXPECT_TRUE(player.Until([&] { return player.Active("HomeCanvas/HomeScreen") && !AdOverlays::Default().FullScreenShowing(); }, 30));
        player.Think(3);
        player.counting = true;
        const double start = game.Elapsed();

        PlayEmoji(game, player, tried, 7, true, 0);
        player.Think(4);
        player.Background(60);  // a message to answer
        player.Think(4);
        PlayAlchemy(game, player, 7);
        // Emoji again for what is left of the twelve minutes.
        PlayEmoji(game, player, tried, 0, false, start + kPlaySeconds);
        result.played = game.Elapsed() - start;
        result.full_screen = player.full_screen;
        result.kinds = player.kinds;
    }
    log.reset();
    result.terminal = ReadAll(terminal);
    std::fclose(terminal);
    std::ifstream file(dir / "data" / "mixmerge.log");
    for (std::string line; std::getline(file, line);) {
        ++result.file_lines;
        if (line.find("was clicked") != std::string::npos || line.find("the player tapped") != std::string::npos)
            ++result.ad_clicks;
    }
    server.Stop();
    return result;
}

std::string Kinds(const PlayResult& result) {
    std::string text;
    for (const std::string& kind : result.kinds) text += kind + "; ";
    return text;
}

TEST(AdPacingPlay, TwelveMinutesOfPlayMeetAtMostSixFullScreenAdsUnderTheServedConfiguration) {
    const PlayResult served = Play(services::PictureServer::DefaultConfigDocument());
    const PlayResult built_in = Play(kBuiltInPacing);
    std::printf("full-screen ads in %.0f s of play: %d with the served configuration (%s), %d with the built-in values (%s)\n",
                served.played, served.full_screen, Kinds(served).c_str(), built_in.full_screen, Kinds(built_in).c_str());
    EXPECT_GE(served.played, kPlaySeconds);
    EXPECT_LE(served.full_screen, 6) << Kinds(served);
    EXPECT_EQ(served.ad_clicks, 0) << "no tap of the play went to an ad";
    EXPECT_EQ(built_in.ad_clicks, 0);
    EXPECT_GE(served.full_screen, 2) << "the play meets ads at all";
    EXPECT_GT(built_in.full_screen, 6) << "the script reaches the moments the built-in pacing fills with ads: "
                                       << Kinds(built_in);

    // The terminal stayed readable: the start and where things live, no error line; the file has it all.
    std::printf("terminal: %zu bytes; log file: %zu lines\n", served.terminal.size(), served.file_lines);
    EXPECT_EQ(served.terminal.find("[error]"), std::string::npos) << served.terminal;
    EXPECT_LT(std::count(served.terminal.begin(), served.terminal.end(), '\n'), 5) << served.terminal;
    EXPECT_GT(served.file_lines, 100u);
}

}  // namespace
