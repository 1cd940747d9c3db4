// Frame overhead of the app shell: Main driving a script application whose update and
// lateUpdate do nothing, against a bare loop calling the same two functions through
// lua_pcall. The two run interleaved in batches, so drift in the machine hits both alike.
// Its "ratio" counter is Main's time per frame over the bare loop's (the goal is at most 1.5).
// BM_InterfaceCalls and BM_EmptyPlayerFrame split Main's frame into its two script calls
// through the bound interface and the engine's frame around them, to show where it goes.
#include <benchmark/benchmark.h>
#include <lua.hpp>


#include "engine/assets/Resources.h"
#include "engine/loop/Player.h"
#include "lua/LuaRuntime.h"
#include "res/BuiltinPackageKit.h"
#include "BatchTiming.h"
#include "shell/HostExports.h"
#include "shell/Main.h"
#include "support/TempDir.h"

namespace {


constexpr const char* kIdleApplication = R"(
Application = {}
function Application:update(dt) end
function Application:lateUpdate(dt) end
)";
constexpr double kFrame = 1.0 / 60;
constexpr int kBatch = 64;

// Two lua_pcall calls a frame on a plain state, the least any host can do.
class BareLoop {
  public:
    BareLoop() : mState(luaL_newstate()) {
        luaL_openlibs(mState);
        luaL_dostring(mState, kIdleApplication);
        lua_getglobal(mState, "Application");
    }
    ~BareLoop() { lua_close(mState); }
    BareLoop(const BareLoop&) = delete;
    BareLoop& operator=(const BareLoop&) = delete;

    void Frame() {
        CallMethod("update");
        CallMethod("lateUpdate");
    }

  private:
    void CallMethod(const char* name) {
        lua_getfield(mState, -1, name);
        lua_pushvalue(mState, -2);
        lua_pushnumber(mState, kFrame);
        if (lua_pcall(mState, 2, 0, 0) != 0) lua_pop(mState, 1);
    }

    lua_State* mState;
};

// Nanoseconds per frame of `frame`, over one batch.
template <typename Frame>
double BatchNs(Frame&& frame) {
    return zef::bench::SecondsPerRun(kBatch, frame) * 1e9;
}

void BM_MainFrame(benchmark::State& state) {
    zef::RegisterHostExports();
    zef::test::TempDir content;
    content.Write("Application.lua", kIdleApplication);
    zef::testing::ShipBuiltinAssets(content.path(), {"Application.lua"});
    zef::engine::Resources::SetRoot(content.path());
    zef::engine::Player player;
    auto* root = player.world().CreateGameObject("MainLogic")->AddComponent<zef::Main>();
    player.Step(kFrame);
    if (!root->luaApplication) {
        state.SkipWithError("the idle application did not load");
        return;
    }

    BareLoop bare;
    double bareNs = 0;
    double mainNs = 0;
    for (auto _ : state) {
        bareNs += BatchNs([&] { bare.Frame(); });
        mainNs += BatchNs([&] { player.Step(kFrame); });
    }
    state.counters["bare_ns"] = bareNs / static_cast<double>(state.iterations());
    state.counters["main_ns"] = mainNs / static_cast<double>(state.iterations());
    state.counters["ratio"] = mainNs / bareNs;
    zef::engine::Resources::SetRoot({});
}
BENCHMARK(BM_MainFrame);

// Main's two script calls alone, through the bound interface as Main makes them.
void BM_InterfaceCalls(benchmark::State& state) {
    zef::RegisterHostExports();
    zef::lua::LuaRuntime runtime;
    runtime.DoString(kIdleApplication, "idle application");
    const auto application = runtime.BindInterface(runtime.Global().Get<zef::lua::LuaTable>("Application"));
    constexpr float kDelta = 1.0f / 60;
    for (auto _ : state) {
        application.Call("update", kDelta);
        application.Call("lateUpdate", kDelta);
    }
}
BENCHMARK(BM_InterfaceCalls);

// The engine's frame with nothing in the scene.
void BM_EmptyPlayerFrame(benchmark::State& state) {
    zef::engine::Player player;
    for (auto _ : state) player.Step(kFrame);
}
BENCHMARK(BM_EmptyPlayerFrame);

}  // namespace

BENCHMARK_MAIN();
