#pragma once
// The shared core of one Lua runtime: the state, its memory cap, and the references the host
// holds into it. `LuaRuntime` owns one; every `LuaRef` (tables, functions, interfaces,
// callbacks) keeps it alive through a shared pointer, so a reference outliving the runtime
// object still finds a valid core.
//
// Cutting (Destroy / Dispose) turns every reference dead at once: they stop calling into Lua.
// The state is closed then, or, when the cut happens inside a call into Lua (a script that
// tears down its own runtime), as soon as the outermost call returns; until then the handle
// holds itself, so a call in progress outlives the runtime object without holding anything
// (the runtime's destructor cuts first). Main thread only.
#include <lua.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zef::lua {
class LuaError;
class StackGuard;
}  // namespace zef::lua

namespace zef::lua::detail {

class StateHandle : public std::enable_shared_from_this<StateHandle> {
  public:
    // Throws LuaError when the state cannot be created.
    static std::shared_ptr<StateHandle> Create(std::size_t memoryLimit);
    ~StateHandle();
    StateHandle(const StateHandle&) = delete;
    StateHandle& operator=(const StateHandle&) = delete;

    // The handle of the runtime that owns `state` (any of its threads).
    static StateHandle& From(lua_State* state);

    lua_State* State() const { return mState; }
    // False once cut: references must not touch the state any more.
    bool IsLive() const { return mState != nullptr && !mCut; }

    // Runs `body(L)` inside a protected call with the traceback handler. A Lua error or a
    // C++ exception in the body comes out as LuaError. The body may push values and call
    // Lua (lua_call); the stack is reset afterwards.
    template <typename Body>
    void Protect(const char* where, Body&& body) {
        RunProtected(where, &body, [](void* callable, lua_State* L) { (*static_cast<Body*>(callable))(L); });
    }

    // Calls table[name](table, args...) with number arguments and no results, straight under
    // the traceback handler, when the table (by registry reference) holds the function itself.
    // Gives false without calling anything when it does not (inherited or missing methods take
    // the general path through Protect). Lua errors come out as LuaError. This is the per-frame
    // path of the host's interfaces, so it pushes nothing that could allocate.
    bool CallOwnMethod(const char* where, int tableRef, std::string_view name,
                       std::span<const lua_Number> args);

    // Makes a registry reference to the value on top of the stack and pops it. Protected
    // context only (it may allocate).
    int Ref(lua_State* L);
    // A reference the host dropped: released by the next maintenance step (never from inside
    // a destructor, which may run in the middle of a collection).
    void Unref(int ref);
    void ReleaseDroppedRefs();

    // Something to undo before the state goes (host listeners holding Lua functions); the
    // id lets it be forgotten when it is undone earlier.
    std::uint64_t OnCut(std::function<void()> undo);
    void ForgetOnCut(std::uint64_t id);
    // Cuts every reference, then closes the state now or when the outermost call returns.
    void Close(bool fullCollection);

    // The host's module loader, called by the runtime's searcher (kept here so a `require`
    // running while the runtime object goes away still finds it).
    std::function<std::optional<std::string>(const std::string& filepath)> moduleLoader;

    // A host call ran out of memory: the next protected call collects fully first.
    void NoteRefusedAllocation() { mMemory.refused = true; }

    std::size_t MemoryUsed() const { return mMemory.used; }
    std::size_t MemoryLimit() const { return mMemory.limit; }

  private:
    struct Memory {
        lua_Alloc inner = nullptr;
        void* innerData = nullptr;
        std::size_t used = 0;
        std::size_t limit = 0;
        // An allocation was refused since the last full collection.
        bool refused = false;
    };
    using BodyFn = void (*)(void*, lua_State*);

    StateHandle() = default;
    static void* CappedAlloc(void* data, void* block, std::size_t oldSize, std::size_t newSize);
    static int MessageHandler(lua_State* L);
    // LuaJIT's wrapper of every C function call.
    static int WrapCFunction(lua_State* L, lua_CFunction function);
    static int Trampoline(lua_State* L);
    static int Bootstrap(lua_State* L);
    void RunProtected(const char* where, void* callable, BodyFn call);
    // lua_pcall of the function below `args` arguments, with no results.
    int CallScript(int args, int handlerIndex);
    // The registry reference of the interned string `name`, made on first use.
    int NameRef(std::string_view name);
    // After a call made with the handler at base + 1: restores the stack, checks its balance,
    // closes the state when a cut waited for the call, and raises what the call raised.
    void FinishCall(int base, int status, const StackGuard& guard);
    // What a failed call raised, as LuaError (kept apart so the common path stays small).
    LuaError CallError(int status) const;
    void EndCall(int base, const StackGuard& guard);
    void CloseNow();
    void CollectAfterRefusal();

    lua_State* mState = nullptr;
    Memory mMemory;
    bool mCut = false;
    bool mClosePending = false;
    // Holds the handle while a close waits for the outermost call, so calls in progress
    // never need to hold it themselves.
    std::shared_ptr<StateHandle> mKeptUntilClosed;
    bool mCollectOnClose = false;
    int mCallDepth = 0;
    int mHandlerRef = LUA_NOREF;
    int mTrampolineRef = LUA_NOREF;
    // The job the trampoline is about to run.
    const void* mPendingJob = nullptr;
    int mCollectRef = LUA_NOREF;
    std::string mLastErrorMessage;
    struct NameEntry {
        std::string name;
        const char* literal;  // the caller's text, compared by address first
        int ref;
    };
    std::vector<NameEntry> mNameRefs;
    std::vector<int> mDroppedRefs;
    std::uint64_t mLastUndoId = 0;
    std::map<std::uint64_t, std::function<void()>> mCutUndos;
};

}  // namespace zef::lua::detail
