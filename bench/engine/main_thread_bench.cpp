/*
 * Times batches of 100 small closures posted to a MainThreadQueue and then drained, all on one
 * thread.
 */
#include "platform/engine/main_thread.h"

#include <benchmark/benchmark.h>

static void BM_PostAndDrain(benchmark::State& state) {
    engine::MainThreadQueue queue;
    int sink = 0;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) queue.Post([&sink] { ++sink; });
        queue.Drain();
    }
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_PostAndDrain);
