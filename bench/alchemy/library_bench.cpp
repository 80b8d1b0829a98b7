// The library's search on each key press and the tree of the deepest element, measured in CPU
// time of the thread (the targets: 2 ms each).
#include <benchmark/benchmark.h>

#include <time.h>

#include <string>
#include <vector>

#include "alchemy/ElementTree.h"
#include "alchemy/LibraryBrowser.h"
#include "alchemy/LibraryQuery.h"
#include "alchemy/PrefabDatas.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/text_field.h"
#include "tests/alchemy/alchemy_fixture.h"
#include "tests/alchemy/alchemy_library_seed.h"
#include "tests/support/temp_dir.h"

namespace {

using Little::TypeElement;

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// What a player types letter by letter, and takes back.
const std::vector<std::string> kPresses = {"s", "so", "sol", "sola", "solar", "solar ", "solar s", "solar", "sol", ""};

// The query alone over all 112 cards: match, filter by what is left, sort A to Z.
void BM_ShownCardsOfAllCardsPerKeyPress(benchmark::State& state) {
    const Little::ElementDataAll catalogue = Little::LoadShippedElementDataAll();
    const Little::DataUser player = alchemy_test::SeededPlayer(catalogue, Little::kElementCount);
    const Little::RecipeUses uses(catalogue);
    std::vector<TypeElement> cards;
    for (const auto& [type, value] : player.AllElements) cards.push_back(type);
    std::size_t press = 0;
    std::size_t shown = 0;
    for (auto _ : state) {
        const Little::NameQuery query(kPresses[press++ % kPresses.size()]);
        shown += Little::ShownCards(cards, catalogue, uses, player, query, Little::LibraryFilter::RecipesLeft,
                                    Little::LibrarySort::AToZ)
                     .size();
    }
    benchmark::DoNotOptimize(shown);
}
BENCHMARK(BM_ShownCardsOfAllCardsPerKeyPress)->Unit(benchmark::kMicrosecond);

// The real panel: a key press changes the field and the browser hides, orders and marks the 112
// cards and writes its "N shown" lines (the time of Refresh, the work a key press adds to its frame).
void BM_LibraryPanelRefreshPerKeyPress(benchmark::State& state) {
    engine::LogCapture quiet;
    test_support::TempDir dir("library-bench");
    const Little::ElementDataAll catalogue = Little::LoadShippedElementDataAll();
    alchemy_test::StoreSeededPlayer(dir / "data", alchemy_test::SeededPlayer(catalogue, Little::kElementCount));
    alchemy_test::AlchemyScene::Options options = alchemy_test::AlchemyScene::OnFolder(dir / "data");
    options.pressPlay = false;
    alchemy_test::AlchemyScene scene(options);
    engine::GameObject* panel = scene.H().Find("AlchemyCanvas/Game/PanelHome");
    Little::LibraryBrowser* browser = panel ? panel->GetComponent<Little::LibraryBrowser>() : nullptr;
    engine::TextField* field = browser ? browser->search.Get() : nullptr;
    if (!browser || !field) {
        state.SkipWithError("no library browser");
        return;
    }
    std::size_t press = 0;
    for (auto _ : state) {
        field->SetText(kPresses[press++ % kPresses.size()]);
        const double start = ThreadSeconds();
        browser->Refresh();
        state.SetIterationTime(ThreadSeconds() - start);
    }
    state.counters["cards"] = static_cast<double>(scene.Datas().dataUser.AllElements.Size());
}
BENCHMARK(BM_LibraryPanelRefreshPerKeyPress)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

// The plan of the deepest tree with the whole catalogue found.
void BM_BuildTheDeepestTree(benchmark::State& state) {
    const Little::ElementDataAll catalogue = Little::LoadShippedElementDataAll();
    const Little::DataUser player = alchemy_test::SeededPlayer(catalogue, Little::kElementCount);
    TypeElement deepest = TypeElement::None;
    int rows = 0;
    for (const auto& [type, value] : player.AllElements) {
        const int r = Little::BuildElementTree(catalogue, player, type).rows;
        if (r > rows) {
            rows = r;
            deepest = type;
        }
    }
    std::size_t nodes = 0;
    for (auto _ : state) nodes += Little::BuildElementTree(catalogue, player, deepest).nodes.size();
    benchmark::DoNotOptimize(nodes);
    state.counters["rows"] = rows;
}
BENCHMARK(BM_BuildTheDeepestTree)->Unit(benchmark::kMicrosecond);

}  // namespace
