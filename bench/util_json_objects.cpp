// ToJson and FromJson of one object with N keys against an array of the same N values, at two
// sizes, in one run:
//   JsonObject/N  "write_ms" and "read_ms" for the object (ToJson, FromJson), "array_ms" for
//                 the array both ways; "ratio" = object time / array time, both ways (the
//                 same at every N when objects grow in proportion; goal: 80,000 keys under
//                 100 ms each way)
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "BatchTiming.h"
#include "util/SerializeHelper.h"

namespace {

using namespace zef;
using Clock = std::chrono::steady_clock;
using zef::bench::SecondsSince;

struct Times {
    double write = 0;
    double read = 0;
};

// Writes `value` and reads it back, adding the time of each to `times`.
void RoundTrip(const SerialValue& value, Times& times) {
    auto start = Clock::now();
    const std::string text = SerializeHelper::ToJson(value);
    times.write += SecondsSince(start);
    start = Clock::now();
    benchmark::DoNotOptimize(SerializeHelper::FromJson(text));
    times.read += SecondsSince(start);
}

void BM_JsonObject(benchmark::State& state) {
    SerialValue::Table object;
    SerialValue::Table array;
    const SerialValue text("value");
    for (int i = 0; i < state.range(0); ++i) {
        object.push_back(SerialEntry{"key" + std::to_string(i), text});
        array.push_back(SerialEntry{double(i + 1), text});
    }
    const SerialValue objectValue(std::move(object));
    const SerialValue arrayValue(std::move(array));

    Times objects;
    Times arrays;
    for (auto _ : state) {
        RoundTrip(objectValue, objects);
        RoundTrip(arrayValue, arrays);
    }
    const double rounds = double(state.iterations());
    state.counters["write_ms"] = objects.write * 1e3 / rounds;
    state.counters["read_ms"] = objects.read * 1e3 / rounds;
    state.counters["array_ms"] = (arrays.write + arrays.read) * 1e3 / rounds;
    state.counters["ratio"] = (objects.write + objects.read) / (arrays.write + arrays.read);
}
BENCHMARK(BM_JsonObject)->Arg(8000)->Arg(80000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
