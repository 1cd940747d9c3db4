#include "lua/detail/StateHandle.h"

#include <exception>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "engine/log/EngineLog.h"
#include "engine/loop/FrameProfile.h"
#include "lua/LuaError.h"
#include "lua/ScriptProfiler.h"
#include "lua/StackGuard.h"
#include "lua/detail/HostNesting.h"
#include "lua/detail/NativeStack.h"
#include "lua/detail/ScriptLibraries.h"

namespace zef::lua::detail {
namespace {

// Registry key of the owning handle (its address is the key).
const char kHandleKey = 0;

struct ProtectedJob {
    void* callable;
    void (*call)(void*, lua_State*);
};

// The errors of the runtime's limits. Through the host calls they cross they travel as plain
// Lua strings, so their texts are how a failed script call is known to have stopped at one
// (LuaLimitError).
constexpr std::string_view kOutOfMemory = "not enough memory";
constexpr std::string_view kNativeStackExhausted =
    "stack overflow (calls through native code nested too deeply)";
constexpr std::string_view kHostNestingStart = "host calls nested deeper than ";

const std::string& HostNestingMessage() {
    static const std::string message = std::string(kHostNestingStart) +
                                       std::to_string(HostNesting::kMaxDepth) +
                                       " levels (a script re-entering the host from inside a host call)";
    return message;
}

bool IsLimitMessage(std::string_view message) {
    return message == kOutOfMemory || message == kNativeStackExhausted || message == HostNestingMessage();
}

int RaiseText(lua_State* L, std::string_view text) {
    lua_pushlstring(L, text.data(), text.size());
    return lua_error(L);
}

// A C++ exception must not cross Lua frames with its message lost, and the Lua error must be
// raised only after the catch block is left (it unwinds as a foreign exception).
constexpr int kRaiseMessage = -1;
constexpr int kRaiseOutOfMemory = -2;

int CallCatching(lua_State* L, lua_CFunction function) {
    try {
        return function(L);
    } catch (const std::bad_alloc&) {
        return kRaiseOutOfMemory;
    } catch (const std::exception& error) {
        lua_pushstring(L, error.what());
    }
    return kRaiseMessage;
}

int RaiseCaught(lua_State* L, lua_CFunction function) {
    const int results = CallCatching(L, function);
    if (results >= 0) return results;
    // The host ran out of memory: as when the scripts do, the next protected call collects
    // everything first, so the garbage that filled memory does not fail every later frame.
    if (results == kRaiseOutOfMemory) {
        StateHandle::From(L).NoteRefusedAllocation();
        return RaiseText(L, kOutOfMemory);
    }
    return lua_error(L);
}

// Every C function the scripts call runs through here.
int CatchHostErrors(lua_State* L, lua_CFunction function) {
    if (!NativeStack::HasRoom()) return RaiseText(L, kNativeStackExhausted);
    if (!HostNesting::MayEnterHostCall()) return RaiseText(L, HostNestingMessage());
    const HostNesting::HostCall level;
    return RaiseCaught(L, function);
}

int RunJob(lua_State* L) {
    auto* job = static_cast<ProtectedJob*>(lua_touserdata(L, 1));
    lua_settop(L, 0);
    job->call(job->callable, L);
    return 0;
}

int CallToString(lua_State* L) {
    luaL_callmeta(L, 1, "__tostring");
    return 1;
}

// Leaves a string describing the error value at index 1 on top of the stack. A failing
// __tostring must not turn the error into "error in error handling": the value's type is
// described instead.
void PushErrorText(lua_State* L) {
    const int type = lua_type(L, 1);
    if (type == LUA_TSTRING || type == LUA_TNUMBER) {
        lua_pushvalue(L, 1);
        lua_tostring(L, -1);
        return;
    }
    if (luaL_getmetafield(L, 1, "__tostring")) {
        lua_pop(L, 1);
        lua_pushcfunction(L, &CallToString);
        lua_pushvalue(L, 1);
        if (lua_pcall(L, 1, 1, 0) == 0 && lua_type(L, -1) == LUA_TSTRING) return;
        lua_pop(L, 1);
    }
    lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
}

// An error that crossed a host call already carries the traceback of the innermost level,
// which shows the whole Lua stack; another one would only repeat it.
constexpr std::string_view kTracebackStart = "\nstack traceback:";

int CollectAll(lua_State* L) {
    lua_gc(L, LUA_GCCOLLECT, 0);
    return 0;
}

}  // namespace

std::shared_ptr<StateHandle> StateHandle::Create(std::size_t memoryLimit) {
    std::shared_ptr<StateHandle> handle(new StateHandle());
    lua_State* L = luaL_newstate();
    if (L == nullptr) throw LuaError("cannot create a Lua state: out of memory");
    handle->mState = L;
    Memory& memory = handle->mMemory;
    memory.inner = lua_getallocf(L, &memory.innerData);
    memory.used = static_cast<std::size_t>(lua_gc(L, LUA_GCCOUNT, 0)) * 1024 +
                  static_cast<std::size_t>(lua_gc(L, LUA_GCCOUNTB, 0));
    memory.limit = memoryLimit;
    lua_setallocf(L, &CappedAlloc, &memory);
    if (lua_cpcall(L, &Bootstrap, handle.get()) != 0) {
        std::string message = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "unknown error";
        handle->CloseNow();
        throw LuaError("cannot set up the Lua state: " + message);
    }
    ScriptProfiler::Attach(L);
    return handle;
}

StateHandle::~StateHandle() {
    mCut = true;
    CloseNow();
}

StateHandle& StateHandle::From(lua_State* L) {
    lua_pushlightuserdata(L, const_cast<char*>(&kHandleKey));
    lua_rawget(L, LUA_REGISTRYINDEX);
    auto* handle = static_cast<StateHandle*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return *handle;
}

void* StateHandle::CappedAlloc(void* data, void* block, std::size_t oldSize, std::size_t newSize) {
    auto* memory = static_cast<Memory*>(data);
    // Only growth may fail: Lua relies on frees and shrinks succeeding.
    if (newSize > oldSize && memory->used + (newSize - oldSize) > memory->limit) {
        memory->refused = true;
        return nullptr;
    }
    void* result = memory->inner(memory->innerData, block, oldSize, newSize);
    if (result != nullptr || newSize == 0) memory->used = memory->used - oldSize + newSize;
    return result;
}

int StateHandle::Bootstrap(lua_State* L) {
    auto* self = static_cast<StateHandle*>(lua_touserdata(L, 1));
    lua_pushlightuserdata(L, const_cast<char*>(&kHandleKey));
    lua_pushlightuserdata(L, self);
    lua_rawset(L, LUA_REGISTRYINDEX);

    lua_pushlightuserdata(L, reinterpret_cast<void*>(&WrapCFunction));
    luaJIT_setmode(L, -1, LUAJIT_MODE_WRAPCFUNC | LUAJIT_MODE_ON);
    lua_pop(L, 1);

    lua_pushlightuserdata(L, self);
    lua_pushcclosure(L, &MessageHandler, 1);
    self->mHandlerRef = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_pushcfunction(L, &Trampoline);
    self->mTrampolineRef = luaL_ref(L, LUA_REGISTRYINDEX);
    // Made now: at the memory cap even the closure lua_cpcall makes cannot be allocated.
    lua_pushcfunction(L, &CollectAll);
    self->mCollectRef = luaL_ref(L, LUA_REGISTRYINDEX);

    OpenScriptLibraries(L);
    return 0;
}

int StateHandle::MessageHandler(lua_State* L) {
    auto* self = static_cast<StateHandle*>(lua_touserdata(L, lua_upvalueindex(1)));
    PushErrorText(L);
    std::size_t length = 0;
    const char* message = lua_tolstring(L, -1, &length);
    const std::string_view text(message, length);
    if (const auto traceback = text.find(kTracebackStart); traceback != std::string_view::npos) {
        self->mLastErrorMessage.assign(text.substr(0, traceback));
        return 1;
    }
    self->mLastErrorMessage.assign(text);
    luaL_traceback(L, L, message, 1);
    return 1;
}

int StateHandle::WrapCFunction(lua_State* L, lua_CFunction function) {
    // The traceback handler runs where the error was raised, at the nesting limit too, and
    // must not fail there.
    if (function == &MessageHandler) return RaiseCaught(L, function);
    return CatchHostErrors(L, function);
}

int StateHandle::Trampoline(lua_State* L) {
    // Scripts can reach this function (it is on their call stack): it runs only the job the
    // host has just handed it, never a userdata a script passes.
    StateHandle& self = From(L);
    if (self.mPendingJob == nullptr || lua_touserdata(L, 1) != self.mPendingJob) {
        return luaL_error(L, "this host function cannot be called by scripts");
    }
    self.mPendingJob = nullptr;
    return RaiseCaught(L, &RunJob);
}

void StateHandle::RunProtected(const char* where, void* callable, BodyFn call) {
    if (!IsLive()) throw LuaError(std::string("the Lua runtime is destroyed: cannot run ") + where);
    lua_State* L = mState;
    const StackGuard guard(L, where);
    const int base = lua_gettop(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, mHandlerRef);
    lua_rawgeti(L, LUA_REGISTRYINDEX, mTrampolineRef);
    ProtectedJob job{callable, call};
    lua_pushlightuserdata(L, &job);
    if (mMemory.refused) CollectAfterRefusal();
    mLastErrorMessage.clear();
    mPendingJob = &job;
    FinishCall(base, CallScript(1, base + 1), guard);
}

bool StateHandle::CallOwnMethod(const char* where, int tableRef, std::string_view name,
                                std::span<const lua_Number> args) {
    if (!IsLive()) throw LuaError(std::string("the Lua runtime is destroyed: cannot run ") + where);
    // The general path collects first.
    if (mMemory.refused) return false;
    // The stack keeps LUA_MINSTACK free slots, so these pushes never grow (allocate) it.
    static_assert(LUA_MINSTACK >= 8);
    if (args.size() > 4) return false;
    const int nameRef = NameRef(name);
    lua_State* L = mState;
    const StackGuard guard(L, where);
    const int base = lua_gettop(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, mHandlerRef);
    lua_rawgeti(L, LUA_REGISTRYINDEX, tableRef);
    if (!lua_istable(L, base + 2)) {
        lua_settop(L, base);
        return false;
    }
    lua_rawgeti(L, LUA_REGISTRYINDEX, nameRef);
    lua_rawget(L, base + 2);
    if (!lua_isfunction(L, -1)) {
        lua_settop(L, base);
        return false;
    }
    lua_pushvalue(L, base + 2);  // handler, table, function, table: no shifting of slots
    for (lua_Number arg : args) lua_pushnumber(L, arg);
    mLastErrorMessage.clear();
    FinishCall(base, CallScript(static_cast<int>(args.size()) + 1, base + 1), guard);
    return true;
}

int StateHandle::CallScript(int args, int handlerIndex) {
    const HostNesting::ScriptCall level;
    const engine::FrameProfile::Scope profiled(engine::FramePhase::Scripts);
    ++mCallDepth;
    const int status = lua_pcall(mState, args, 0, handlerIndex);
    --mCallDepth;
    return status;
}

// The garbage of a script that ran into the memory cap can stay for a long time: the
// collector paces itself by allocation, and allocations fail at the cap. Collecting it all
// before the next call lets that call run normally.
void StateHandle::CollectAfterRefusal() {
    mMemory.refused = false;
    lua_rawgeti(mState, LUA_REGISTRYINDEX, mCollectRef);
    if (lua_pcall(mState, 0, 0, 0) != 0) {
        const char* message = lua_tostring(mState, -1);
        engine::EngineLog::Warning(std::string("[Lua] the collection after running out of memory failed: ") +
                                   (message != nullptr ? message : "(no message)"));
        lua_pop(mState, 1);
    }
}

int StateHandle::NameRef(std::string_view name) {
    // Interface calls pass string literals, so the address usually settles it.
    for (const NameEntry& entry : mNameRefs) {
        if (entry.literal == name.data() && entry.name.size() == name.size()) return entry.ref;
    }
    for (const NameEntry& entry : mNameRefs) {
        if (entry.name == name) return entry.ref;
    }
    int ref = LUA_NOREF;
    Protect("LuaInterface name", [&](lua_State* L) {
        lua_pushlstring(L, name.data(), name.size());
        ref = Ref(L);
    });
    mNameRefs.push_back({std::string(name), name.data(), ref});
    return ref;
}

void StateHandle::FinishCall(int base, int status, const StackGuard& guard) {
    if (status == 0) {
        EndCall(base, guard);
        return;
    }
    LuaError error = CallError(status);
    EndCall(base, guard);
    if (IsLimitMessage(error.Message())) throw LuaLimitError(std::move(error));
    throw error;
}

LuaError StateHandle::CallError(int status) const {
    if (status == LUA_ERRMEM) return LuaError(std::string(kOutOfMemory));
    lua_State* L = mState;
    std::string text = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "(no error message)";
    const std::string& message = mLastErrorMessage;
    if (!message.empty() && text.size() > message.size() && text.starts_with(message) &&
        text[message.size()] == '\n') {
        return LuaError(message, text.substr(message.size() + 1));
    }
    return LuaError(std::move(text));
}

void StateHandle::EndCall(int base, const StackGuard& guard) {
    lua_settop(mState, base);
    guard.Check();
    if (mClosePending && mCallDepth == 0) {
        // This may drop the last owner: it goes when this function returns, and no caller
        // touches the handle after its call has ended.
        const std::shared_ptr<StateHandle> lastOwner = std::move(mKeptUntilClosed);
        CloseNow();
    }
}

int StateHandle::Ref(lua_State* L) {
    return luaL_ref(L, LUA_REGISTRYINDEX);
}

void StateHandle::Unref(int ref) {
    if (IsLive() && ref != LUA_NOREF && ref != LUA_REFNIL) mDroppedRefs.push_back(ref);
}

void StateHandle::ReleaseDroppedRefs() {
    if (!IsLive()) return;
    lua_State* L = mState;
    for (int ref : mDroppedRefs) luaL_unref(L, LUA_REGISTRYINDEX, ref);
    mDroppedRefs.clear();
}

std::uint64_t StateHandle::OnCut(std::function<void()> undo) {
    const std::uint64_t id = ++mLastUndoId;
    mCutUndos.emplace(id, std::move(undo));
    return id;
}

void StateHandle::ForgetOnCut(std::uint64_t id) {
    mCutUndos.erase(id);
}

void StateHandle::Close(bool fullCollection) {
    if (mState == nullptr) return;
    if (!mCut) {
        mCut = true;
        auto undos = std::move(mCutUndos);
        mCutUndos.clear();
        for (auto& [id, undo] : undos) {
            try {
                undo();
            } catch (const std::exception& error) {
                engine::EngineLog::Exception(error);
            }
        }
    }
    mCollectOnClose = mCollectOnClose || fullCollection;
    if (mCallDepth > 0) {
        // The runtime that owns this handle may go before the call returns.
        mClosePending = true;
        mKeptUntilClosed = shared_from_this();
        return;
    }
    CloseNow();
}

void StateHandle::CloseNow() {
    if (mState == nullptr) return;
    if (mCollectOnClose && lua_cpcall(mState, &CollectAll, nullptr) != 0) {
        engine::EngineLog::Warning("[Lua] error in a finalizer during the last collection");
    }
    // LuaJIT unmaps the memory of its own allocator at close only while that allocator is
    // the state's: behind the cap, each closed runtime would keep its whole heap mapped.
    lua_setallocf(mState, mMemory.inner, mMemory.innerData);
    ScriptProfiler::Detach(mState);
    lua_close(mState);
    mState = nullptr;
    mClosePending = false;
    mDroppedRefs.clear();
}

}  // namespace zef::lua::detail
