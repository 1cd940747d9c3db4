/*
 * Runs LuaJIT's sampling profiler on a single state and adds up its samples by host phases and
 * script stack. Enable has to come before Attach, which does nothing without an interval or while
 * another state is sampled; the totals outlive Detach.
 */
#include "lua/ScriptProfiler.h"

#include <lua.hpp>
#include <luajit.h>

#include "engine/loop/FrameProfile.h"

namespace zef::lua {

namespace {

// Each frame of the stack as "file:line function;", caller first, at most this deep.
constexpr const char* kFrameFormat = "pl f;";
constexpr int kDepth = -64;

const char* StateLeaf(int vmstate) {
    switch (vmstate) {
        case 'C': return "[host call]";
        case 'G': return "[gc]";
        case 'J': return "[jit]";
        default: return nullptr;
    }
}

}  // namespace

void ScriptProfiler::Enable(int intervalMs) {
    // Zero or less becomes 1, so enabled() holds after any call.
    sIntervalMs = intervalMs > 0 ? intervalMs : 1;
}

void ScriptProfiler::Attach(lua_State* L) {
    if (!enabled() || sSampled != nullptr) return;
    const std::string mode = "i" + std::to_string(sIntervalMs);
    luaJIT_profile_start(L, mode.c_str(), &OnSample, nullptr);
    sSampled = L;
}

void ScriptProfiler::Detach(lua_State* L) {
    if (sSampled != L || L == nullptr) return;
    luaJIT_profile_stop(L);
    sSampled = nullptr;
}

void ScriptProfiler::OnSample(void*, lua_State* L, int samples, int vmstate) {
    std::string phases = engine::FrameProfile::CurrentPath();
    if (phases.empty()) phases = "outside frames";
    std::size_t length = 0;
    const char* frames = luaJIT_profile_dumpstack(L, kFrameFormat, kDepth, &length);
    // The length test keeps 0 - 1 from wrapping when no frame was dumped.
    std::string stack(frames, length > 0 ? length - 1 : 0);  // without the last separator
    if (const char* leaf = StateLeaf(vmstate)) stack += (stack.empty() ? "" : ";") + std::string(leaf);
    // `samples` can exceed 1: LuaJIT passes the number gathered since the last callback.
    sSamples[phases][stack] += samples;
}

}  // namespace zef::lua
