// Reading hand-written run files (input scripts, native answers, animator controllers) that
// refuse repeated keys, against the plain reader, for an array of N small objects:
//   UniqueKeys/N  "ms" per read, "ratio" = unique-keys read / plain read (the same at every N
//                 when both grow in proportion; before the reader only
//                 read the parser's events it was 6.5 at 10,000 objects and 50 at 100,000)
#include <benchmark/benchmark.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>

#include "BatchTiming.h"
#include "engine/json/JsonText.h"

namespace {

using Clock = std::chrono::steady_clock;
using zef::bench::SecondsSince;

std::string ArrayOfObjects(long count) {
    std::string text = "[";
    for (long i = 0; i < count; ++i) {
        if (i > 0) text += ',';
        text += R"({"name":"S)" + std::to_string(i) + R"(","clip":"idle.anim.json"})";
    }
    return text + "]";
}

void BM_UniqueKeys(benchmark::State& state) {
    const std::string text = ArrayOfObjects(state.range(0));
    double unique = 0;
    double plain = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        benchmark::DoNotOptimize(zef::engine::ParseJsonUniqueKeys(text));
        unique += SecondsSince(start);
        start = Clock::now();
        benchmark::DoNotOptimize(zef::engine::ParseJson(text));
        plain += SecondsSince(start);
    }
    state.counters["ms"] = unique * 1e3 / double(state.iterations());
    state.counters["ratio"] = unique / plain;
}
BENCHMARK(BM_UniqueKeys)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
