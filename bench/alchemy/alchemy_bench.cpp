#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "alchemy/Element.h"
#include "alchemy/GameController.h"
#include "alchemy/Hints.h"
#include "alchemy/Tutorial.h"
#include "alchemy/PrefabDatas.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/services/save_store_records.h"
#include "shell/KeyES3Manager.h"
#include "tests/alchemy/alchemy_fixture.h"

namespace {

using alchemy_test::AlchemyScene;
using Little::TypeElement;

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Steps one frame and returns the CPU seconds it took (the world's frame and the draw list).
double TimedFrame(AlchemyScene& scene) {
    const double start = ThreadSeconds();
    scene.H().Step();
    return ThreadSeconds() - start;
}

void Report(benchmark::State& state, std::vector<double> frames) {
    if (frames.empty()) return;
    std::sort(frames.begin(), frames.end());
    const auto at = [&](double share) {
        return frames[std::min(frames.size() - 1, static_cast<std::size_t>(share * static_cast<double>(frames.size())))];
    };
    state.counters["p50_ms"] = at(0.50) * 1e3;
    state.counters["p99_ms"] = at(0.99) * 1e3;
    state.counters["max_ms"] = frames.back() * 1e3;
    state.counters["frames"] = static_cast<double>(frames.size());
}

// The whole catalogue in the menu (ten pages) and 200 elements lying on the workspace.
void Crowd(AlchemyScene& scene) {
    for (const auto& [type, data] : scene.Catalogue().Datas) scene.Game().AddElementInMenu(type);
    scene.H().Frames(2);
    scene.DragOut(TypeElement::Tier00_T04_Water, {540, 1300});
    Little::Element* first = scene.Game().ElementsOnWorkspace().front();
    engine::GameObject* bench = scene.Game().transformParentElementMerge.Get();
    for (int i = 1; i < 200; ++i) {
        engine::GameObject* copy = engine::Instantiate(first->Owner(), bench);
        copy->Transform().SetLocalPosition({static_cast<float>(-460 + (i % 20) * 48),
                                            static_cast<float>(60 + (i / 20) * 64), 0});
        auto* element = copy->GetComponent<Little::Element>();
        element->Init(*scene.Catalogue().Datas.Find(static_cast<TypeElement>(i % Little::kElementCount)));
        element->SetDragUp(true);
        scene.Game().ListElement.emplace_back(element);
    }
    scene.H().Frames(2);
}

void BM_DragOverACrowdedWorkspace(benchmark::State& state) {
    engine::LogCapture quiet;
    AlchemyScene scene;
    Crowd(scene);
    engine::UiSystem& ui = scene.H().Ui();
    const engine::Vec2 centre = ui.CanvasToScreen({540, 1300});
    // Lift the element in the middle of the menu's first page, then circle over the bench.
    ui.QueuePointerDown(*scene.H().Auto().ScreenPointOf(scene.SlotElement(TypeElement::Tier00_T03_Fire)));
    scene.H().Step();
    ui.QueuePointerMove(centre);
    scene.H().Step();
    std::vector<double> frames;
    double angle = 0;
    for (auto _ : state) {
        angle += 0.05;
        ui.QueuePointerMove({centre.x + 150 * static_cast<float>(std::cos(angle)),
                             centre.y + 150 * static_cast<float>(std::sin(angle))});
        const double seconds = TimedFrame(scene);
        frames.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    ui.QueuePointerUp(centre);
    scene.H().Step();
    // The frames measured were those of a real drag: Fire came out of the menu onto the bench.
    if (scene.WorkspaceCount() != 201) state.SkipWithError("the drag did not lift the element");
    Report(state, std::move(frames));
}
BENCHMARK(BM_DragOverACrowdedWorkspace)->UseManualTime()->Iterations(3000)->Unit(benchmark::kMillisecond);

// A counted merge from the drop to one second later, the save included: every frame of it.
void BM_CountedMergeWithItsSave(benchmark::State& state) {
    engine::LogCapture quiet;
    AlchemyScene scene;
    scene.MergeFromMenu(TypeElement::Tier00_T01_Air, TypeElement::Tier00_T02_Earth);
    engine::UiSystem& ui = scene.H().Ui();
    std::vector<double> frames;
    std::size_t counted = scene.Datas().dataMergeSuccessfully.typeElements.size();
    int levels = scene.Datas().dataMergeSuccessfully.Level;
    for (auto _ : state) {
        state.PauseTiming();
        // Dust's recipe counts as new again, so this merge is a counted one with its save.
        scene.Datas().dataUser.DataRecipes.Find(TypeElement::Tier01_T01_Dust)->ListIsRecipes[0] = false;
        scene.DragOut(TypeElement::Tier00_T01_Air, alchemy_test::kBenchLeft);
        const engine::Vec2 from = *scene.H().Auto().ScreenPointOf(scene.SlotElement(TypeElement::Tier00_T02_Earth));
        const engine::Vec2 to = ui.CanvasToScreen(alchemy_test::kBenchLeft);
        ui.QueuePointerDown(from);
        scene.H().Step();
        for (int i = 1; i <= 10; ++i) {
            ui.QueuePointerMove(engine::Vec2::Lerp(from, to, static_cast<float>(i) / 10));
            scene.H().Step();
        }
        state.ResumeTiming();
        ui.QueuePointerUp(to);
        double total = 0;
        for (int i = 0; i < 75; ++i) {
            const double seconds = TimedFrame(scene);
            frames.push_back(seconds);
            total += seconds;
        }
        state.SetIterationTime(total);
        state.PauseTiming();
        // What was measured was a counted merge, and its save reached the store.
        const auto& record = scene.Datas().dataMergeSuccessfully;
        const bool grew = record.typeElements.size() == counted + 1 || record.Level > levels;
        const auto stored = services::LoadRecord<Little::ElementDataMergeSuccessfully>(
            scene.Store(), KeyES3Manager::Little_KeyDataMergeSuccessfully);
        if (!grew || !stored || !(*stored == record)) {
            state.SkipWithError("the merge did not count, or its save did not reach the store");
            break;
        }
        scene.ConfirmPopups();
        for (Little::Element* element : scene.Game().ElementsOnWorkspace()) engine::Destroy(&element->Owner());
        scene.Game().ListElement.clear();
        scene.H().Frames(2);
        counted = scene.Datas().dataMergeSuccessfully.typeElements.size();
        levels = scene.Datas().dataMergeSuccessfully.Level;
        state.ResumeTiming();
    }
    Report(state, std::move(frames));
}
BENCHMARK(BM_CountedMergeWithItsSave)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

// One hint search (both passes and the reveal) for a player who has found half the catalogue.
void BM_HintSearchHalfTheCatalogueFound(benchmark::State& state) {
    engine::LogCapture quiet;
    AlchemyScene scene;
    Little::PrefabDatas& datas = scene.Datas();
    int index = 0;
    for (const auto& [type, data] : scene.Catalogue().Datas) {
        if (index++ >= Little::kElementCount / 2) break;
        datas.dataUser.AllElements.Insert(type, type);
        Little::UserRecipesData* progress = datas.dataUser.DataRecipes.Find(type);
        if (progress && !progress->ListIsRecipes.empty()) progress->ListIsRecipes[0] = true;
    }
    Little::PopupHint* hint = scene.Game().popupHint.Get();
    int found = 0;
    for (auto _ : state) {
        found += hint->ActiionButtonHint() ? 1 : 0;
    }
    if (found == 0) state.SkipWithError("no search found a hint");
    state.counters["found"] = found;
}
BENCHMARK(BM_HintSearchHalfTheCatalogueFound)->Unit(benchmark::kMicrosecond);

// Frames of the tutorial's second step: the mask over the menu with its hole, the hand moving to
// the workspace, the God's words typing in (started again every second).
void BM_TutorialMaskAndTypedText(benchmark::State& state) {
    engine::LogCapture quiet;
    AlchemyScene scene(AlchemyScene::NewPlayer());
    scene.H().Wait(1.2);
    scene.H().Tap("AlchemyCanvas/Game/GamePlay/Tutorial/God/Next");
    Little::GodController* god = scene.Game().godController.Get();
    if (!god || !god->isStep2Tut) {
        state.SkipWithError("the tutorial did not reach its second step");
        return;
    }
    std::vector<double> frames;
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % 60 == 0) god->SetTextGod("Drag Air into your workspace above");
        const double seconds = TimedFrame(scene);
        frames.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    Report(state, std::move(frames));
}
BENCHMARK(BM_TutorialMaskAndTypedText)->UseManualTime()->Iterations(3000)->Unit(benchmark::kMillisecond);

}  // namespace
