// Building and clearing the glyphs of an ImageNumber at two sizes, in one run:
//   ImageNumberText/N  "build_ms" sets an N-digit text, "clear_ms" sets it empty again;
//                      "ratio" = clear time / build time  (the same at every N when both grow
//                      in proportion; before, clearing 40,000 glyphs took 20 to 45 times
//                      longer than building them)
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "BatchTiming.h"
#include "engine/loop/Player.h"
#include "ui/ImageNumber.h"

namespace {

using namespace zef;
using Clock = std::chrono::steady_clock;
using zef::bench::SecondsSince;

void BM_ImageNumberText(benchmark::State& state) {
    engine::Player player;
    engine::GameObject* object = player.world().CreateGameObject("Score");
    object->AddRectTransform();
    auto* number = object->AddComponent<ImageNumber>();
    for (int i = 0; i < 10; ++i) {
        number->FontAtlas.push_back(std::make_shared<engine::Sprite>(
            "glyph", nullptr, engine::Rect{0, 0, 20, 30}, engine::Vector2{0.5f, 0.5f}));
    }
    std::string digits;
    for (int i = 0; i < state.range(0); ++i) digits += char('0' + i % 10);

    double build = 0;
    double clear = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        number->SetText(digits);
        build += SecondsSince(start);
        start = Clock::now();
        number->SetText("");
        clear += SecondsSince(start);
    }
    const double rounds = double(state.iterations());
    state.counters["build_ms"] = build * 1e3 / rounds;
    state.counters["clear_ms"] = clear * 1e3 / rounds;
    state.counters["ratio"] = clear / build;
}
BENCHMARK(BM_ImageNumberText)->Arg(4000)->Arg(40000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
