// Cost of the screen components in a frame: a 500-element screen (450 images, 50 progress
// bars, 50 opacity groups over two sprite renderers each) laid out and stepped once, with
// every bar animating and every group fading, against the same frame with them idle. The
// "ratio" counter (running / idle) must stay at most 1.5; "us_per_idle_frame" under 50.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "engine/loop/Player.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "ui/OpacityGroup_SP.h"
#include "ui/ProgressBar.h"

namespace {

using namespace zef::engine;
using zef::OpacityGroup_SP;
using zef::ProgressBar;

constexpr int kRows = 50;  // each: a frame image, a fill image and 7 icons (450), a bar, a group

struct Screen {
    Screen() {
        player.SetScreenSize(1080, 1920);
        GameObject* root = player.world().CreateGameObject("Canvas");
        canvas = root->AddComponent<Canvas>();
        for (int row = 0; row < kRows; ++row) {
            GameObject* frame = Image("Row", root, {0, -900.0f + 36 * row}, {1000, 30});
            GameObject* fill = Image("Fill", frame, {0, 0}, {0, 30});
            for (int icon = 0; icon < 7; ++icon) Image("Icon", frame, {-400.0f + 100 * icon, 0}, {30, 30});
            auto* bar = frame->AddComponent<ProgressBar>();
            bar->SetTargetBar(fill);
            bar->maxLangth = 1000;
            bars.push_back(bar);
            GameObject* effect = player.world().CreateGameObject("Effect", frame);
            for (int sprite = 0; sprite < 2; ++sprite) {
                player.world().CreateGameObject("Sprite", effect)->AddComponent<SpriteRenderer>();
            }
            auto* group = effect->AddComponent<OpacityGroup_SP>();
            group->isInitedZero = false;
            groups.push_back(group);
        }
        player.world().CreateGameObject("EventSystem")->AddComponent<EventSystem>();
        player.Step(kFrame);
    }
    GameObject* Image(const char* name, GameObject* parent, Vector2 at, Vector2 size) {
        GameObject* object = player.world().CreateGameObject(name, parent);
        RectTransform& rect = object->AddRectTransform();
        rect.anchoredPosition = at;
        rect.sizeDelta = size;
        object->AddComponent<zef::engine::Image>();
        return object;
    }
    // One frame: the components' steps, then the layout a renderer asks for before drawing.
    // Running, every bar animates (a new animation once the last one ends) and every group
    // gets a new alpha; idle, the bars stand still and the alphas stay.
    void Frame(bool running) {
        if (running) {
            flip = !flip;
            for (ProgressBar* bar : bars) {
                if (!bar->isPlaying) bar->ProgressTo(flip ? 1.0f : 0.0f, 0.5f);
            }
            for (OpacityGroup_SP* group : groups) group->alpha = flip ? 0.4f : 0.6f;
        }
        player.Step(kFrame);
        canvas->Rebuild();
        benchmark::ClobberMemory();
    }
    void StopBars() {
        for (ProgressBar* bar : bars) bar->isPlaying = false;
    }

    static constexpr double kFrame = 1.0 / 60;
    Player player;
    Canvas* canvas = nullptr;
    std::vector<ProgressBar*> bars;
    std::vector<OpacityGroup_SP*> groups;
    bool flip = false;
};

// One screen (one player), idle and running batches interleaved so that drift in the
// machine hits both alike.
void BM_RunningVsIdleScreen(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    constexpr int kBatch = 16;
    Screen screen;
    Clock::duration idleTime{}, runningTime{};
    for (auto _ : state) {
        screen.StopBars();
        const auto start = Clock::now();
        for (int i = 0; i < kBatch; ++i) screen.Frame(false);
        const auto middle = Clock::now();
        for (int i = 0; i < kBatch; ++i) screen.Frame(true);
        const auto end = Clock::now();
        idleTime += middle - start;
        runningTime += end - middle;
    }
    state.counters["ratio"] =
        std::chrono::duration<double>(runningTime) / std::chrono::duration<double>(idleTime);
    const double frames = static_cast<double>(state.iterations() * kBatch);
    state.counters["us_per_frame"] = std::chrono::duration<double, std::micro>(runningTime).count() / frames;
    state.counters["us_per_idle_frame"] = std::chrono::duration<double, std::micro>(idleTime).count() / frames;
}
BENCHMARK(BM_RunningVsIdleScreen);

}  // namespace

BENCHMARK_MAIN();
