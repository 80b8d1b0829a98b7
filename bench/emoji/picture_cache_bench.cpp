// What the picture cache buys a merge: a mixed picture taken from the cache against one downloaded
// over loopback, in the same run, and the popup frame that puts a cached picture in; and what a full
// cache costs in memory (the folder is indexed, the pictures stay on disk).
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "emoji/CachedPictures.h"
#include "emoji/Element.h"
#include "emoji/GameController.h"
#include "emoji/PictureFetch.h"
#include "emoji/PopupNewElement.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/services/picture_cache.h"
#include "tests/emoji/emoji_game.h"
#include "tests/support/temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;

long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return 0;
}

std::string UrlOf(emoji_test::EmojiGame& emoji, Emoji::TypeEmoji target, Emoji::TypeEmoji dragged) {
    std::string url;
    emoji.Controller().CanLoadEmojiTexture(target, dragged, url);
    return url;
}

// Asks for a picture as a merge does and steps frames until it is here: real time from the ask to
// the answer on the main thread.
double FetchSeconds(emoji_test::EmojiGame& emoji, const std::string& url) {
    auto answer = std::make_shared<std::optional<bool>>();
    const auto start = Clock::now();
    Emoji::FetchMixedPicture(url, [answer](Emoji::FetchedPicture picture) { *answer = picture.ok; });
    while (!answer->has_value()) emoji.Game().Step();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!**answer) std::abort();
    return seconds;
}

// range(0) 1: the picture is in the cache; 0: it comes from the picture server over loopback.
void BM_MixedPicture(benchmark::State& state) {
    const bool cached = state.range(0) == 1;
    emoji_test::EmojiGameOptions options;
    options.screen = true;
    emoji_test::EmojiGame emoji(options);
    for (auto _ : state) {
        const auto [target, dragged] = emoji.NextListedPair();
        const std::string url = UrlOf(emoji, target, dragged);
        if (cached) {
            state.PauseTiming();
            FetchSeconds(emoji, url);
            state.ResumeTiming();
        }
        state.SetIterationTime(FetchSeconds(emoji, url));
    }
    state.SetLabel(cached ? "from the cache" : "downloaded over loopback");
}
BENCHMARK(BM_MixedPicture)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// A merge of a cached pair: the real time of the frame in which the popup opens, which is also the
// frame that puts the picture in it (frames_after_open counts any frame it would have needed more).
void BM_CachedMergePopupFrame(benchmark::State& state) {
    emoji_test::EmojiGameOptions options;
    options.screen = true;
    int framesAfterOpen = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh player each time: a few made emojis end the level, and its popup covers the workspace.
        emoji_test::EmojiGame emoji(options);
        Emoji::PopupNewElement* popup = emoji.Controller().popupNewElement.Get();
        const auto [target, dragged] = emoji.NextListedPair();
        FetchSeconds(emoji, UrlOf(emoji, target, dragged));
        Emoji::Element* a = emoji.PlaceOnWorkspace(target, 380, 600);
        Emoji::Element* b = emoji.PlaceOnWorkspace(dragged, 700, 600);
        if (!a || !b) std::abort();
        emoji.DropOnto(*b, *a);
        state.ResumeTiming();
        if (emoji.Controller().MergesInFlight() == 0) {
            state.SkipWithError("the drop started no merge");
            return;
        }
        double seconds = 0;
        for (int frames = 0;; ++frames) {
            if (frames > 600) {
                state.SkipWithError("the popup showed no picture within 600 frames");
                return;
            }
            const auto start = Clock::now();
            emoji.Game().Engine().Step();
            emoji.Game().Engine().PixelAt(0, 0);  // the frame is drawn
            const double frame = std::chrono::duration<double>(Clock::now() - start).count();
            if (!popup->Owner().ActiveInHierarchy()) continue;  // the merge's effect, the same for every pair
            seconds += frame;
            if (!popup->IsLoading() && popup->btnOkay.Get()->IsInteractable()) break;
            ++framesAfterOpen;
        }
        state.SetIterationTime(seconds);
        state.PauseTiming();
        emoji.WaitForMerges();
        state.ResumeTiming();
    }
    state.counters["frames_after_open"] = framesAfterOpen;
}
BENCHMARK(BM_CachedMergePopupFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// A cache filled to the game's limit with real pictures: what indexing it costs in time and memory.
void BM_FullCacheIndex(benchmark::State& state) {
    test_support::TempDir dir("picture-cache-bench");
    const std::uint64_t limit = services::PictureCache::Megabytes(services::PictureCache::kDefaultMegabytes);
    std::vector<std::vector<std::uint8_t>> pictures;
    {
        emoji_test::EmojiGame emoji;
        for (int i = 0; i < 40; ++i) {
            const auto [target, dragged] = emoji.NextListedPair();
            const std::string url = UrlOf(emoji, target, dragged);
            const auto png = emoji.Server().Picture(url.substr(url.rfind('/') + 1));
            if (png) pictures.emplace_back(png->begin(), png->end());
        }
    }
    std::size_t files = 0;
    {
        services::PictureCache filler(dir / "mixed-pictures", limit);
        std::uint64_t written = 0;
        while (written + pictures[files % pictures.size()].size() <= limit) {
            const auto& png = pictures[files % pictures.size()];
            filler.Store("u" + std::to_string(files) + "_full.png", png);
            written += png.size();
            ++files;
        }
    }
    long indexKilobytes = 0;
    std::size_t indexed = 0;
    for (auto _ : state) {
        const long before = ResidentKilobytes();
        services::PictureCache cache(dir / "mixed-pictures", limit);
        indexed = cache.Count();
        indexKilobytes = ResidentKilobytes() - before;
        benchmark::DoNotOptimize(indexed);
    }
    state.counters["pictures"] = static_cast<double>(indexed);
    state.counters["cache_MB"] = static_cast<double>(limit) / (1024.0 * 1024.0);
    state.counters["index_resident_KB"] = static_cast<double>(indexKilobytes);
    state.counters["resident_MB"] = static_cast<double>(ResidentKilobytes()) / 1024.0;
}
BENCHMARK(BM_FullCacheIndex)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
