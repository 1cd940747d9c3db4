#pragma once
// One Lua runtime: a LuaJIT state with the standard libraries, a memory cap, the host's
// module loader, and the `Host` table holding every class of the BindingRegistry (exported
// when the runtime is made). The owner (the Lua manager) is the only one to keep it; host
// objects take the current runtime at each call and never hold on to it, because a restart
// replaces it.
//
// Every entry into Lua is a protected call with a traceback handler: a Lua error comes out as
// LuaError, a C++ exception thrown inside a bound call becomes a Lua error with its message.
// Main thread only.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "lua/LuaError.h"
#include "lua/LuaRef.h"

namespace zef::lua {

class LuaRuntime {
  public:
    struct Options {
        // Allocation beyond this makes the script that asked fail with "not enough memory".
        std::size_t memoryLimit = std::size_t{1} << 30;
    };

    // The host's module loader: called by `require` with the module name exactly as the script
    // wrote it (dots stay dots); gives the chunk's text, or nothing to let the other searchers
    // try. It may throw: the `require` then fails with the exception's message.
    using Loader = std::function<std::optional<std::string>(const std::string& filepath)>;

    // Throws LuaError when the state cannot be made.
    LuaRuntime() : LuaRuntime(Options{}) {}
    explicit LuaRuntime(Options options);
    // Destroys the runtime when that has not been done.
    ~LuaRuntime();
    LuaRuntime(const LuaRuntime&) = delete;
    LuaRuntime& operator=(const LuaRuntime&) = delete;

    void SetLoader(Loader loader);

    // Runs a chunk of Lua text in the global environment.
    void DoString(std::string_view text, std::string_view chunkName = "chunk");
    // Runs a chunk in the global environment, or with `environment` as its globals when given
    // (a table with a metatable whose __index is Global() reads globals through it while its
    // own assignments stay in the table). Only text is accepted: bytecode is not verified.
    void DoBuffer(std::string_view bytes, std::string_view chunkName, const LuaTable& environment = {});

    LuaTable Global();
    LuaTable NewTable();
    LuaInterface BindInterface(const LuaTable& table) { return LuaInterface(table); }
    template <typename Signature>
    LuaCallback<Signature> BindCallback(const LuaFunction& function) {
        return LuaCallback<Signature>(function);
    }

    // The periodic step: releases the references the host dropped and runs a step of the
    // incremental collector.
    void Maintenance();
    // A full collection (finalizers of unreachable host objects run).
    void CollectGarbage();
    // Cuts every reference made from this runtime (they turn dead), runs a full collection
    // and closes the state. A runtime destroyed from inside one of its own calls closes when
    // that call returns.
    void Destroy();
    // Cuts every reference and closes the state, without the last collection.
    void Dispose();
    bool IsAlive() const { return mHandle->IsLive(); }

    std::size_t MemoryUsed() const { return mHandle->MemoryUsed(); }
    // The raw state, for bindings and benchmarks.
    lua_State* State() const { return mHandle->State(); }

  private:
    std::shared_ptr<detail::StateHandle> mHandle;
};

}  // namespace zef::lua
