// The picture server's drawing: one picture on demand (drawn and encoded, no cache), and every listed
// pair pre-rendered into a folder as --render-all does. Written against the server's public face only,
// so the same file measures any version of the drawing.

#include "content/content_dir.h"
#include "platform/engine/log.h"
#include "server/emoji_names.h"
#include "server/pair_data.h"
#include "server/picture_server.h"
#include "tests/support/temp_dir.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

services::PictureServerOptions Options() {
    services::PictureServerOptions options;
    options.port = 0;
    options.pairs_file = content::ContentPath("emoji/pair_data.json");
    options.cache_entries = 0;  // every request drawn anew
    return options;
}

// 64 listed pairs spread evenly over the pair data, so every kind of pair is in the mix.
std::vector<std::string> SomePictures() {
    const services::PairData pairs = services::PairData::Load(content::ContentPath("emoji/pair_data.json"));
    std::vector<std::string> all;
    for (const auto& [left, right] : pairs.Pairs()) all.push_back(services::PictureFileName(left, right));
    std::vector<std::string> some;
    for (std::size_t i = 0; i < 64 && !all.empty(); ++i) some.push_back(all[i * all.size() / 64]);
    return some;
}

void BM_PictureOnDemand(benchmark::State& state) {
    engine::LogCapture quiet;
    services::PictureServer server(Options());
    const std::vector<std::string> names = SomePictures();
    if (names.empty()) {
        state.SkipWithError("no pair data");
        return;
    }
    std::size_t next = 0, bytes = 0;
    for (auto _ : state) {
        const auto png = server.Picture(names[next++ % names.size()]);
        if (!png) {
            state.SkipWithError("no picture");
            return;
        }
        bytes += png->size();
    }
    state.counters["png_kB"] = benchmark::Counter(static_cast<double>(bytes) / 1024 / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PictureOnDemand)->Unit(benchmark::kMillisecond);

void BM_RenderAll(benchmark::State& state) {
    engine::LogCapture quiet;
    services::PictureServer server(Options());
    test_support::TempDir dir("render-all");
    int written = 0;
    for (auto _ : state) written = server.RenderAll(dir.path() / "pictures");
    if (written != static_cast<int>(server.PairCount())) state.SkipWithError("not every picture was written");
    state.counters["pictures"] = written;
}
BENCHMARK(BM_RenderAll)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

