/*
 * Tests the runtime that hosts Lua: module loading, chunks and environments, errors in both
 * directions, memory and nesting limits, calls from C++ into Lua, and shutdown. A script is
 * usually run first and its effect read through the globals, while the handles under test
 * (LuaTable, LuaFunction, LuaInterface and typed callbacks) are bound to the same runtime. Several
 * tests end that runtime, some from inside a running call, to pin down what the handles do
 * afterwards. Limits are tested on separate capped runtimes, so the fixture's own one is not
 * affected.
 */
#include "lua/LuaRuntime.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/TempDir.h"

using namespace zef::lua;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

namespace {

class LuaRuntimeTest : public ::testing::Test {
  protected:
    LuaRuntime runtime;

    // T decides what a missing global means: an optional comes back empty, while a plain type
    // raises LuaError.
    template <typename T>
    T Global(const char* name) {
        return runtime.Global().Get<T>(name);
    }
    // Returns the whole error, so tests can look at message and traceback separately. If the chunk
    // raises nothing, a failure is recorded and an empty error is returned.
    LuaError ErrorOf(std::string_view chunk) {
        try {
            runtime.DoString(chunk);
        } catch (const LuaError& error) {
            return error;
        }
        ADD_FAILURE() << "no error from: " << chunk;
        return LuaError("");
    }
};

// --- the module loader ---------------------------------------------------------------

class LoaderTest : public LuaRuntimeTest {
  protected:
    // Source text by module name. The loader looks here on each request, so a test can change a
    // module between two calls of require.
    std::map<std::string, std::string> modules;
    // Every name the loader was asked for, which tells a cached module from one that was loaded
    // again.
    std::vector<std::string> asked;

