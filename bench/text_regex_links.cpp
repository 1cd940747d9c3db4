// Finding and laying out the link regions of a rich-text label at two sizes, in one run:
//   RegexLinks  a consent-style text of 1,000 and then 10,000 links, set on a label with one
//               link pattern and laid out; "growth" = time at 10,000 / time at 1,000
//               (about 10 when the cost is in proportion to the links)
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "engine/loop/Player.h"
#include "engine/text/RegexLinkLabel.h"

namespace {

using namespace zef::engine;
using Clock = std::chrono::steady_clock;

std::string ConsentText(int links) {
    std::string text;
    for (int i = 0; i < links; ++i) text += "Read the <a href=terms>terms</a> and agree. ";
    return text;
}

// Seconds to set `text` on the label and lay it out.
double SetAndLayOut(RegexLinkLabel& label, const std::string& text) {
    label.SetText("");
    const auto start = Clock::now();
    label.SetText(text);
    benchmark::DoNotOptimize(label.characters().size());
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_RegexLinks(benchmark::State& state) {
    Player player;
    GameObject* object = player.world().CreateGameObject("Consent");
    object->AddRectTransform().sizeDelta = {1080, 1920};
    auto* label = object->AddComponent<RegexLinkLabel>();
    label->AddRegexLink("(?<=<a href=terms>).*?(?=</a>)", Color{0, 0, 1, 1}, nullptr);
    const std::string small = ConsentText(1000);
    const std::string large = ConsentText(10000);

    double smallTime = 0;
    double largeTime = 0;
    for (auto _ : state) {
        smallTime += SetAndLayOut(*label, small);
        largeTime += SetAndLayOut(*label, large);
    }
    if (label->Matches(0).size() != 10000) state.SkipWithError("the links were not all found");
    const double rounds = double(state.iterations());
    state.counters["ms_1000"] = smallTime * 1e3 / rounds;
    state.counters["ms_10000"] = largeTime * 1e3 / rounds;
    state.counters["growth"] = largeTime / smallTime;
}
BENCHMARK(BM_RegexLinks)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
