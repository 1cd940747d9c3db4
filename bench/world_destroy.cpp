// Destroying objects against creating them, at sizes from a thousand to a million, in one run:
//   DestroyParent/N   one parent with N children, each child with a component, destroyed at
//                     once; "ratio" = destroy time / create time  (goal: 2 or less at every N)
//   QuitWithRoots/N   N root objects with a component each, destroyed with their player;
//                     "ratio" = quit time / create time  (goal: 2 or less)
// Linear work shows as the same ratio at every size.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <optional>
#include <string>

#include "BatchTiming.h"
#include "engine/loop/Player.h"

namespace {

using namespace zef::engine;
using Clock = std::chrono::steady_clock;
using zef::bench::SecondsSince;

// Something for the world to register and call on destruction, as a real object carries.
class Marker : public Component {
  public:
    void OnDestroy() override { benchmark::DoNotOptimize(this); }
};

void CreateMarked(World& world, int count, GameObject* parent) {
    for (int i = 0; i < count; ++i) world.CreateGameObject("object", parent)->AddComponent<Marker>();
}

void Report(benchmark::State& state, double create, double destroy) {
    const double rounds = double(state.iterations());
    state.counters["create_ms"] = create * 1e3 / rounds;
    state.counters["destroy_ms"] = destroy * 1e3 / rounds;
    state.counters["ratio"] = destroy / create;
}

void BM_DestroyParent(benchmark::State& state) {
    const int count = int(state.range(0));
    Player player;
    World& world = player.world();
    double create = 0;
    double destroy = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        GameObject* parent = world.CreateGameObject("parent");
        CreateMarked(world, count, parent);
        create += SecondsSince(start);

        start = Clock::now();
        world.DestroyImmediate(parent);
        destroy += SecondsSince(start);
    }
    Report(state, create, destroy);
}
BENCHMARK(BM_DestroyParent)
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1)
    ->UseRealTime();

void BM_QuitWithRoots(benchmark::State& state) {
    const int count = int(state.range(0));
    double create = 0;
    double destroy = 0;
    for (auto _ : state) {
        std::optional<Player> player(std::in_place);
        auto start = Clock::now();
        CreateMarked(player->world(), count, nullptr);
        create += SecondsSince(start);

        start = Clock::now();
        player.reset();
        destroy += SecondsSince(start);
    }
    Report(state, create, destroy);
}
BENCHMARK(BM_QuitWithRoots)
    ->Arg(20000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1)
    ->UseRealTime();

// By default glibc hands freed memory back to the system once the top of the heap passes a
// threshold that it raises each time a large block is freed, so whether a round's creation
// pays page faults for memory the previous round gave back depends on which big buffer was
// freed last. Kept memory takes the system out: every round creates in memory already mapped,
// and the ratio compares our creating and destroying alone.
void KeepFreedMemory() {
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
}

}  // namespace

int main(int argc, char** argv) {
    KeepFreedMemory();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