    void SetUp() override {
        runtime.SetLoader([this](const std::string& filepath) -> std::optional<std::string> {
            asked.push_back(filepath);
            const auto found = modules.find(filepath);
            // Having no text is not an error: it passes the name on to the next searcher.
            if (found == modules.end()) return std::nullopt;
            return found->second;
        });
    }
};

TEST_F(LoaderTest, GetsTheNameAsWrittenWithDotsKept) {
    // The key holds the dot, so the require below fails if the name is turned into a path such as
    // a/b first.
    modules["a.b"] = "return { value = 7 }";
    runtime.DoString("result = require('a.b').value");
    EXPECT_EQ(Global<int>("result"), 7);
    EXPECT_EQ(asked, std::vector<std::string>{"a.b"});
    runtime.DoString("again = require('a.b').value");
    EXPECT_EQ(asked.size(), 1u) << "a loaded module is not read again";
}

TEST_F(LoaderTest, NothingLetsTheOtherSearchersTry) {
    runtime.DoString("package.preload['pre'] = function() return 'preloaded' end");
    runtime.DoString("result = require('pre')");
    EXPECT_EQ(Global<std::string>("result"), "preloaded");
    EXPECT_TRUE(asked.empty()) << "preload comes before the host loader";

    // With no searcher left, the message collects a line from those that were asked, including the
    // host loader.
    const LuaError error = ErrorOf("require('missing.mod')");
    EXPECT_THAT(error.Message(), HasSubstr("module 'missing.mod' not found"));
    EXPECT_THAT(error.Message(), HasSubstr("no module 'missing.mod' from the host loader"));
    EXPECT_THAT(error.Message(), Not(HasSubstr("no file"))) << "no file searcher looks on disk";
}

TEST_F(LoaderTest, RetryAfterAFailedRequireLoadsAgain) {
    // In Lua 5.1 a failed load leaves a marker behind, and the next require reports a loop or
    // previous error. Here the second call has to load the new text, so that a corrected script
    // can be required again.
    modules["flaky"] = "error('first load fails')";
    EXPECT_THAT(ErrorOf("require('flaky')").Message(), HasSubstr("first load fails"));
    modules["flaky"] = "return 'second load works'";
    runtime.DoString("result = require('flaky')");
    EXPECT_EQ(Global<std::string>("result"), "second load works");
}

TEST_F(LoaderTest, ErrorsOfTheLoaderAndOfTheModuleText) {
    // Replaces the loader from SetUp. The C++ exception thrown inside require must reach the
    // caller as a Lua error that keeps its text.
    runtime.SetLoader(
        [](const std::string&) -> std::optional<std::string> { throw std::runtime_error("bad base64"); });
    EXPECT_THAT(ErrorOf("require('x')").Message(), HasSubstr("bad base64"));

    // This time the loader succeeds and the text it returns does not compile, so the error names
    // the module.
    runtime.SetLoader([](const std::string&) -> std::optional<std::string> { return std::string("local = 1"); });
    EXPECT_THAT(ErrorOf("require('broken')").Message(), HasSubstr("error loading module 'broken'"));
}

// LuaJIT does not verify bytecode, so no way of loading a chunk may take it.
TEST_F(LoaderTest, EveryLoaderRefusesBytecodeWithOneMessage) {
    const std::string refused = "cannot load bytecode: scripts load from Lua source text only";
    // loadfile and dofile read from disk, so they need real files to be tested with.
    zef::test::TempDir folder;
    runtime.Global().Set("folder", folder.path().string());
    // select(2, ...) picks the message that follows nil, or follows false for dofile, which raises
    // and so needs pcall. The function given to load returns the bytecode once and then nil to end
    // the input, using dumped_read as its flag. Asking for mode "b" does not help bytecode, nor
    // does it stop source text from loading. The sum is 1 + 1 + 2 + 2 = 6.
    runtime.DoString(R"(
        local function save(name, text)
            local file = assert(io.open(folder .. "/" .. name, "wb")); file:write(text); file:close()
            return folder .. "/" .. name
        end
        dumped = string.dump(function() return 1 end)
        binaryFile, textFile = save("binary.lua", dumped), save("text.lua", "return 2")
        local function reader() local part = dumped; dumped_read = true; return part end
        results = {
            select(2, loadstring(dumped)), select(2, load(dumped)), select(2, load(dumped, "d", "b")),
            select(2, load(function() if dumped_read then return nil end return reader() end)),
            select(2, loadfile(binaryFile)), select(2, pcall(dofile, binaryFile)),
        }
        sources = loadstring("return 1")() + load("return x", "c", "b", {x = 1})() + loadfile(textFile)()
            + dofile(textFile)
    )");
    const auto results = runtime.Global().Get<std::vector<std::string>>("results");
    // A loader that accepted the bytecode would return no message and leave a gap, so the number
    // of messages is checked before their text.
    ASSERT_EQ(results.size(), 6u);
    for (const std::string& message : results) EXPECT_EQ(message, refused);
    EXPECT_EQ(runtime.Global().Get<int>("sources"), 6) << "source text still loads through each";

    modules["bytecode"] = runtime.Global().Get<std::string>("dumped");
    EXPECT_EQ(ErrorOf("require('bytecode')").Message(), "error loading module 'bytecode':\n\t" + refused);
    // DoBuffer is the host's own way in, and it must refuse the bytecode just as the functions
    // available to scripts do.
    try {
        runtime.DoBuffer(modules["bytecode"], "chunk");
        ADD_FAILURE() << "bytecode ran";
    } catch (const LuaError& error) {
        EXPECT_EQ(error.Message(), refused);
    }
}

// --- chunks and environments ---------------------------------------------------------

TEST_F(LuaRuntimeTest, ChunksRunInTheGlobalsOrInAnEnvironment) {
    runtime.DoString("shared = 'global'");
    LuaTable environment = runtime.NewTable();
    LuaTable lookup = runtime.NewTable();
    // The metatable has __index but no __newindex: names missing from the environment are read
    // from the globals, while assignments stay in the environment.
    lookup.Set("__index", runtime.Global());
    environment.SetMetatable(lookup);

    runtime.DoBuffer("own = 'mine'; seen = shared", "script", environment);
    EXPECT_EQ(environment.Get<std::string>("own"), "mine");
    EXPECT_EQ(environment.Get<std::string>("seen"), "global") << "globals are read through __index";
    EXPECT_FALSE(Global<std::optional<std::string>>("own")) << "the script's assignments stay in its table";

    LuaTable isolated = runtime.NewTable();
    // Here shared is nil, and joining nil to a string raises the error.
    EXPECT_THROW(runtime.DoBuffer("y = shared .. 'x'", "isolated", isolated), LuaError)
        << "a table without __index sees no globals";
}

TEST_F(LuaRuntimeTest, TablesFieldsAndMetatables) {
    LuaTable table = runtime.NewTable();
    table.Set("n", 3);
    table.Set("list", std::vector<std::string>{"a", "b"});
    // Stores a reference and not a copy, so the script and the C++ handle work on the same table.
    runtime.Global().Set("t", table);
    // Joining converts the number 3 to text, which gives "ab3".
    runtime.DoString("joined = t.list[1] .. t.list[2] .. t.n");
    EXPECT_EQ(Global<std::string>("joined"), "ab3");
    EXPECT_EQ(table.Get<std::vector<std::string>>("list"), (std::vector<std::string>{"a", "b"}));
    // Asking for an optional makes absence a normal answer; asking for int makes it an error.
    EXPECT_FALSE(table.Get<std::optional<int>>("missing"));
    EXPECT_THROW(table.Get<int>("missing"), LuaError);
    try {
        table.Get<int>("list");
    } catch (const LuaError& error) {
        EXPECT_THAT(error.Message(), HasSubstr("field 'list': number expected, got table"));
    }
}

// --- errors both ways ----------------------------------------------------------------

TEST_F(LuaRuntimeTest, LuaErrorsCarryMessageAndTraceback) {
    const LuaError error = ErrorOf("local function inner() error('boom') end\ninner()");
    EXPECT_EQ(error.Message(), "[string \"chunk\"]:1: boom");
    EXPECT_THAT(error.Traceback(), StartsWith("stack traceback:"));
    EXPECT_THAT(error.Traceback(), HasSubstr("inner"));
    // what() joins the two parts, while Message() stays free of the traceback and can be compared
    // exactly.
    EXPECT_THAT(error.what(), HasSubstr("boom\nstack traceback:"));

    EXPECT_THAT(ErrorOf("local = ").Message(), HasSubstr("[string \"chunk\"]:1:"));
}

TEST_F(LuaRuntimeTest, NonStringErrorValuesAreDescribed) {
    // A table or nil has no text of its own, so the message names its type unless __tostring
    // supplies one. Level 0 in error(42, 0) keeps Lua from putting a position in front, which
    // leaves just 42.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"error({})", "(error object is a table value)"},
        {"error(nil)", "(error object is a nil value)"},
        {"error(42, 0)", "42"},
        {"error(setmetatable({}, {__tostring = function() return 'custom' end}))", "custom"},
        // A failing or odd __tostring must not lose the error: the type and the traceback stay.
        {"error(setmetatable({}, {__tostring = function() error('worse') end}))",
         "(error object is a table value)"},
        {"error(setmetatable({}, {__tostring = function() return {} end}))",
         "(error object is a table value)"},
    };
    for (const auto& [chunk, message] : cases) {
        const LuaError error = ErrorOf(chunk);
        EXPECT_EQ(error.Message(), message) << chunk;
        EXPECT_THAT(error.Traceback(), StartsWith("stack traceback:")) << chunk;
    }
}

