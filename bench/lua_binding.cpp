// A bound static host function against a raw lua_CFunction doing the same work, both called
// from the same Lua loop in the same runtime. The "ratio" counter is bound time / raw time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "lua/LuaRuntime.h"
#include "lua/bind/Binding.h"

namespace {

// An empty type that serves only as the key under which the bound function is registered.
struct Adder {};

// Lua passes the arguments at stack positions 1 and 2; the return value tells it how many results
// were pushed.
int RawAdd(lua_State* L) {
    lua_pushnumber(L, luaL_checknumber(L, 1) + luaL_checknumber(L, 2));
    return 1;
}

// The registry outlives a single call of the benchmark, which the library may call repeatedly, so
// a second registration is skipped.
void RegisterOnce() {
    auto& registry = zef::lua::BindingRegistry::Instance();
    if (registry.Contains<Adder>()) return;
    registry.Class<Adder>("Bench", "Adder").Static("Add", [](double a, double b) { return a + b; });
}

constexpr int kCallsPerLoop = 100000;

double SecondsFor(zef::lua::LuaRuntime& runtime, const std::string& loop) {
    const auto start = std::chrono::steady_clock::now();
    runtime.DoString(loop);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The function is fetched into a local once, so the loop times calls and not table lookups. Adding
// 1 on each pass must end at 100000, which the assert confirms.
std::string LoopCalling(const std::string& function) {
    return "local f, s = " + function + ", 0 for i = 1, " + std::to_string(kCallsPerLoop) +
           " do s = f(s, 1) end assert(s == " + std::to_string(kCallsPerLoop) + ")";
}

void BM_BoundStaticVersusRawCFunction(benchmark::State& state) {
    RegisterOnce();
    zef::lua::LuaRuntime runtime;
    lua_State* L = runtime.State();
    lua_pushcfunction(L, &RawAdd);
    lua_setglobal(L, "rawAdd");
    const std::string bound = LoopCalling("Host.Bench.Adder.Add");
    const std::string raw = LoopCalling("rawAdd");
    double boundSeconds = 0;
    double rawSeconds = 0;
    for (auto _ : state) {
        boundSeconds += SecondsFor(runtime, bound);
        rawSeconds += SecondsFor(runtime, raw);
    }
    // Both times include the loop itself, which pulls the ratio somewhat towards 1.
    state.counters["ratio"] = boundSeconds / rawSeconds;
    // For example, 0.05 s over 10 iterations is a million calls, or 50 ns each.
    state.counters["bound_ns_per_call"] = boundSeconds * 1e9 / (kCallsPerLoop * double(state.iterations()));
    state.counters["raw_ns_per_call"] = rawSeconds * 1e9 / (kCallsPerLoop * double(state.iterations()));
}
BENCHMARK(BM_BoundStaticVersusRawCFunction)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
