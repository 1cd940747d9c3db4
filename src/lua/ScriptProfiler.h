#pragma once
// Samples the scripts with LuaJIT's own profiler while a profile is on (`zefhost run
// --profile`). Once Enable() is called, every Lua state is sampled from when it is made until it
// closes (a soft restart's new runtime too). Each sample records the script stack, root first,
// each frame as "file:line function", under the host phases open at that moment
// (engine/loop/FrameProfile), and ends in "[host call]", "[gc]" or "[jit]" when the sample
// caught a host function, the collector or the compiler.
#include <cstdint>
#include <map>
#include <string>

struct lua_State;

namespace zef::lua {

class ScriptProfiler {
  public:
    // Samples every `intervalMs` milliseconds of the process's CPU time.
    static void Enable(int intervalMs);
    static bool enabled() { return sIntervalMs > 0; }
    static int intervalMs() { return sIntervalMs; }

    // Called as a state is made and before it closes; nothing while not enabled.
    static void Attach(lua_State* L);
    static void Detach(lua_State* L);

    // The host phases open at a sample ("frame;scripts") -> its script stack -> samples.
    using StackSamples = std::map<std::string, std::int64_t>;
    static const std::map<std::string, StackSamples>& Samples() { return sSamples; }

  private:
    static void OnSample(void* data, lua_State* L, int samples, int vmstate);

    static inline int sIntervalMs = 0;
    static inline lua_State* sSampled = nullptr;  // LuaJIT samples one state at a time
    static inline std::map<std::string, StackSamples> sSamples;
};

}  // namespace zef::lua
