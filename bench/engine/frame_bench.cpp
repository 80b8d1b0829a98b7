// One frame of the engine at the size of a busy play screen: 5,000 objects whose components
// update every frame, 1,000 running tweens and 1,000 sequences waiting on the game clock.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/engine/main_thread.h"
#include "platform/engine/rect_tweens.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/world.h"

namespace {

using engine::GameObject;

struct Ticker : engine::Behaviour<Ticker> {
    float phase = 0;

    engine::Sequence WaitLong() {
        for (;;) co_await engine::WaitForSeconds(3600);
    }
    engine::Sequence EveryFrame() {
        for (;;) {
            co_await engine::NextFrame();
            phase += 0.5f;
        }
    }

  protected:
    void Update() override { phase += GetWorld().GetTime().DeltaTime(); }
};

struct Scene {
    engine::MainThreadQueue queue;
    std::unique_ptr<engine::World> world;

    Scene(int objects, int tweens, int sequences, bool sequences_resume_every_frame) {
        world = std::make_unique<engine::World>(&queue);
        world->MakeCurrent();
        GameObject* canvas = GameObject::Create("Canvas");
        std::vector<Ticker*> tickers;
        GameObject* group = nullptr;
        for (int i = 0; i < objects; ++i) {
            if (i % 100 == 0) group = GameObject::Create("Group", canvas);
            tickers.push_back(GameObject::Create("Item", group)->AddComponent<Ticker>());
        }
        for (int i = 0; i < tweens; ++i) {
            GameObject& target = tickers[static_cast<std::size_t>(i) % tickers.size()]->Owner();
            engine::TweenAnchorPos(target, {100, 200}, 1.0 + i % 7).SetLoops(-1, engine::LoopType::Yoyo);
        }
        for (int i = 0; i < sequences; ++i) {
            Ticker* owner = tickers[static_cast<std::size_t>(i * 3) % tickers.size()];
            engine::StartSequence(owner,
                                  sequences_resume_every_frame ? owner->EveryFrame() : owner->WaitLong());
        }
        world->Step(1.0 / 60);  // starts everything
    }
};

void BM_FrameStep(benchmark::State& state) {
    Scene scene(5000, 1000, 1000, false);
    for (auto _ : state) scene.world->Step(1.0 / 60);
    state.counters["tweens"] = static_cast<double>(engine::TweenManager::Of(*scene.world).ActiveCount());
    state.counters["sequences"] = static_cast<double>(engine::Scheduler::Of(*scene.world).RunningCount());
}
BENCHMARK(BM_FrameStep)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The same frame when every sequence wakes each frame (the worst case, not the usual one).
void BM_FrameStepSequencesResumeEveryFrame(benchmark::State& state) {
    Scene scene(5000, 1000, 1000, true);
    for (auto _ : state) scene.world->Step(1.0 / 60);
}
BENCHMARK(BM_FrameStepSequencesResumeEveryFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// The objects alone, to tell the engine's update walk from the tweens and sequences.
void BM_FrameStepObjectsOnly(benchmark::State& state) {
    Scene scene(5000, 0, 0, false);
    for (auto _ : state) scene.world->Step(1.0 / 60);
}
BENCHMARK(BM_FrameStepObjectsOnly)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
