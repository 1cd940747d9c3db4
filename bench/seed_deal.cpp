// Deal making against the same shuffle written in the embedded LuaJIT (math.randomseed,
// math.random(#src), table.remove over the 52 codes), timed in the same run:
//   RandomPileDecode  "speedup" = Lua shuffle time / RandomPile::Decode time  (goal: 5 or more)
//   RandomSeed        "speedup" = Lua shuffle time / SeedSystem::RandomSeed time, JSON
//                     document included  (goal: 2 or more)
//   GetSeed           "ns_per_call" on 10,000 configured deals with a full history (goal: < 2000)
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <chrono>
#include <stdexcept>
#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "seed/JitRandom.h"
#include "seed/SeedConfigModel.h"
#include "seed/SeedModel.h"
#include "seed/SeedSystem.h"
#include "seed/SeedTools.h"

namespace {

using namespace zef::seed;
using Clock = std::chrono::steady_clock;

// Times making deals in C++ and in LuaJIT from the same seeds, and separately times choosing a
// configured deal. CompareWithLua alternates the two sides: LuaShuffle::Time shuffles a block of
// seeds inside one Lua call, TimeOurs passes the same block to the given function, and the next
// round moves on to fresh seeds. The counters come from the summed wall times of both sides.
// BM_GetSeed has no Lua peer and keeps its own clock.
constexpr int kDealsPerRound = 1000;

// The codes are built once, when the chunk runs; suit 2 with r = 11 gives "2J". Each seed works on
// a fresh copy because table.remove empties it: the first draw picks among 52 codes, the last from
// 1.
constexpr const char* kLuaShuffle = R"lua(
    local codes = {}
    for suit = 0, 3 do
        for r = 1, 13 do codes[#codes + 1] = suit .. string.sub("1234567890JQK", r, r) end
    end
    function shuffle_many(first, count)
        local last
        for seed = first, first + count - 1 do
            math.randomseed(seed)
            local src = {}
            for i = 1, 52 do src[i] = codes[i] end
            local out = {}
            for i = 1, 52 do out[i] = table.remove(src, math.random(#src)) end
            last = out
        end
        return last[1]
    end
)lua";

class LuaShuffle {
  public:
    LuaShuffle() : L(luaL_newstate()) {
        if (L == nullptr) throw std::runtime_error("luaL_newstate failed");
        luaL_openlibs(L);
        // Loading only compiles the chunk; the pcall runs it, and that defines the global
        // shuffle_many. If compiling fails, the pcall is skipped.
        if (luaL_loadstring(L, kLuaShuffle) != 0 || lua_pcall(L, 0, 0, 0) != 0)
            throw std::runtime_error("lua setup");
    }
    ~LuaShuffle() { lua_close(L); }
    // A copy would close the same Lua state a second time.
    LuaShuffle(const LuaShuffle&) = delete;
    LuaShuffle& operator=(const LuaShuffle&) = delete;

    // Seconds for `count` shuffles from seed `first` on.
    double Time(int first, int count) {
        // The timing includes one global lookup and one protected call, spread over the whole
        // block of shuffles.
        const auto start = Clock::now();
        lua_getglobal(L, "shuffle_many");
        lua_pushinteger(L, first);
        lua_pushinteger(L, count);
        if (lua_pcall(L, 2, 1, 0) != 0) throw std::runtime_error(lua_tostring(L, -1));
        // Removes the single result, so the Lua stack is back at its earlier height for the next
        // round.
        lua_pop(L, 1);
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

  private:
    lua_State* L;
};

// Seconds for `deal` on seeds `first` to `first + count - 1`, the range LuaShuffle::Time covers.
// Building and destroying each result is part of the time.
template <typename Deal>
double TimeOurs(int first, int count, Deal&& deal) {
    const auto start = Clock::now();
    for (int seed = first; seed < first + count; ++seed) benchmark::DoNotOptimize(deal(seed));
    return std::chrono::duration<double>(Clock::now() - start).count();
}

template <typename Deal>
void CompareWithLua(benchmark::State& state, Deal&& deal) {
    LuaShuffle lua;
    double luaSeconds = 0;
    double ourSeconds = 0;
    int first = 1;
    for (auto _ : state) {
        luaSeconds += lua.Time(first, kDealsPerRound);
        ourSeconds += TimeOurs(first, kDealsPerRound, deal);
        // Round one uses seeds 1 to 1,000, round two 1,001 to 2,000.
        first += kDealsPerRound;
    }
    const double deals = double(state.iterations()) * kDealsPerRound;
    state.counters["lua_ns"] = luaSeconds * 1e9 / deals;
    state.counters["ours_ns"] = ourSeconds * 1e9 / deals;
    state.counters["speedup"] = luaSeconds / ourSeconds;
}

void BM_RandomPileDecode(benchmark::State& state) {
    CompareWithLua(state, [](int seed) { return RandomPile::Decode(seed); });
}
BENCHMARK(BM_RandomPileDecode)->UseRealTime()->MinTime(1);

void BM_RandomSeed(benchmark::State& state) {
    CompareWithLua(state, [](int seed) { return SeedSystem::RandomSeed(seed); });
}
BENCHMARK(BM_RandomSeed)->UseRealTime()->MinTime(1);

void BM_GetSeed(benchmark::State& state) {
    Log::Level = LogLevel::Warning;  // the facade's information line is not what is measured
    constexpr int kDeals = 10000;
    std::vector<SeedConfigItem> items;
    const std::string deck = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    for (int i = 0; i < kDeals; ++i) {
        // Types cycle through 1 to 6 and difficulties through 1 to 3. As 3 divides 6, the type
        // fixes the difficulty: types 1 and 4 get difficulty 1.
        items.push_back({"deal_" + std::to_string(i), deck, static_cast<ESeedType>(1 + i % 6),
                         static_cast<ESeedDifficulty>(1 + i % 3)});
    }
    SeedConfigModel config;
    config.SetItems(std::move(items));
    config.InitSeedConstant("1|3-0;70;30;0|10-0;40;40;20");
    SeedModel history;
    history.InitModel();
    for (int i = 0; i < static_cast<int>(SeedModel::SEED_MAX); ++i) {
        // Steps of 6 pick deals 0, 6, 12 and so on, which share type 1 and difficulty 1. The last
        // configured deal is 9,999, so SEED_MAX can be at most 1,667 for these names to exist.
        history.PlaySeed(config.GetSeedItem("deal_" + std::to_string(i * 6)));
    }
    // Started after the configuration and history are filled, so the setup is not counted.
    const auto start = Clock::now();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            SeedSystem::GetSeedFrom(config, history, EGameType::Normal, EDraw::Draw1, 40));
    }
    const std::chrono::duration<double, std::nano> elapsed = Clock::now() - start;
    state.counters["ns_per_call"] = elapsed.count() / double(state.iterations());
}
BENCHMARK(BM_GetSeed)->UseRealTime()->MinTime(1);

}  // namespace

BENCHMARK_MAIN();
