// Scripts that re-enter the host from inside a host call, without end. Each level holds
// native stack, so the nesting must stop with a Lua error long before a small stack runs out:
// the cases run on a 1 MB stack.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pthread.h>

#include <exception>
#include <functional>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/log/LogSinks.h"
#include "engine/loop/Player.h"
#include "res/BuiltinPackageKit.h"
#include "seed/SeedSystem.h"
#include "shell/HostExports.h"
#include "shell/LuaManager.h"
#include "support/TempDir.h"
#include "util/MonoSingleton.h"

namespace zef {
namespace {

using ::testing::AnyOf;
using ::testing::HasSubstr;

constexpr std::size_t kSmallStack = std::size_t{1} << 20;
// A template's level (making the object, waking its behaviour) holds the most stack, and a
// sanitized build's frames are several times larger: there the native stack guard would stop
// that nesting first on 1 MB, with its own message, so that case runs on 8 MB to reach the cap.
#if defined(ZEF_SANITIZED)
constexpr std::size_t kTemplateStack = std::size_t{8} << 20;
#else
constexpr std::size_t kTemplateStack = kSmallStack;
#endif

// Runs `body` on a thread of its own with a stack of `bytes`; rethrows what it threw.
void RunOnStack(std::size_t bytes, const std::function<void()>& body) {
    struct Job {
        const std::function<void()>& body;
        std::exception_ptr error;
    } job{body, nullptr};
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, bytes);
    pthread_t thread;
    const int made = pthread_create(
        &thread, &attributes,
        [](void* data) -> void* {
            auto* running = static_cast<Job*>(data);
            try {
                running->body();
            } catch (...) {
                running->error = std::current_exception();
            }
            return nullptr;
        },
        &job);
    pthread_attr_destroy(&attributes);
    ASSERT_EQ(made, 0);
    pthread_join(thread, nullptr);
    if (job.error) std::rethrow_exception(job.error);
}

constexpr const char* kLimit = "host calls nested deeper than 200 levels";

// Each case re-enters the host without end. Where the error surfaces: what `pcall` caught
// into `message`, or, for a behaviour's awake, the one exception the host logs.
struct Case {
    const char* name;
    const char* chunk;
    bool logged;
    std::size_t stack = kSmallStack;
};
const Case kCases[] = {
    {"tostring that logs itself", R"(
        local value = setmetatable({}, {__tostring = function(self) Host.Zef.Log.I(self) return "v" end})
        ok, message = pcall(Host.Zef.Log.I, value))",
     false},
    // A module body runs inside a host call (require): having caught the error, it goes on.
    {"module that catches the error and goes on", R"(require "catcher")", false},
    {"template whose behaviour makes the template", R"(
        Host.Engine.SceneObjectTemplate.Instantiate(Host.Engine.Resources.LoadSceneObject("nestling")))",
     true, kTemplateStack},
};

TEST(ScriptReentryTest, EndlessReentryStopsWithAnErrorNamingTheLimit) {
    RegisterHostExports();
    MonoSingletonCreator::SetIsUnitTestMode(true);
    test::TempDir resources;
    resources.Write("nest.lua.txt", R"(
        function awake()
            Host.Engine.SceneObjectTemplate.Instantiate(Host.Engine.Resources.LoadSceneObject("nestling"))
        end)");
    resources.Write("catcher.lua.txt", R"(
        local value = setmetatable({}, {__tostring = function(self) Host.Zef.Log.I(self) return "v" end})
        ok, message = pcall(Host.Zef.Log.I, value)
        Host.Zef.Log.I("the module goes on"))");
    resources.Write("nestling.template.json",
                    R"({"name": "Nest", "components": [{"type": "LuaBehaviour", "fields": {"LuaFilePath": "nest"}}]})");
    engine::Resources::SetRoot(resources.path());

    for (const Case& reentry : kCases) {
        SCOPED_TRACE(reentry.name);
        RunOnStack(reentry.stack, [&] {
            engine::Player player;
            engine::CaptureSink log;
            testing::ShipAndLoadBuiltinAssets(resources.path(), {"nest.lua", "catcher.lua"});
            lua::LuaRuntime& runtime = *LuaManager::Instance()->LuaRuntime();
            runtime.DoString(reentry.chunk);
            if (reentry.logged) {
                EXPECT_EQ(log.Count(engine::LogType::Exception), 1u);
                EXPECT_TRUE(log.Contains(kLimit));
            } else {
                EXPECT_FALSE(runtime.Global().Get<bool>("ok"));
                EXPECT_THAT(runtime.Global().Get<std::string>("message"), HasSubstr(kLimit));
            }
            runtime.DoString("after = 1 + 1");
            EXPECT_EQ(runtime.Global().Get<int>("after"), 2) << "the runtime works on";
            seed::SeedSystem::ResetForTesting();
            player.world().DestroyAll();
        });
    }
    engine::Resources::SetRoot({});
    MonoSingletonCreator::SetIsUnitTestMode(false);
}

// Hooks that start the seed library again from inside its start-up. The library goes on to
// its next hook after an ordinary hook failure, but a limit is no failure of the hook: it
// unwinds the whole nesting at once, where every level going on to its next hook took time
// exponential in the depth. So this case needs no larger stack in any build: where the native
// stack guard stops it before the nesting cap (a sanitized build's larger frames), it ends
// just as soon.
TEST(ScriptReentryTest, SeedHooksThatStartTheLibraryStopAtTheFirstLimit) {
    RegisterHostExports();
    MonoSingletonCreator::SetIsUnitTestMode(true);
    RunOnStack(kSmallStack, [] {
        engine::Player player;
        engine::CaptureSink log;
        lua::LuaRuntime& runtime = *LuaManager::Instance()->LuaRuntime();
        runtime.DoString(R"(
            local Seed = Host.SolitaireSeed.SeedSystem
            hookCalls = 0
            local function again() hookCalls = hookCalls + 1 Seed.Init() return "" end
            Seed.LoadTextFileFunc, Seed.GetConstantFunc = again, again
            ok, message = pcall(Seed.Init))");
        EXPECT_FALSE(runtime.Global().Get<bool>("ok"));
        EXPECT_THAT(runtime.Global().Get<std::string>("message"),
                    AnyOf(HasSubstr(kLimit), HasSubstr("stack overflow (calls through native code")));
        EXPECT_LE(runtime.Global().Get<int>("hookCalls"), 200) << "one hook per level";
        EXPECT_EQ(log.Count(engine::LogType::Error), 0u) << "the limit is no hook failure to log";
        seed::SeedSystem::ResetForTesting();
        player.world().DestroyAll();
    });
    MonoSingletonCreator::SetIsUnitTestMode(false);
}

}  // namespace
}  // namespace zef