TEST_F(LuaRuntimeTest, MemoryCapTurnsRunawayScriptsIntoErrors) {
    // 8u << 20 is 8,388,608 bytes, or 8 MiB.
    LuaRuntime capped(LuaRuntime::Options{.memoryLimit = 8u << 20});
    try {
        // The table keeps every string, so collecting cannot make room and the cap is certain to
        // be reached.
        capped.DoString("local t = {} for i = 1, 1e8 do t[i] = ('x'):rep(64) .. i end");
        FAIL() << "the script ran past the cap";
    } catch (const LuaError& error) {
        EXPECT_EQ(error.Message(), "not enough memory");
    }
    // The table was local to the failed chunk, so after the error it is garbage and the usage can
    // fall below the cap again.
    capped.CollectGarbage();
    EXPECT_LE(capped.MemoryUsed(), 8u << 20);
    capped.DoString("ok = 1 + 1");
    EXPECT_EQ(capped.Global().Get<int>("ok"), 2) << "the runtime still works after the error";
}

// Host code that goes on after a failed script call must tell a limit from the script's own
// error, also when the limit crossed host calls on its way out (as plain Lua text).
TEST_F(LuaRuntimeTest, ErrorsAtTheRuntimesLimitsAreLimitErrors) {
    // One runtime serves all the cases, so each of them also shows that the failure before it left
    // the runtime usable.
    LuaRuntime capped(LuaRuntime::Options{.memoryLimit = 8u << 20});
    struct Case {
        const char* name;
        const char* chunk;
        bool limit;
    };
    // The first three end at a limit of the runtime and must arrive as LuaLimitError; the last two
    // are faults of the script itself. In the final case the 1 + matters: return deeper() alone
    // would be a tail call, which reuses its frame and would loop without end.
    const Case cases[] = {
        {"memory", "local t = {} for i = 1, 1e8 do t[i] = ('x'):rep(64) .. i end", true},
        {"memory, through a host call",
         "string.gsub('a', '.', function() local t = {} while true do t = {t} end end)", true},
        // gsub is a host function calling Lua: each level nests one host call deeper.
        {"nesting", "local function deeper() string.gsub('a', '.', deeper) end deeper()", true},
        {"the script's own error, through a host call",
         "string.gsub('a', '.', function() error('plain') end)", false},
        {"Lua's own stack overflow", "local function deeper() return 1 + deeper() end deeper()", false},
    };
    for (const Case& error : cases) {
        SCOPED_TRACE(error.name);
        // A LuaError handler also catches LuaLimitError, so the handler for the limit has to come
        // first to tell the two apart.
        try {
            capped.DoString(error.chunk);
            ADD_FAILURE() << "no error";
        } catch (const LuaLimitError&) {
            EXPECT_TRUE(error.limit);
        } catch (const LuaError&) {
            EXPECT_FALSE(error.limit);
        }
        // Frees what the failed case left behind, so the next one does not begin close to the cap.
        capped.CollectGarbage();
    }
}

