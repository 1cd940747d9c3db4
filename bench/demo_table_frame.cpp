// Cost of a frame of the demo game at 1080 x 1920 in the software target: the packed demo
// (content/demo) played as in a window (`-- --play`), draw one chosen on its start screen, so
// all 52 cards lie on the table, and the cards of a pile dragged with the pointer moving every
// frame (so the scripts move them and the event system and the layout run each frame).
// Against it, in the same run, the frame of an empty screen (a canvas with nothing on it). A
// frame is the player's step and its picture. "ratio" is game / empty; the goal is at most 3.
#include <benchmark/benchmark.h>

#include <memory>

#include "contentbuild/ContentPacker.h"
#include "engine/app/Application.h"
#include "engine/loop/Player.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "BatchTiming.h"
#include "shell/HostExports.h"
#include "shell/Main.h"
#include "support/TempDir.h"
#include "window/FrameRenderer.h"

namespace {

using namespace zef::engine;

constexpr int kWidth = 1080, kHeight = 1920;
constexpr double kFrame = 1.0 / 60;
constexpr int kBatch = 8;
// Screen points of the start screen's draw-one button and of the seventh pile's top card just
// after the deal, as the table lays itself out for this screen (klondike.table's PressPoint:
// cards 138 x 193, the seventh column 456 right of the centre).
constexpr Vector2 kDrawOne{kWidth / 2.0f, kHeight / 2.0f + 100};
constexpr Vector2 kSeventhPileTop{kWidth / 2.0f + 456, kHeight / 2.0f + 526};
// Frames until the start screen is ready (the loading screen and its fade), and of a fade.
constexpr int kStartScreenReady = 50, kFadeFrames = 30;

void Push(Player& player, PointerInput::Kind kind, Vector2 at) {
    player.input().PushPointer({kind, at, 0});
}

// The packed demo in its player, as `zefhost run BUILD --screen 1080x1920 -- --play` sets it up.
struct Game {
    Game() {
        zef::PackContent({ZEF_SOURCE_DIR "/content/demo", dir / "build", false});
        Application::SetDataPath((dir / "build").string());
        Application::SetStreamingAssetsPath((dir / "build" / "StreamingAssets").string());
        Application::SetPersistentDataPath((dir / "data").string());
        std::filesystem::create_directories(dir / "data");
        PlayerPrefs::Open(dir / "data" / "prefs.sqlite");
        Application::SetCommandLineArgs({"--play"});
        zef::RegisterHostExports();
        player = std::make_unique<Player>();
        player->SetScreenSize(kWidth, kHeight);
        World& world = player->world();
        world.CreateGameObject("Canvas")->AddComponent<Canvas>();
        world.CreateGameObject("EventSystem")->AddComponent<EventSystem>();
        world.CreateGameObject("MainLogic")->AddComponent<zef::Main>();
        Steps(kStartScreenReady);
        Push(*player, PointerInput::Kind::Down, kDrawOne);
        Push(*player, PointerInput::Kind::Up, kDrawOne);
        Steps(kFadeFrames);
        Push(*player, PointerInput::Kind::Down, kSeventhPileTop);
        Push(*player, PointerInput::Kind::Move, {kSeventhPileTop.x - 200, kSeventhPileTop.y - 300});
        player->Step(kFrame);
    }
    ~Game() {
        player.reset();
        PlayerPrefs::Close();
        Application::Reset();
    }
    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) player->Step(kFrame);
    }
    // The cards of the drag and their shadow, in the table's drag layer (0 without a drag).
    std::size_t DraggedElements() const {
        GameObject* table = player->world().Find("Canvas")->FindChild("Table");
        GameObject* drag = table != nullptr ? table->FindChild("Drag") : nullptr;
        return drag != nullptr ? drag->children().size() : 0;
    }
    void Frame(zef::window::FrameRenderer& renderer) {
        flip = !flip;
        Push(*player, PointerInput::Kind::Move, {kSeventhPileTop.x - (flip ? 200.0f : 260.0f), kSeventhPileTop.y - 300});
        player->Step(kFrame);
        renderer.Draw(player->world());
    }

    zef::test::TempDir dir;
    std::unique_ptr<Player> player;
    bool flip = false;
};

// Nanoseconds per frame of `frame`, over one batch.
template <typename Frame>
double BatchNs(Frame&& frame) {
    return zef::bench::SecondsPerRun(kBatch, frame) * 1e9;
}

// The game and the empty screen in turn, a batch each per round, so that drift in the machine
// hits both alike. The empty screen's player is made afresh each round (one player is current
// at a time, the latest made), outside the timing.
void BM_DemoTableFrameAgainstEmptyScreen(benchmark::State& state) {
    Game game;
    if (game.DraggedElements() < 2) {
        state.SkipWithError("no drag in progress on the demo's table");
        return;
    }
    zef::window::FrameRenderer renderer(kWidth, kHeight);
    double gameNs = 0, emptyNs = 0;
    for (auto _ : state) {
        gameNs += BatchNs([&] { game.Frame(renderer); });
        state.PauseTiming();
        {
            Player empty;
            empty.SetScreenSize(kWidth, kHeight);
            empty.world().CreateGameObject("Canvas")->AddComponent<Canvas>();
            state.ResumeTiming();
            emptyNs += BatchNs([&] {
                empty.Step(kFrame);
                renderer.Draw(empty.world());
            });
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    const auto rounds = static_cast<double>(state.iterations());
    state.counters["game_ms"] = gameNs / rounds / 1e6;
    state.counters["empty_ms"] = emptyNs / rounds / 1e6;
    state.counters["ratio"] = gameNs / emptyNs;
}
BENCHMARK(BM_DemoTableFrameAgainstEmptyScreen)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
