/*
 * Runs reference sequences and shuffles inside a private LuaJIT state. The constructor defines two
 * global Lua functions, and Sequence and Shuffle push arguments for them, go through Call and copy
 * the results out. Both leave the Lua stack as they found it, so one oracle can serve thousands of
 * calls. Lua errors surface as std::runtime_error.
 */
#pragma once
// A bare LuaJIT state whose own math.random is the reference the generator must match.
#include <lua.hpp>

#include <stdexcept>
#include <string>
#include <vector>

namespace zef::seed::test {

// Owns the Lua state and closes it on destruction, so copying is disabled: two owners would close
// it twice.
class LuaOracle {
  public:
    LuaOracle() : L(luaL_newstate()) {
        if (L == nullptr) throw std::runtime_error("luaL_newstate failed");
        luaL_openlibs(L);
        // The shuffle removes a random card from a shrinking list, so the bound falls from 52 to
        // 1. Codes are suit then rank: suit 3 with r = 13 gives 3K.
        Run(R"lua(
            function oracle_sequence(seed, count, lo, hi)
                if seed ~= nil then math.randomseed(seed) end
                local out = {}
                for i = 1, count do
                    if hi ~= nil then out[i] = math.random(lo, hi)
                    elseif lo ~= nil then out[i] = math.random(lo)
                    else out[i] = math.random() end
                end
                return out
            end
            function oracle_shuffle(seed)
                math.randomseed(seed)
                local src = {}
                for suit = 0, 3 do
                    for r = 1, 13 do src[#src + 1] = suit .. string.sub("1234567890JQK", r, r) end
                end
                local out = {}
                for i = 1, 52 do out[i] = table.remove(src, math.random(#src)) end
                return table.concat(out, ",")
            end
        )lua");
    }
    ~LuaOracle() { lua_close(L); }
    LuaOracle(const LuaOracle&) = delete;
    LuaOracle& operator=(const LuaOracle&) = delete;

    // `count` results of math.random after math.randomseed(seed) (no seeding when `seeded`
    // is false); `bounds` holds zero, one or two arguments.
    std::vector<double> Sequence(bool seeded, double seed, int count, const std::vector<double>& bounds) {
        lua_getglobal(L, "oracle_sequence");
        if (seeded) {
            lua_pushnumber(L, seed);
        } else {
            // nil makes the script skip math.randomseed and continue from the present state.
            lua_pushnil(L);
        }
        lua_pushinteger(L, count);
        for (double bound : bounds) lua_pushnumber(L, bound);
        // Seed and count are the two fixed arguments. Bounds that are not pushed arrive in Lua as
        // nil, which selects the shorter form of math.random.
        Call(2 + static_cast<int>(bounds.size()));
        std::vector<double> results;
        for (int i = 1; i <= count; ++i) {
            lua_rawgeti(L, -1, i);
            results.push_back(lua_tonumber(L, -1));
            // Popping each number puts the result table back at index -1 for the next lua_rawgeti.
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
        return results;
    }

    // The 52 normal codes of the script shuffle, joined by ",".
    std::string Shuffle(double seed) {
        lua_getglobal(L, "oracle_shuffle");
        lua_pushnumber(L, seed);
        Call(1);
        // The text is copied before the pop, because Lua may free a string once it is off the
        // stack.
        std::string codes = lua_tostring(L, -1);
        lua_pop(L, 1);
        return codes;
    }

  private:
    void Run(const char* chunk) {
        if (luaL_loadstring(L, chunk) != 0) throw std::runtime_error(lua_tostring(L, -1));
        // luaL_loadstring only compiles and leaves the chunk as a function on the stack; this call
        // executes it.
        Call(0, 0);
    }
    void Call(int arguments, int results = 1) {
        if (lua_pcall(L, arguments, results, 0) != 0) {
            // lua_tostring gives null for error values that are neither strings nor numbers, and
            // std::string must not be built from null.
            std::string message = lua_tostring(L, -1) ? lua_tostring(L, -1) : "non-string error";
            lua_pop(L, 1);
            throw std::runtime_error(message);
        }
    }

    lua_State* L;
};

}  // namespace zef::seed::test