// The collector paces itself by allocation, and allocations fail at the cap, so without a
// collection after the failure the next frames kept failing until the garbage went.
TEST_F(LuaRuntimeTest, TheFrameAfterRunningOutOfMemoryRunsNormally) {
    LuaRuntime capped(LuaRuntime::Options{.memoryLimit = 32u << 20});
    // The pcall inside update swallows the memory error, so the host sees an ordinary return and
    // the runtime has to notice the failure itself. The list is garbage once pcall returns, but it
    // still fills the heap until it is collected. The next frame then builds 20000 small tables
    // with strings, which does not fit unless that has happened.
    capped.DoString(R"(
        Application = { frames = 0, fill = false, filled = false }
        function Application:update(dt)
            if self.fill then
                self.fill = false
                -- Small blocks, so the cap is reached to within a few bytes.
                self.filled = not pcall(function() local list while true do list = { list } end end)
                return
            end
            local made = {}
            for i = 1, 20000 do made[i] = { i, tostring(i) } end
            self.frames = self.frames + 1
        end
        local function deeper(n) return deeper(n + 1) + 1 end
        function Application:recurse() return select(2, pcall(deeper, 1)) end
    )");
    LuaInterface application = capped.BindInterface(capped.Global().Get<LuaTable>("Application"));
    application.Table().Set("fill", true);
    application.Call("update", 0.016);
    ASSERT_TRUE(application.Table().Get<bool>("filled")) << "the first frame reached the cap";
    EXPECT_NO_THROW(application.Call("update", 0.016));
    // The filling frame returned before its counter, so 1 means that the second frame ran to its
    // end.
    EXPECT_EQ(application.Table().Get<int>("frames"), 1);
    // Runaway recursion must still be reported as a stack overflow, and not as a lack of memory,
    // after the cap has been reached once.
    EXPECT_THAT(application.Call<std::string>("recurse"), HasSubstr("stack overflow"));
}

// --- interfaces and callbacks ---------------------------------------------------------

