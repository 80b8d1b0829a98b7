// Loading the shipped pair document and answering look-ups, as the Emoji scene does at start and
// the merge and hint searches do while playing.
#include <benchmark/benchmark.h>

#include <string>
#include <type_traits>
#include <vector>

#include "content/content_dir.h"
#include "emoji/EmojiCatalogues.h"
#include "emoji/PairData.h"
#include "emoji/TypeEmoji.h"
#include "platform/engine/log.h"

namespace {

std::string ShippedText() {
    std::string text;
    content::ReadTextFile(std::string(MIXMERGE_SOURCE_DIR) + "/content/emoji/pair_data.json", text);
    return text;
}

// Parse + index from the text in memory, then from the file (what the scene start pays).
void BM_ParseAndIndexShippedPairData(benchmark::State& state) {
    const std::string text = ShippedText();
    for (auto _ : state) {
        Emoji::PairData data = Emoji::PairData::Parse(text);
        benchmark::DoNotOptimize(data);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseAndIndexShippedPairData)->Unit(benchmark::kMillisecond);

void BM_LoadShippedPairDataFile(benchmark::State& state) {
    const std::string path = std::string(MIXMERGE_SOURCE_DIR) + "/content/emoji/pair_data.json";
    for (auto _ : state) {
        Emoji::PairData data = Emoji::PairData::Load(path);
        benchmark::DoNotOptimize(data);
    }
}
BENCHMARK(BM_LoadShippedPairDataFile)->Unit(benchmark::kMillisecond);

// Every base emoji, as its enumerator or as its name.
template <class Key>
std::vector<Key> BaseEmojis() {
    std::vector<Key> keys;
    for (int i = 0; i < Emoji::kTypeEmojiCount; ++i) {
        auto type = static_cast<Emoji::TypeEmoji>(i);
        if (!Emoji::IsBaseEmoji(type)) continue;
        if constexpr (std::is_same_v<Key, std::string>) {
            keys.emplace_back(Emoji::GetName(type));
        } else {
            keys.push_back(type);
        }
    }
    return keys;
}

// 20,000 look-ups over every ordered pair of base emojis, hits and misses mixed as a hint search meets
// them. The "Check:" line of each hit goes to a sink that drops it, as a release build's log would.
template <class Key>
void TwentyThousandLookups(benchmark::State& state) {
    const Emoji::PairData data = Emoji::PairData::Parse(ShippedText());
    const std::vector<Key> keys = BaseEmojis<Key>();
    auto previous = engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    std::string url;
    for (auto _ : state) {
        int hits = 0;
        std::size_t i = 0;
        std::size_t j = 0;
        for (int n = 0; n < 20000; ++n) {
            hits += data.CanLoadEmojiTexture(keys[i], keys[j], url) ? 1 : 0;
            if (++j == keys.size()) {
                j = 0;
                i = (i + 1) % keys.size();
            }
        }
        benchmark::DoNotOptimize(hits);
    }
    engine::Log::SetSink(std::move(previous));
}

void BM_TwentyThousandLookups(benchmark::State& state) {
    TwentyThousandLookups<std::string>(state);
}
BENCHMARK(BM_TwentyThousandLookups)->Unit(benchmark::kMillisecond);

// The same look-ups through the enum overload the merge and hint code use.
void BM_TwentyThousandLookupsByEnum(benchmark::State& state) {
    TwentyThousandLookups<Emoji::TypeEmoji>(state);
}
BENCHMARK(BM_TwentyThousandLookupsByEnum)->Unit(benchmark::kMillisecond);

}  // namespace
