// Picture download plus decode over loopback, against the real picture server.

#include "platform/engine/log.h"
#include "platform/engine/main_thread.h"
#include "platform/services/curl_http_client.h"
#include "platform/services/picture_downloader.h"
#include "server/picture_server.h"

#include <benchmark/benchmark.h>

#include <optional>
#include <thread>

namespace {

void BM_DownloadAndDecodeMixedPicture(benchmark::State& state) {
    engine::LogCapture quiet;
    services::PictureServerOptions options;
    // Port 0 lets the system pick a free port, which is why the URL is built only after Start has
    // succeeded.
    options.port = 0;
    options.pairs_file = MIXMERGE_PAIRS_FIXTURE;
    services::PictureServer server(options);
    if (!server.Start()) {
        state.SkipWithError("server did not start");
        return;
    }
    const std::string url = server.RootUrl() + "u1f600_u1f3d6-ufe0f.png";
    server.Picture("u1f600_u1f3d6-ufe0f.png");  // rendered once; the benchmark measures transfer + decode

    // The queue is declared before the client that refers to it, so it is destroyed after that
    // client.
    engine::MainThreadQueue queue;
    services::CurlHttpClient http({}, queue);
    services::PictureDownloader downloader(http);
    for (auto _ : state) {
        std::optional<services::PictureResult> result;
        downloader.Download(url, [&result](services::PictureResult r) { result = std::move(r); });
        // The callback writes to a local of this iteration, so the loop keeps draining on this
        // thread until the result is there and yields whenever nothing was queued.
        while (!result) {
            if (queue.Drain() == 0) std::this_thread::yield();
        }
        if (!result->ok || result->image.width != 533) state.SkipWithError("download failed");
    }
}
// Real time is reported so that waiting for the transfer counts too.
BENCHMARK(BM_DownloadAndDecodeMixedPicture)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(50)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
