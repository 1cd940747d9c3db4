// A frame of 200 running path tweens (each object looping along 4 straight segments) against
// 200 hand-written linear interpolations along the same paths, timed in the same run:
//   PathTweenFrame  "ratio" = tween runner time / hand-written time  (goal: 2 or less)
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "BatchTiming.h"
#include "engine/loop/Player.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace {

using namespace zef::engine;

constexpr int kTweens = 200;
constexpr float kDuration = 60;  // one loop; they loop forever
constexpr float kFrame = 1.0f / 60;
constexpr int kFramesPerRound = 100;

std::vector<Vector3> PathFor(int i) {
    const float f = static_cast<float>(i);
    return {{f, 1, 0}, {f + 1, 1, 1}, {f + 1, 0, 2}, {f, 0, 3}};
}

// The peer: each object's path with its distances, moved by the fraction of time elapsed.
struct HandTween {
    Transform* transform;
    std::vector<Vector3> points;
    std::vector<float> distances;
    float elapsed = 0;

    void Step(float dt) {
        elapsed += dt;
        if (elapsed >= kDuration) elapsed -= kDuration;
        const float wanted = elapsed / kDuration * distances.back();
        std::size_t i = 1;
        while (i + 1 < points.size() && distances[i] < wanted) ++i;
        const float t = (wanted - distances[i - 1]) / (distances[i] - distances[i - 1]);
        transform->SetPosition(points[i - 1] + (points[i] - points[i - 1]) * t);
    }
};

void BM_PathTweenFrame(benchmark::State& state) {
    Player player;
    std::vector<HandTween> hand;
    TweenRunner* runner = nullptr;
    for (int i = 0; i < kTweens; ++i) {
        GameObject* tweened = player.world().CreateGameObject("tweened");
        auto tween = std::make_shared<PathTween>(*tweened, PathFor(i), kDuration);
        tween->SetLoops(-1);
        Tweens::Play(std::move(tween));
        GameObject* moved = player.world().CreateGameObject("moved");
        HandTween peer{&moved->transform(), {Vector3{}}, {0}};
        for (const Vector3& point : PathFor(i)) {
            const Vector3 d = point - peer.points.back();
            peer.distances.push_back(peer.distances.back() + std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z));
            peer.points.push_back(point);
        }
        hand.push_back(std::move(peer));
    }
    runner = player.world().FindByPath("[Tweens]")->GetComponent<TweenRunner>();
    runner->StepAll(0);  // every tween begins

    double ours = 0;
    double peer = 0;
    for (auto _ : state) {
        ours += zef::bench::SecondsPerRun(kFramesPerRound, [&] { runner->StepAll(kFrame); });
        peer += zef::bench::SecondsPerRun(kFramesPerRound, [&] {
            for (HandTween& tween : hand) tween.Step(kFrame);
        });
    }
    if (runner->tweens().size() != kTweens) state.SkipWithError("a tween ended during the run");
    const double rounds = double(state.iterations());
    state.counters["ours_us"] = ours * 1e6 / rounds;
    state.counters["hand_us"] = peer * 1e6 / rounds;
    state.counters["ratio"] = ours / peer;
}
BENCHMARK(BM_PathTweenFrame)->UseRealTime()->MinTime(1);

}  // namespace

BENCHMARK_MAIN();
