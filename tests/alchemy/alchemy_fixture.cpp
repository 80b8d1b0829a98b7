/*
 * Plays the game through its harness as a player would, so that tests can open the Alchemy scene,
 * make merges and check what lies on the bench. Opening builds the harness, picks the mode and
 * gets past the intro, cover and library; a restart drops that game and takes the same route on
 * the same folder. Gestures turn an element type into a scene path, page the menu to its slot,
 * then drag. The game's controller and data are looked up at each call, so they follow the running
 * game through a restart.
 */
#include "tests/alchemy/alchemy_fixture.h"

#include "alchemy/AlchemyScene.h"
#include "alchemy/Element.h"
#include "alchemy/ElementHolder.h"
#include "alchemy/GameController.h"
#include "alchemy/PrefabDatas.h"
#include "alchemy/WorkspacePlacement.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/scroll_snap.h"
#include "platform/engine/ui/text.h"
#include "shell/GameManager.h"
#include "shell/GameType.h"
#include "shell/KeyES3Manager.h"
#include "shell/SceneIndex.h"

namespace alchemy_test {

using Little::TypeElement;

AlchemyScene::AlchemyScene(Options options) : options_(options) {
    Open();
}

AlchemyScene::~AlchemyScene() {
    // The game ends here, while the temp folder is still there; dir_ is destroyed only after this
    // body.
    game_.reset();
}

void AlchemyScene::Open() {
    test_support::GameHarnessOptions harness;
    harness.screen = options_.screen;
    harness.width = options_.width;
    harness.height = options_.height;
    // The path comes out the same at each opening, which is how a restart finds the earlier save.
    harness.data_dir = options_.dataDir.empty() ? dir_.path() / "data" : options_.dataDir;
    harness.configure = options_.configure;
    // Copied before first_ is cleared below, so the callback holds this opening's value.
    const bool first = first_;
    const bool tutorialDone = options_.tutorialDone;
    const bool showAds = options_.showAds;
    harness.before_start = [first, tutorialDone, showAds](services::SaveStore& store) {
        // Seeds the flags on the first opening only. On a restart they would overwrite what the
        // game saved: a new player who had finished the tutorial would be sent back to it.
        if (!first) return;
        store.SaveBool(KeyES3Manager::KeyTuT, tutorialDone);
        store.SaveBool(KeyES3Manager::KeyShowAds, showAds);
        // The rating prompt is another screen's business; it stays out of these games.
        store.SaveBool("IS_SHOW_RATE", true);
    };
    first_ = false;
    game_ = std::make_unique<test_support::GameHarness>(harness);
    // A returning player reaches the home screen; a new one the Emoji tutorial. Either way the
    // Alchemy mode is chosen next.
    game_->RunUntil(
        [this] {
            engine::GameObject* home = game_->Find("HomeCanvas/HomeScreen");
            return (home && home->ActiveInHierarchy()) || game_->ActiveScene() == kEmojiSceneIndex;
        },
        20);
    GameManager::Instance->SelectMode(GameType::Little);
    game_->WaitForScene(kAlchemySceneIndex, 5);
    game_->Frames(3);
    // An unsettled opening ends here, so the intro and cover readings keep their earlier values.
    if (!options_.settle) return;
    // The first opening tells the story; the player skips it, or watches it to its end.
    const double opened = game_->Elapsed();
    saw_intro_ = false;
    if (engine::GameObject* intro = game_->Find("AlchemyCanvas/History"); intro && intro->ActiveInHierarchy()) {
        saw_intro_ = true;
        if (options_.skipIntro) {
            game_->Tap("AlchemyCanvas/History/Skip");
        } else {
            game_->RunUntil([intro] { return !intro->ActiveInHierarchy(); }, 25);
        }
    }
    // Skipped, this is just the time the tap took; with no intro it is zero.
    intro_seconds_ = game_->Elapsed() - opened;
    // Then the loading cover; a returning player lands in the library and presses play.
    const double covered = game_->Elapsed();
    game_->RunUntil(
        [this] {
            engine::GameObject* cover = game_->Find("AlchemyCanvas/Game/PanelLoading");
            // A cover that isn't found doesn't count as gone, so the wait then runs to its 10 s
            // limit.
            return cover && !cover->ActiveInHierarchy();
        },
        10);
    cover_seconds_ = game_->Elapsed() - covered;
    game_->Frames(2);
    if (options_.tutorialDone && options_.pressPlay) game_->Tap("AlchemyCanvas/Game/PanelHome/Play");
    game_->Frames(3);
}

void AlchemyScene::Restart() {
    // Dropped before Open, because the assignment there builds the new game before it releases the
    // old one: two games would be alive on one folder.
    game_.reset();
    Open();
}

void AlchemyScene::Pause() {
    // No frame is run between the two calls, so only what the game does on the calls themselves
    // happens while it is away.
    game_->GetWorld().SendApplicationPause(true);
    game_->Engine().GetWorld().SendApplicationPause(false);
}

Little::GameController& AlchemyScene::Game() const {
    return *Little::GameController::Instance;
}

Little::PrefabDatas& AlchemyScene::Datas() const {
    return *Little::PrefabDatas::I();
}

const Little::ElementDataAll& AlchemyScene::Catalogue() const {
    return Datas().elementDataAll;
}

// The path runs through the page holding the slot to the element now resting in it: a slot whose
// parent is listContent[2] gives ".../Content/Page[2]/slot/element". The slot must hold an
// element.
std::string AlchemyScene::SlotElement(TypeElement type) const {
    const auto* holder = Game().DictElementInMenu.Find(type);
    if (!holder || !*holder) return "(no slot)";
    Little::ElementHolder& slot = **holder;
    int page = 0;
    for (std::size_t i = 0; i < Game().listContent.size(); ++i) {
        if (slot.Owner().Parent() == Game().listContent[i].Get()) page = static_cast<int>(i);
    }
    return "AlchemyCanvas/Game/GamePlay/Menu/View/Content/Page[" + std::to_string(page) + "]/" + slot.Owner().Name() + "/" +
           slot.m_CurrentElement->Owner().Name();
}

// Bench elements are found by catalogue name, and the index tells same-named ones apart: index 1
// of Fire gives ".../Elements/Fire[1]".
std::string AlchemyScene::WorkspaceElement(TypeElement type, int index) const {
    const Little::ElementData* entry = Catalogue().Datas.Find(type);
    return "AlchemyCanvas/Game/GamePlay/Elements/" + (entry ? entry->name : std::string("?")) + "[" +
           std::to_string(index) + "]";
}

void AlchemyScene::ShowSlot(TypeElement type) {
    const auto* holder = Game().DictElementInMenu.Find(type);
    if (!holder || !*holder) return;
    for (std::size_t i = 0; i < Game().listContent.size(); ++i) {
        if ((*holder)->Owner().Parent() == Game().listContent[i].Get()) {
            if (Game().ScrollSnap()->CurrentPage() != static_cast<int>(i)) {
                Game().ScrollSnap()->GoToPage(static_cast<int>(i), false);
                // Lets the page turn take effect before a caller works out screen points.
                game_->Engine().Frames(2);
            }
        }
    }
}

bool AlchemyScene::DragOut(TypeElement type, engine::Vec2 canvas_point) {
    ShowSlot(type);
    if (!game_->Engine().Auto().DragToCanvasPoint(SlotElement(type), canvas_point, 0.3)) return false;
    // Let go on others, it slides to a free place; whoever aims at it next aims where it rests.
    game_->Engine().Wait(0.25);
    return true;
}

// Aims at index 0 when several of the target lie on the bench. The result tells of the drag, not
// of whether the two merged.
bool AlchemyScene::DragOnto(TypeElement type, TypeElement target) {
    ShowSlot(type);
    return game_->Engine().Drag(SlotElement(type), WorkspaceElement(target), 0.3);
}

void AlchemyScene::ConfirmPopups() {
    // The new-element popup has to be dealt with first, as the level popup may follow it. With
    // neither open this just waits 1.8 s.
    game_->Engine().Wait(1.0);
    if (IsOpen("PopupNewElement")) game_->Engine().Tap("AlchemyCanvas/PopupNewElement/Card/Okay");
    game_->Engine().Wait(0.8);
    if (IsOpen("PopoupCompleted")) {
        game_->Engine().Tap("AlchemyCanvas/PopoupCompleted/Card/Continue");
        game_->Engine().Wait(0.5);
    }
}

// False means a drag could not be made. True doesn't promise a find, so callers check the found
// list themselves.
bool AlchemyScene::MergeFromMenu(TypeElement first, TypeElement second) {
    if (!DragOut(first, kBenchLeft)) return false;
    if (!DragOnto(second, first)) return false;
    ConfirmPopups();
    // The result goes back into the menu's keeping: dropped onto a menu element, it disappears.
    std::vector<Little::Element*> left = Game().ElementsOnWorkspace();
    if (left.empty()) return true;
    const std::string menuTarget = SlotElement(Game().ListElementHolder.front()->m_Data->TypeElement);
    ShowSlot(Game().ListElementHolder.front()->m_Data->TypeElement);
    // Read after ShowSlot, since paging the menu moves the slot on screen.
    auto to = game_->Engine().Auto().ScreenPointOf(menuTarget);
    if (!to) return false;
    // Clears only the last listed element; others already on the bench stay there.
    game_->Engine().Auto().DragBetween(game_->Engine().Auto().ScreenPointOf(left.back()->Owner()), *to, 0.2);
    return true;
}

int AlchemyScene::WorkspaceCount() const {
    return static_cast<int>(Game().ElementsOnWorkspace().size());
}

namespace {

// "Fire@310,420": an element as the crowd checks name it, with where it lies on the bench.
std::string NameAndPlace(const Little::Element& element) {
    // The casts below cut off the fraction, so 310.9 is shown as 310.
    const engine::Vec3 at = element.Owner().Transform().LocalPosition();
    return element.Owner().Name() + "@" + std::to_string(static_cast<int>(at.x)) + "," +
           std::to_string(static_cast<int>(at.y));
}

}  // namespace

std::vector<std::string> AlchemyScene::HiddenElements() const {
    std::vector<std::string> hidden;
    engine::GameObject* workspace = Game().transformParentElementMerge.Get();
    // Returns an entry rather than an empty list, which would read as all in view.
    if (!workspace) return {"no workspace"};
    const engine::Rect bounds = workspace->Transform().LocalRect();
    struct Seen {
        std::string name;
        Little::PlacedShape shape;
    };
    std::vector<Seen> seen;
    for (Little::Element* element : Game().ElementsOnWorkspace()) {
        // An element under another parent has its position in that parent's space, not comparable
        // with these bounds.
        if (element->Owner().Parent() != workspace) continue;
        const engine::Vec3 at = element->Owner().Transform().LocalPosition();
        const Little::PlacedShape shape = Little::Place(Little::ShapeOf(*element), {at.x, at.y});
        const std::string name = NameAndPlace(*element);
        for (const engine::Rect& part : {shape.icon, shape.name}) {
            if (part.w <= 0) continue;
            constexpr float kSlack = 0.5f;
            // An edge 0.4 past the bounds passes, one 0.6 past is reported. Icon and name are
            // tested apart, so one element can be listed twice.
            if (part.x < bounds.x - kSlack || part.y < bounds.y - kSlack || part.x + part.w > bounds.x + bounds.w + kSlack ||
                part.y + part.h > bounds.y + bounds.h + kSlack)
                hidden.push_back(name + " reaches past the workspace");
        }
        // Compares with the elements already seen, so each pair is met once: three elements make 0
        // + 1 + 2 = 3 comparisons.
        for (const Seen& other : seen) {
            for (const engine::Rect& mine : {shape.icon, shape.name}) {
                for (const engine::Rect& theirs : {other.shape.icon, other.shape.name}) {
                    if (mine.w > 0 && theirs.w > 0 && mine.Intersect(theirs).w * mine.Intersect(theirs).h > 1e-3f)
                        hidden.push_back(name + " and " + other.name + " overlap");
                }
            }
        }
        seen.push_back({name, shape});
    }
    return hidden;
}

std::vector<std::string> AlchemyScene::SharedTouches() const {
    std::vector<std::string> shared;
    engine::GameObject* workspace = Game().transformParentElementMerge.Get();
    if (!workspace) return {"no workspace"};
    struct Seen {
        std::string name;
        engine::Rect touch;
    };
    std::vector<Seen> seen;
    for (Little::Element* element : Game().ElementsOnWorkspace()) {
        if (element->Owner().Parent() != workspace) continue;
        const engine::GameObject* touch = element->Owner().Find("Touch");
        // With no active touch square there is nothing for a press to share.
        if (!touch || !touch->ActiveInHierarchy()) continue;
        const engine::Rect rect = touch->Transform().WorldRect();
        const std::string name = NameAndPlace(*element);
        for (const Seen& other : seen) {
            // World rects of squares lying edge to edge may meet by a rounding's width.
            if (!rect.Overlaps(other.touch)) continue;
            const engine::Rect both = rect.Intersect(other.touch);
            // Both sides must pass the limit: a strip 0.005 wide and 80 tall is let through,
            // though its area is 0.4.
            if (both.w > 0.01f && both.h > 0.01f)
                shared.push_back(name + " and " + other.name + " share touch");
        }
        seen.push_back({name, rect});
    }
    return shared;
}

bool AlchemyScene::IsOpen(const std::string& popup) const {
    engine::GameObject* object = game_->Engine().Find("AlchemyCanvas/" + popup);
    // A popup that doesn't exist reads as closed, so a mistyped name gives false too.
    return object && object->ActiveInHierarchy();
}

std::string AlchemyScene::Text(const std::string& path) const {
    // The fallback carries the path, so a failed comparison shows which text was missing.
    return game_->Engine().Auto().TextOf(path).value_or("(no text at " + path + ")");
}

}  // namespace alchemy_test
