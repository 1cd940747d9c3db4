// Cost of the engine's frame loop: one Player frame over 100 idle components, against a bare
// loop making the same 100 virtual Update calls. The "ratio" counter is player / bare.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "engine/loop/Player.h"

namespace {

using zef::engine::Component;
using zef::engine::Player;

constexpr int kComponents = 100;
constexpr double kFrame = 1.0 / 60;

class IdleComponent : public Component {
  public:
    void Update() override { ++mFrames; }

  private:
    long mFrames = 0;
};

struct Scene {
    Scene() {
        for (int i = 0; i < kComponents; ++i) {
            components.push_back(player.world().CreateGameObject("idle")->AddComponent<IdleComponent>());
        }
        player.Step(kFrame);  // Start runs and unused hooks drop out
    }
    void BareFrame() {
        for (Component* component : components) component->Update();
        benchmark::ClobberMemory();
    }
    void PlayerFrame() {
        player.Step(kFrame);
        benchmark::ClobberMemory();
    }

    Player player;
    std::vector<Component*> components;
};

void BM_BareLoop(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) scene.BareFrame();
}
BENCHMARK(BM_BareLoop);

void BM_PlayerFrame(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) scene.PlayerFrame();
}
BENCHMARK(BM_PlayerFrame);

// Both in one run, interleaved in batches so that drift in the machine hits both alike.
void BM_PlayerFrameVsBareLoop(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    constexpr int kBatch = 64;
    Scene scene;
    Clock::duration bare{}, frames{};
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int i = 0; i < kBatch; ++i) scene.BareFrame();
        const auto middle = Clock::now();
        for (int i = 0; i < kBatch; ++i) scene.PlayerFrame();
        const auto end = Clock::now();
        bare += middle - start;
        frames += end - middle;
    }
    state.counters["ratio"] = std::chrono::duration<double>(frames) / std::chrono::duration<double>(bare);
}
BENCHMARK(BM_PlayerFrameVsBareLoop);

}  // namespace

BENCHMARK_MAIN();
