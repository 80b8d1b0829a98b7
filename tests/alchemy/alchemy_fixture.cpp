#include "tests/alchemy/alchemy_fixture.h"

#include "alchemy/AlchemyScene.h"
#include "alchemy/Element.h"
#include "alchemy/ElementHolder.h"
#include "alchemy/GameController.h"
#include "alchemy/PrefabDatas.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/scroll_snap.h"
#include "platform/engine/ui/text.h"
#include "platform/services/device_services.h"
#include "shell/KeyES3Manager.h"

namespace alchemy_test {

using Little::TypeElement;

AlchemyScene::AlchemyScene(Options options) : options_(options) {
    store_ = std::make_unique<services::SqliteSaveStore>(dir_ / "save.db");
    services::Devices().save_store = store_.get();
    store_->SaveBool(KeyES3Manager::KeyTuT, options_.tutorialDone);
    // The rating prompt is another screen's business; it stays out of these games.
    store_->SaveBool("IS_SHOW_RATE", true);
    Open();
}

AlchemyScene::~AlchemyScene() {
    harness_.reset();
    services::Devices().save_store = nullptr;
}

void AlchemyScene::Open() {
    engine::HarnessOptions harness;
    harness.screen = options_.screen;
    harness.width = options_.width;
    harness.height = options_.height;
    harness_ = std::make_unique<engine::Harness>(harness);
    engine::World& world = harness_->GetWorld();
    world.RegisterScene(2, "Alchemy", Little::BuildAlchemyScene);
    world.LoadSceneAsync(2);
    // The scene swaps in at the end of the first frame; the play screen opens when the data holder
    // starts, and the menu fills a moment later.
    harness_->Frames(5);
}

void AlchemyScene::Restart() {
    harness_.reset();
    Open();
}

void AlchemyScene::Pause() {
    harness_->GetWorld().SendApplicationPause(true);
    harness_->GetWorld().SendApplicationPause(false);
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

std::string AlchemyScene::SlotElement(TypeElement type) const {
    const auto* holder = Game().DictElementInMenu.Find(type);
    if (!holder || !*holder) return "(no slot)";
    Little::ElementHolder& slot = **holder;
    int page = 0;
    for (std::size_t i = 0; i < Game().listContent.size(); ++i) {
        if (slot.Owner().Parent() == Game().listContent[i].Get()) page = static_cast<int>(i);
    }
    return "AlchemyCanvas/GamePlay/Menu/View/Content/Page[" + std::to_string(page) + "]/" + slot.Owner().Name() + "/" +
           slot.m_CurrentElement->Owner().Name();
}

std::string AlchemyScene::WorkspaceElement(TypeElement type, int index) const {
    const Little::ElementData* entry = Catalogue().Datas.Find(type);
    return "AlchemyCanvas/GamePlay/Elements/" + (entry ? entry->name : std::string("?")) + "[" +
           std::to_string(index) + "]";
}

void AlchemyScene::ShowSlot(TypeElement type) {
    const auto* holder = Game().DictElementInMenu.Find(type);
    if (!holder || !*holder) return;
    for (std::size_t i = 0; i < Game().listContent.size(); ++i) {
        if ((*holder)->Owner().Parent() == Game().listContent[i].Get()) {
            if (Game().ScrollSnap()->CurrentPage() != static_cast<int>(i)) {
                Game().ScrollSnap()->GoToPage(static_cast<int>(i), false);
                harness_->Frames(2);
            }
        }
    }
}

bool AlchemyScene::DragOut(TypeElement type, engine::Vec2 canvas_point) {
    ShowSlot(type);
    return harness_->Auto().DragToCanvasPoint(SlotElement(type), canvas_point, 0.3);
}

bool AlchemyScene::DragOnto(TypeElement type, TypeElement target) {
    ShowSlot(type);
    return harness_->Drag(SlotElement(type), WorkspaceElement(target), 0.3);
}

void AlchemyScene::ConfirmPopups() {
    harness_->Wait(1.0);
    if (IsOpen("PopupNewElement")) harness_->Tap("AlchemyCanvas/PopupNewElement/Card/Okay");
    harness_->Wait(0.8);
    if (IsOpen("PopoupCompleted")) {
        harness_->Tap("AlchemyCanvas/PopoupCompleted/Card/Continue");
        harness_->Wait(0.5);
    }
}

bool AlchemyScene::MergeFromMenu(TypeElement first, TypeElement second) {
    if (!DragOut(first, kBenchLeft)) return false;
    if (!DragOnto(second, first)) return false;
    ConfirmPopups();
    // The result goes back into the menu's keeping: dropped onto a menu element, it disappears.
    std::vector<Little::Element*> left = Game().ElementsOnWorkspace();
    if (left.empty()) return true;
    const std::string menuTarget = SlotElement(Game().ListElementHolder.front()->m_Data->TypeElement);
    ShowSlot(Game().ListElementHolder.front()->m_Data->TypeElement);
    auto to = harness_->Auto().ScreenPointOf(menuTarget);
    if (!to) return false;
    harness_->Auto().DragBetween(harness_->Auto().ScreenPointOf(left.back()->Owner()), *to, 0.2);
    return true;
}

int AlchemyScene::WorkspaceCount() const {
    return static_cast<int>(Game().ElementsOnWorkspace().size());
}

bool AlchemyScene::IsOpen(const std::string& popup) const {
    engine::GameObject* object = harness_->Find("AlchemyCanvas/" + popup);
    return object && object->ActiveInHierarchy();
}

std::string AlchemyScene::Text(const std::string& path) const {
    return harness_->Auto().TextOf(path).value_or("(no text at " + path + ")");
}

}  // namespace alchemy_test