TEST_F(LuaRuntimeTest, InterfacesCallMethodsAndNameMissingOnes) {
    // lateUpdate lives in Base and is reached from Application through the metatable, while update
    // is the table's own function.
    runtime.DoString(R"(
        Base = { lateUpdate = function(self, dt) self.late = dt end }
        Application = setmetatable({ total = 0 }, { __index = Base })
        function Application:update(dt) self.total = self.total + dt; return self.total end
    )");
    LuaInterface application = runtime.BindInterface(Global<LuaTable>("Application"));
    // Call passes the bound table as self, so total builds up between calls: 0.5, then 0.5 + 0.25
    // = 0.75.
    EXPECT_DOUBLE_EQ(application.Call<double>("update", 0.5), 0.5);
    EXPECT_DOUBLE_EQ(application.Call<double>("update", 0.25), 0.75);
    application.Call("lateUpdate", 2.0);
    EXPECT_EQ(application.Table().Get<double>("late"), 2.0) << "inherited through __index";
    EXPECT_TRUE(application.Has("update"));
    EXPECT_FALSE(application.Has("onKeyBack"));
    try {
        application.Call("onKeyBack");
        FAIL();
    } catch (const LuaError& error) {
        // The comparison is exact, so what() must hold nothing more than this text, with no
        // traceback.
        EXPECT_STREQ(error.what(), "no such function onKeyBack");
    }
}

// Per-frame calls (no results, number arguments, the table's own function) take a direct
// path; it must behave as the general one.
TEST_F(LuaRuntimeTest, FrameCallsSeeReplacedFunctionsAndRaiseWithTraceback) {
    runtime.DoString(R"(
        App = { seen = 0 }
        function App:update(dt) self.seen = self.seen + dt end
    )");
    LuaInterface app = runtime.BindInterface(Global<LuaTable>("App"));
    // A float and an int are both passed as Lua numbers, and 0.5 + 1 gives the 1.5 checked below.
    app.Call("update", 0.5f);
    app.Call("update", 1);
    EXPECT_DOUBLE_EQ(app.Table().Get<double>("seen"), 1.5);
    // Replaces the function after the interface was bound, so a function remembered from the
    // earlier calls would miss the change.
    runtime.DoString("function App:update(dt) error('update broke at ' .. dt) end");
    try {
        app.Call("update", 2.0);
        FAIL();
    } catch (const LuaError& error) {
        EXPECT_NE(error.Message().find("update broke at 2"), std::string::npos);
        EXPECT_NE(error.Traceback().find("stack traceback"), std::string::npos);
    }
    runtime.DoString("App.update = nil");
    EXPECT_THROW(app.Call("update", 1.0), LuaError);
    // Successful calls, a raising one and a missing function must all leave nothing on the Lua
    // stack, or calls made once per frame would fill it up.
    EXPECT_EQ(lua_gettop(runtime.State()), 0);
}

TEST_F(LuaRuntimeTest, CallbacksAreTypedAndDieWithTheRuntime) {
    runtime.DoString("calls = 0 function add(a, b) calls = calls + 1 return a + b, a * b end");
    // The two Lua results become the tuple: 3 + 4 = 7 and 3 * 4 = 12.
    auto add = runtime.BindCallback<std::tuple<int, int>(int, int)>(Global<LuaFunction>("add"));
    EXPECT_EQ(add(3, 4), std::make_tuple(7, 12));
    LuaFunction function = Global<LuaFunction>("add");
    LuaInterface globals = runtime.BindInterface(runtime.Global());

    runtime.Destroy();
    EXPECT_FALSE(add.IsAlive());
    EXPECT_EQ(add(3, 4), std::make_tuple(0, 0)) << "a dead callback does nothing";
    // Unlike the callback, the other handles and the runtime itself report a closed runtime by
    // throwing, so the host cannot take a skipped call for a real result.
    EXPECT_THROW(function.Call<int>(1, 2), LuaError);
    EXPECT_THROW(globals.Call("add", 1, 2), LuaError);
    EXPECT_THROW(runtime.DoString("x = 1"), LuaError);
}

TEST_F(LuaRuntimeTest, DestroyFromInsideACallClosesWhenTheCallReturns) {
    lua_State* L = runtime.State();
    // A capturing lambda cannot be used as a Lua C function, so the pointer to the runtime travels
    // as an upvalue.
    lua_pushlightuserdata(L, &runtime);
    lua_pushcclosure(
        L,
        [](lua_State* state) {
            static_cast<LuaRuntime*>(lua_touserdata(state, lua_upvalueindex(1)))->Destroy();
            return 0;
        },
        1);
    lua_setglobal(L, "destroyRuntime");
    // The loop after destroyRuntime() creates a table and fills it, which needs an open Lua state.
    // Closing must therefore wait until the outermost call has returned.
    runtime.DoString(
        "function run() destroyRuntime() local t = {} for i = 1, 100 do t[i] = i end return #t end");
    LuaFunction run = Global<LuaFunction>("run");
    EXPECT_EQ(run.Call<int>(), 100) << "the script goes on to the end of the call";
    EXPECT_FALSE(runtime.IsAlive());
    EXPECT_FALSE(run.IsAlive());
    EXPECT_THROW(run.Call<int>(), LuaError);
}

