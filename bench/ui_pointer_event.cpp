// Cost of a frame with a click on a 500-element screen: a press and a release queued as the
// player queues them, taken by EventSystem::Update, which brings the layout up to date and
// routes both (raycast for the topmost target; enter/exit, down, up and click to the hit
// object's handlers), against a bare loop testing the same 500 rectangles for the point
// twice. "us_per_click_frame" must stay under 50; "ratio" is the frame / bare.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <vector>

#include "engine/loop/Player.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"

namespace {

using namespace zef::engine;

constexpr int kPanels = 50;                           // 10 x 5 panels of 100 x 100 on a 1000 x 500 screen
constexpr int kPerPanel = 9;                          // each with 9 buttons of 30 x 30 inside
constexpr int kElements = kPanels * (1 + kPerPanel);  // 500

struct Screen {
    Screen() {
        player.SetScreenSize(1000, 500);
        GameObject* canvas = player.world().CreateGameObject("Canvas");
        canvas->AddComponent<Canvas>();
        for (int p = 0; p < kPanels; ++p) {
            GameObject* panel =
                Element("Panel", canvas, {-450.0f + 100 * (p % 10), -200.0f + 100 * (p / 10)}, 100);
            for (int b = 0; b < kPerPanel; ++b) {
                GameObject* button =
                    Element("Button", panel, {-32.0f + 32 * (b % 3), -32.0f + 32 * (b / 3)}, 30);
                button->AddComponent<Button>()->onClick.AddListener([this] { ++clicks; });
            }
        }
        player.world().CreateGameObject("EventSystem")->AddComponent<EventSystem>();
        player.Step(1.0 / 60);
        system = EventSystem::current();
        system->RebuildCanvases();
        for (Canvas* c : player.world().FindObjectsOfType<Canvas>()) {
            for (const auto& item : c->drawList()) quads.push_back(item.corners);
        }
    }
    GameObject* Element(const char* name, GameObject* parent, Vector2 at, float side) {
        GameObject* object = player.world().CreateGameObject(name, parent);
        RectTransform& rect = object->AddRectTransform();
        rect.anchoredPosition = at;
        rect.sizeDelta = {side, side};
        object->AddComponent<Image>();
        return object;
    }
    // A frame with a press and a release (the release clicking), on buttons far apart in
    // turn, so the hover leaves one panel and enters another every time.
    void ClickFrame(int i) {
        const Vector2 at = Target(i);
        player.input().PushPointer({PointerInput::Kind::Down, at, 0});
        player.input().PushPointer({PointerInput::Kind::Up, at, 0});
        system->Update();
    }
    void Bare(int i) {
        const Vector2 at = Target(i);
        for (int repeat = 0; repeat < 2; ++repeat) {
            int hit = -1;
            for (int q = static_cast<int>(quads.size()) - 1; q >= 0 && hit < 0; --q) {
                const auto& quad = quads[static_cast<std::size_t>(q)];
                if (at.x >= quad[0].x && at.x <= quad[2].x && at.y >= quad[0].y && at.y <= quad[2].y) hit = q;
            }
            benchmark::DoNotOptimize(hit);
        }
    }
    // The centre of a button in the first or the last panel.
    static Vector2 Target(int i) { return i % 2 == 0 ? Vector2{50, 50} : Vector2{950, 450}; }

    Player player;
    EventSystem* system = nullptr;
    std::vector<std::array<Vector2, 4>> quads;
    long clicks = 0;
};

void BM_ClickFrameVsBareHitTest(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    constexpr int kBatch = 64;
    Screen screen;
    if (screen.quads.size() != kElements) {
        state.SkipWithError("the screen does not have 500 elements");
        return;
    }
    Clock::duration bare{}, routed{};
    long frames = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int i = 0; i < kBatch; ++i) screen.Bare(i);
        const auto middle = Clock::now();
        for (int i = 0; i < kBatch; ++i) screen.ClickFrame(i);
        const auto end = Clock::now();
        bare += middle - start;
        routed += end - middle;
        frames += kBatch;
    }
    if (screen.clicks != frames) state.SkipWithError("a press and release did not click");
    state.counters["ratio"] = std::chrono::duration<double>(routed) / std::chrono::duration<double>(bare);
    state.counters["us_per_click_frame"] = std::chrono::duration<double, std::micro>(routed).count() / frames;
}
BENCHMARK(BM_ClickFrameVsBareHitTest);

}  // namespace

BENCHMARK_MAIN();
