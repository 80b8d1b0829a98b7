/*
 * Starts a whole game against an in-process picture server and plays it through simulated drags
 * and button presses. The constructor brings up the server, passes its address to the game and
 * returns once the menu has slots. Placing, moving and dropping turn canvas points or pieces into
 * screen drags, and MakeEmoji chains them into a complete merge with its download and popup.
 * Controller and Datas reach the game through its singletons, so they are usable only while the
 * game runs.
 */
#include "tests/emoji/emoji_game.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "content/content_dir.h"
#include "emoji/Element.h"
#include "emoji/ElementHolder.h"
#include "emoji/GameController.h"
#include "emoji/PopupNewElement.h"
#include "emoji/PrefabDatas.h"
#include "emoji/SuccessfulMergeElement.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/scroll_snap.h"
#include "platform/engine/ui/ui_system.h"
#include "platform/engine/world.h"
#include "platform/services/save_store.h"
#include "shell/KeyES3Manager.h"
#include "shell/SceneIndex.h"
#include "tests/support/temp_dir.h"

namespace emoji_test {

using Emoji::Element;
using Emoji::TypeEmoji;

namespace {

// Port 0 lets the system pick a free port, so runs side by side do not clash. The real address is
// known only after Start.
services::PictureServerOptions ServerOptions() {
    services::PictureServerOptions options;
    options.port = 0;
    options.pairs_file = content::ContentPath("emoji/pair_data.json");
    return options;
}

}  // namespace

// Failures are recorded with ADD_FAILURE because the fatal ASSERT macros cannot be used in a
// constructor. Building goes on after one, so the first message reported is the one to read.
EmojiGame::EmojiGame(EmojiGameOptions options) {
    server_ = std::make_unique<services::PictureServer>(ServerOptions());
    if (!server_->Start()) ADD_FAILURE() << "the picture server did not start";
    test_support::GameHarnessOptions game;
    game.screen = options.screen;
    game.width = options.width;
    game.height = options.height;
    game.data_dir = options.data_dir;
    const std::string root = server_->RootUrl();
    pictures_ = std::make_unique<test_support::TempDir>();
    const std::filesystem::path pictures = pictures_->path();
    // Root and directory are captured by value, so the callback does not depend on this
    // constructor's locals. The caller's configure runs last and can override both.
    game.configure = [root, pictures, configure = options.configure](ServiceOptions& service) {
        service.picture_root = root;
        service.pictures_dir = pictures;
        if (configure) configure(service);
    };
    const bool done = options.tutorialDone;
    auto before = options.before_start;
    // The tutorial flag is saved first, which lets the caller's hook overwrite it.
    game.before_start = [done, before](services::SaveStore& store) {
        if (done) store.SaveBool(KeyES3Manager::KeyTuT, true);
        if (before) before(store);
    };
    game_ = std::make_unique<test_support::GameHarness>(game);
    if (!options.throughLoading) game_->GetWorld().LoadSceneAsync(kEmojiSceneIndex);
    if (!game_->WaitForScene(kEmojiSceneIndex, 15)) ADD_FAILURE() << "the Emoji scene did not load";
    // A loaded scene is not enough: the menu helpers look slots up in the controller, so wait
    // until it exists and has some.
    if (!game_->RunUntil([] { return Emoji::GameController::Instance && !Emoji::GameController::Instance->ListElementHolder.empty(); }, 5)) {
        ADD_FAILURE() << "the Emoji menu was not built";
    }
    game_->Wait(0.2);
}

// The game goes first, so it is gone before the server it downloads from stops. The pictures
// directory is the first member declared and therefore the last destroyed.
EmojiGame::~EmojiGame() {
    game_.reset();
    server_->Stop();
}

const std::filesystem::path& EmojiGame::PicturesDir() const {
    return pictures_->path();
}

Emoji::GameController& EmojiGame::Controller() {
    return *Emoji::GameController::Instance;
}

Emoji::PrefabDatas& EmojiGame::Datas() {
    return *Emoji::PrefabDatas::I();
}

std::string EmojiGame::SlotPath(TypeEmoji emoji) {
    const std::string name(Emoji::GetName(emoji));
    return name;
}

// Null when the emoji has no slot or its slot holds no piece at the moment.
Element* EmojiGame::MenuPiece(TypeEmoji emoji) {
    const auto found = Controller().DictElementHolder.find(emoji);
    if (found == Controller().DictElementHolder.end()) return nullptr;
    Emoji::ElementHolder* slot = found->second.Get();
    return slot ? slot->m_CurrentElement.Get() : nullptr;
}

// The piece is looked up before the drag because the slot refills once it leaves; asking MenuPiece
// afterwards would give the replacement. A null return means there was nothing to drag.
Element* EmojiGame::PlaceOnWorkspace(TypeEmoji emoji, float x, float y) {
    Element* piece = MenuPiece(emoji);
    if (!piece) return nullptr;
    engine::Automation& automation = game_->Auto();
    const engine::Vec2 from = automation.ScreenPointOf(piece->Owner());
    const engine::UiSystem* ui = engine::UiSystem::Current();
    // Callers count y down from the top, while the canvas counts it up from the bottom of its 1920
    // units: y = 330 becomes 1590.
    const engine::Vec2 to = ui->CanvasToScreen({x, 1920 - y});
    automation.DragBetween(from, to, 0.3);
    game_->Frames(2);
    return piece;
}

void EmojiGame::MoveTo(Element& piece, float x, float y) {
    engine::Automation& automation = game_->Auto();
    const engine::Vec2 to = engine::UiSystem::Current()->CanvasToScreen({x, 1920 - y});
    automation.DragBetween(automation.ScreenPointOf(piece.Owner()), to, 0.3);
    game_->Frames(2);
}

void EmojiGame::DropOnto(Element& dragged, Element& target) {
    engine::Automation& automation = game_->Auto();
    automation.DragBetween(automation.ScreenPointOf(dragged.Owner()), automation.ScreenPointOf(target.Owner()), 0.3);
    game_->Frames(2);
}

bool EmojiGame::RunPaced(const std::function<bool()>& done, double seconds) {
    // Downloads take real time on the server's thread: the frames must not outrun them, or the
    // game's ten-second patience would run out in a few milliseconds of the test.
    return game_->RunUntil(
        [&done] {
            if (done()) return true;
            // The condition is tested before the sleep, so a wait that is already satisfied costs
            // no delay.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            return false;
        },
        seconds);
}

bool EmojiGame::WaitForMerges(double seconds) {
    return RunPaced([this] { return Controller().MergesInFlight() == 0; }, seconds);
}

bool EmojiGame::MakeEmoji(TypeEmoji target, TypeEmoji dragged) {
    // Up in the workspace's top corners, clear of pieces a test keeps in the middle.
    Element* a = PlaceOnWorkspace(target, 200, 330);
    Element* b = PlaceOnWorkspace(dragged, 880, 330);
    if (!a || !b) {
        ADD_FAILURE() << "no menu piece to place";
        return false;
    }
    const std::size_t pieces = Controller().ListElement.size();
    // The number of made emojis before the drop is the yardstick: growth means the picture
    // arrived.
    const std::size_t before = Datas().dataUser.AllElementMerge.Size();
    DropOnto(*b, *a);
    // The drop has already run two frames, enough for a merge to register. Zero here means the
    // pieces did not combine, and waiting would only hide that behind a timeout.
    if (Controller().MergesInFlight() == 0) {
        ADD_FAILURE() << "the drop started no merge (" << pieces << " workspace pieces before)";
        return false;
    }
    Emoji::PopupNewElement* popup = Controller().popupNewElement.Get();
    // Ends on success or on the popup's failure, so a failed download does not use up the 15
    // seconds. The size check below tells the two apart.
    if (!RunPaced([&] { return Datas().dataUser.AllElementMerge.Size() > before || popup->IsFailed(); }, 15)) {
        ADD_FAILURE() << "no picture and no failure within 15 s";
        return false;
    }
    if (Datas().dataUser.AllElementMerge.Size() == before) {
        ADD_FAILURE() << "the picture did not come";
        return false;
    }
    game_->Frames(2);
    // The popup has to be closed before the icon travels on; the pause and the last wait then
    // cover its landing.
    popup->btnOkay.Get()->Press();
    game_->Wait(0.8);
    return WaitForMerges();
}

void EmojiGame::GoToPage(int index) {
    Controller().ToggleOnClick(index);
    game_->Wait(1.0);
}

// Returns an ordered pair, the first being the target for MakeEmoji. Each call also uses its pair
// up, whether or not the test goes on to merge it.
std::pair<TypeEmoji, TypeEmoji> EmojiGame::NextListedPair() {
    // Pairs of the first page, in catalogue order, that the pair data gives a picture and that were
    // not made yet.
    std::vector<TypeEmoji> page;
    for (const auto& [emoji, picture] : Datas().Catalogues.DataEmoji.Datas) page.push_back(emoji);
    for (std::size_t i = 0; i < page.size(); ++i) {
        for (std::size_t j = 0; j < page.size(); ++j) {
            if (i == j) continue;
            std::string url;
            if (!Controller().CanLoadEmojiTexture(page[i], page[j], url)) continue;
            if (Datas().CheckEmojisAlreadyExist(page[i], page[j])) continue;
            // Sorting the two makes (A, B) and (B, A) one key, so after (A, B) was handed out the
            // reverse is passed over even if it is listed too.
            const auto key = std::minmax(page[i], page[j]);
            if (!handedOut_.insert(key).second) continue;
            return {page[i], page[j]};
        }
    }
    ADD_FAILURE() << "no listed pair left on the first page";
    // Callers get a pair of none after the recorded failure, not an exception.
    return {TypeEmoji::none, TypeEmoji::none};
}

}  // namespace emoji_test