// A restart inside a script call can drop every host reference to the runtime while the call
// still runs: the runtime object and the interface being called both go. The call finishes on
// both paths, the per-frame one (numbers, no results) and the general one.
TEST(LuaRuntimeDeletion, DroppingEveryReferenceInsideACallFinishesTheCall) {
    // Stands for the host that holds the references. It outlives the call itself, so the C
    // function can safely reach it through a pointer.
    struct Owner {
        std::unique_ptr<LuaRuntime> runtime = std::make_unique<LuaRuntime>();
        std::optional<LuaInterface> app;
    };
    for (const bool perFramePath : {true, false}) {
        SCOPED_TRACE(perFramePath ? "per-frame path" : "general path");
        Owner owner;
        lua_State* L = owner.runtime->State();
        lua_pushlightuserdata(L, &owner);
        lua_pushcclosure(
            L,
            [](lua_State* state) {
                auto* dropped = static_cast<Owner*>(lua_touserdata(state, lua_upvalueindex(1)));
                // From here on the interface whose Call is still running is about to be destroyed,
                // so that call must not depend on its own object or on the runtime object when it
                // returns.
                dropped->runtime.reset();
                dropped->app.reset();
                return 0;
            },
            1);
        lua_setglobal(L, "dropRuntime");
        // The loop after the drop keeps allocating, and dt is stored without arithmetic, so the
        // same script works with the number and with the string.
        owner.runtime->DoString(
            "App = {} function App:update(dt) dropRuntime() local t = {} for i = 1, 100 do t[i] = dt end "
            "end");
        owner.app.emplace(owner.runtime->BindInterface(owner.runtime->Global().Get<LuaTable>("App")));
        if (perFramePath) {
            owner.app->Call("update", 0.5);
        } else {
            // A string argument does not qualify for the direct path, which takes numbers, so this
            // goes through the general one.
            owner.app->Call("update", std::string("not a number"));
        }
        EXPECT_EQ(owner.runtime, nullptr);
        EXPECT_FALSE(owner.app.has_value());
    }
}

TEST_F(LuaRuntimeTest, MaintenanceReleasesDroppedReferences) {
    // The starting figure is taken after a collection, so garbage from setting up the runtime does
    // not hide a leak.
    const int before = [&] {
        runtime.CollectGarbage();
        return static_cast<int>(runtime.MemoryUsed());
    }();
    for (int i = 0; i < 1000; ++i) {
        runtime.DoString("big = {} for i = 1, 100 do big[i] = i end");
        // The reference keeps this table alive until the handle is dropped at the end of the
        // iteration, and the next chunk replaces the global.
        LuaTable held = Global<LuaTable>("big");
    }
    runtime.DoString("big = nil");
    // Has to come before the collection: tables whose references have not been released yet still
    // count as in use.
    runtime.Maintenance();
    runtime.CollectGarbage();
    // Allows 65,536 bytes of drift. At 8 bytes a slot, a thousand tables of 100 elements would
    // take at least 800,000, so references that were kept would show clearly.
    EXPECT_LT(static_cast<int>(runtime.MemoryUsed()), before + 64 * 1024);
}

TEST_F(LuaRuntimeTest, HostCallsLeaveTheStackBalanced) {
    lua_State* L = runtime.State();
    const int top = lua_gettop(L);
    LuaTable table = runtime.NewTable();
    table.Set("k", std::string("v"));
    (void)table.Get<std::string>("k");
    // Failing reads and failing chunks are included because an early exit through an exception
    // could easily leave values on the stack.
    EXPECT_THROW(table.Get<int>("k"), LuaError);
    EXPECT_THROW(runtime.DoString("error('x')"), LuaError);
    runtime.DoString("function f() return 1, 2 end");
    (void)Global<LuaFunction>("f").Call<std::tuple<int, int>>();
    EXPECT_EQ(lua_gettop(L), top);
}

}  // namespace
