// Frame overhead of the app shell: Main driving a script application whose update and
// lateUpdate do nothing, against a bare loop calling the same two functions through
// lua_pcall. The "ratio" counter is Main's time per frame over the bare loop's.
#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <chrono>
#include <memory>

#include "engine/assets/Resources.h"
#include "engine/log/LogSinks.h"
#include "engine/loop/Player.h"
#include "res/BuiltinPackageKit.h"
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

void CallMethod(lua_State* L, const char* name) {
    lua_getfield(L, -1, name);
    lua_pushvalue(L, -2);
    lua_pushnumber(L, kFrame);
    if (lua_pcall(L, 2, 0, 0) != 0) lua_pop(L, 1);
}

// Nanoseconds per frame of the bare loop.
double BareLoop(int frames) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    luaL_dostring(L, kIdleApplication);
    lua_getglobal(L, "Application");
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        CallMethod(L, "update");
        CallMethod(L, "lateUpdate");
    }
    auto elapsed = std::chrono::steady_clock::now() - start;
    lua_close(L);
    return std::chrono::duration<double, std::nano>(elapsed).count() / frames;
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

    constexpr int kFrames = 20000;
    const double bare = BareLoop(kFrames);
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) player.Step(kFrame);
    const double main =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / kFrames;

    for (auto _ : state) player.Step(kFrame);
    state.counters["bare_ns"] = bare;
    state.counters["main_ns"] = main;
    state.counters["ratio"] = main / bare;
    zef::engine::Resources::SetRoot({});
}
BENCHMARK(BM_MainFrame);

}  // namespace

BENCHMARK_MAIN();
