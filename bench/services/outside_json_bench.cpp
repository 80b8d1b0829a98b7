// Reading outside JSON of many small objects (a /collect batch, a schedule, a configuration) at
// 1, 4 and 16 MB: the time should grow with the size and no faster. Bytes per second are reported;
// the per-byte cost of the sizes is the linearity check.

#include "platform/services/bounded_json.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// About `bytes` of {"events":[{"name":"e123","n":123},...]}: one array with many small objects.
std::string ManySmallObjects(std::size_t bytes) {
    std::string text = R"({"events":[)";
    for (int i = 0; text.size() < bytes; ++i) {
        if (i > 0) text += ',';
        text += R"({"name":"e)" + std::to_string(i) + R"(","n":)" + std::to_string(i) + "}";
    }
    text += "]}";
    return text;
}

// One object with as many members: the shape where an ordered insert that searches is quadratic.
std::string OneLargeObject(std::size_t bytes) {
    std::string text = "{";
    for (int i = 0; text.size() < bytes; ++i) {
        if (i > 0) text += ',';
        text += "\"k" + std::to_string(i) + "\":" + std::to_string(i);
    }
    text += "}";
    return text;
}

template <class Json>
void Read(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        Json document = services::ParseOutsideJson<Json>(text);
        if (document.is_discarded()) state.SkipWithError("refused");
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_OutsideJsonManySmallObjects(benchmark::State& state) {
    Read<nlohmann::json>(state, ManySmallObjects(static_cast<std::size_t>(state.range(0)) << 20));
}
void BM_OutsideOrderedJsonManySmallObjects(benchmark::State& state) {
    Read<nlohmann::ordered_json>(state, ManySmallObjects(static_cast<std::size_t>(state.range(0)) << 20));
}
void BM_OutsideOrderedJsonOneLargeObject(benchmark::State& state) {
    Read<nlohmann::ordered_json>(state, OneLargeObject(static_cast<std::size_t>(state.range(0)) << 20));
}
// nlohmann's own DOM parser without a callback, for reference: the floor a builder can reach.
void BM_LibraryParseManySmallObjects(benchmark::State& state) {
    const std::string text = ManySmallObjects(static_cast<std::size_t>(state.range(0)) << 20);
    for (auto _ : state) {
        nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// The reader this replaced, a depth limit through a parse callback, for the before figure: the
// library looks through the whole parent container at each value's end, so it grows with the square
// of the objects in one array (sizes in KiB here).
void BM_FormerCallbackParseManySmallObjects(benchmark::State& state) {
    const std::string text = ManySmallObjects(static_cast<std::size_t>(state.range(0)) << 10);
    for (auto _ : state) {
        nlohmann::json document = nlohmann::json::parse(
            text,
            [](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
                return !((event == nlohmann::json::parse_event_t::object_start ||
                          event == nlohmann::json::parse_event_t::array_start) &&
                         depth >= services::kMaxJsonDepth);
            },
            false);
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

BENCHMARK(BM_FormerCallbackParseManySmallObjects)->Arg(64)->Arg(128)->Arg(256)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OutsideJsonManySmallObjects)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OutsideOrderedJsonManySmallObjects)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OutsideOrderedJsonOneLargeObject)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryParseManySmallObjects)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

}  // namespace
